// Writes the files the tests use beside the built-in model and ships nowhere:
// node test-assets.mjs <folder>  ->  <folder>/nimbi-vrm0.vrm (a VRM 0.x copy of Nimbi) and
// <folder>/Wave.vrma (a right-arm wave).
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { toGlb } from './glb.mjs';
import { buildNimbi } from './nimbi.mjs';
import { toVrm0 } from './vrm0.mjs';
import { buildWaveVrma } from './vrma.mjs';

const [folder] = process.argv.slice(2);
if (!folder) {
  console.error('usage: node tools/model-gen/test-assets.mjs <folder>');
  process.exit(2);
}
mkdirSync(folder, { recursive: true });
const write = (name, { json, bin }) => writeFileSync(join(folder, name), toGlb(json, bin));
write('nimbi-vrm0.vrm', toVrm0(buildNimbi()));
write('Wave.vrma', buildWaveVrma());
