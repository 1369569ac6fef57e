// Collects shapes into one skinned glTF mesh: one primitive per material, every primitive with
// the same morph targets (absent ones are zero).
import { normalizeInfluences, MAX_INFLUENCES } from './skinning.mjs';
import { sub } from './vec.mjs';

export class MeshBuilder {
  constructor(name, morphNames = []) {
    this.name = name;
    this.morphNames = morphNames;
    this.byMaterial = new Map();
  }

  // shape: { positions, normals, indices }; weigh(p) -> [[bone, weight], ...] at the rest
  // position; morphs: { morphName: positions of the shape in that morph }.
  add(material, shape, weigh, morphs = {}) {
    for (const name of Object.keys(morphs)) {
      if (!this.morphNames.includes(name)) throw new Error(`unknown morph ${name}`);
    }
    if (!this.byMaterial.has(material)) {
      this.byMaterial.set(material, { material, positions: [], normals: [], indices: [], skin: [], targets: this.morphNames.map(() => []) });
    }
    const prim = this.byMaterial.get(material);
    const base = prim.positions.length;
    shape.positions.forEach((p, i) => {
      prim.positions.push(p);
      prim.normals.push(shape.normals[i]);
      prim.skin.push(normalizeInfluences(weigh(p)));
      this.morphNames.forEach((name, k) => prim.targets[k].push(morphs[name] ? sub(morphs[name][i], p) : [0, 0, 0]));
    });
    for (const index of shape.indices) prim.indices.push(base + index);
  }

  // Flat arrays ready for the glTF writer; boneIndex maps a bone name to its joint index.
  primitives(boneIndex) {
    return [...this.byMaterial.values()].map((prim) => {
      const joints = new Uint8Array(prim.skin.length * MAX_INFLUENCES);
      const weights = new Float32Array(prim.skin.length * MAX_INFLUENCES);
      prim.skin.forEach((influences, v) => {
        influences.forEach(([bone, w], k) => {
          joints[v * MAX_INFLUENCES + k] = boneIndex(bone);
          weights[v * MAX_INFLUENCES + k] = w;
        });
      });
      return {
        material: prim.material,
        positions: new Float32Array(prim.positions.flat()),
        normals: new Float32Array(prim.normals.flat()),
        indices: prim.indices,
        joints,
        weights,
        targets: prim.targets.map((deltas) => new Float32Array(deltas.flat())),
      };
    });
  }
}
