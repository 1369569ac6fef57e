// The built-in character, generated fresh into a temporary folder and read back with three-vrm
// the way the page reads it.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { GLTFLoader } from 'three/examples/jsm/loaders/GLTFLoader.js';
import { VRMLoaderPlugin } from '@pixiv/three-vrm';

const ROOT = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
const GENERATOR = join(ROOT, 'tools', 'model-gen', 'generate.mjs');

// A folder for generated files; remove() deletes it with everything in it.
export function modelFolder() {
  const path = mkdtempSync(join(tmpdir(), 'nimbi-'));
  return {
    generate(name) {
      const out = join(path, name);
      execFileSync(process.execPath, [GENERATOR, out], { cwd: ROOT });
      return readFileSync(out);
    },
    remove: () => rmSync(path, { recursive: true, force: true }),
  };
}

export function loadVrm(bytes) {
  const loader = new GLTFLoader();
  loader.register((parser) => new VRMLoaderPlugin(parser));
  const buffer = bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength);
  return new Promise((resolve, reject) => loader.parse(buffer, '', (gltf) => resolve(gltf.userData.vrm), reject));
}

export function skinnedMeshes(vrm) {
  const meshes = [];
  vrm.scene.traverse((o) => o.isSkinnedMesh && meshes.push(o));
  return meshes;
}
