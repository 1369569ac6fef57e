// Writes the built-in character Nimbi as a VRM 1.0 file: node generate.mjs <output.vrm>
import { mkdirSync, writeFileSync } from 'node:fs';
import { dirname } from 'node:path';
import { toGlb } from './glb.mjs';
import { buildNimbi } from './nimbi.mjs';

const [out] = process.argv.slice(2);
if (!out) {
  console.error('usage: node tools/model-gen/generate.mjs <output.vrm>');
  process.exit(2);
}
const { json, bin } = buildNimbi();
mkdirSync(dirname(out), { recursive: true });
writeFileSync(out, toGlb(json, bin));
