// A model file the host hands out and the page cannot make a character of: a whole GLB container
// that calls itself a VRM of a version no loader knows.
import { writeFileSync } from 'node:fs';
import { toGlb } from '../../tools/model-gen/glb.mjs';

export function writeUnloadableModel(file) {
  const json = { asset: { version: '2.0' }, extensionsUsed: ['VRMC_vrm'],
                 extensions: { VRMC_vrm: { specVersion: '9.9', humanoid: { humanBones: {} } } } };
  writeFileSync(file, toGlb(json, new Uint8Array(0)));
  return file;
}
