// glTF 2.0 document with one binary buffer: accessors, buffer views, skinned meshes.
const COMPONENT = new Map([
  [Float32Array, 5126],
  [Uint32Array, 5125],
  [Uint16Array, 5123],
  [Uint8Array, 5121],
]);
const SIZE = { SCALAR: 1, VEC3: 3, VEC4: 4, MAT4: 16 };
const ARRAY_BUFFER = 34962;
const ELEMENT_ARRAY_BUFFER = 34963;

export class GltfWriter {
  constructor(generator) {
    this.json = { asset: { version: '2.0', generator }, scene: 0, scenes: [], nodes: [], materials: [], meshes: [], skins: [], accessors: [], bufferViews: [], buffers: [] };
    this.parts = [];
    this.length = 0;
  }

  view(typed, target) {
    const pad = (4 - (this.length % 4)) % 4;
    if (pad) this.parts.push(new Uint8Array(pad));
    this.length += pad;
    const bytes = new Uint8Array(typed.buffer, typed.byteOffset, typed.byteLength);
    this.parts.push(bytes);
    const view = { buffer: 0, byteOffset: this.length, byteLength: bytes.length };
    if (target) view.target = target;
    this.length += bytes.length;
    return this.json.bufferViews.push(view) - 1;
  }

  accessor(typed, type, { target, bounds = false, sparse = false } = {}) {
    const size = SIZE[type];
    const accessor = { componentType: COMPONENT.get(typed.constructor), count: typed.length / size, type };
    if (sparse) Object.assign(accessor, this.sparse(typed, size));
    else accessor.bufferView = this.view(typed, target);
    if (bounds) {
      accessor.min = Array(size).fill(Infinity);
      accessor.max = Array(size).fill(-Infinity);
      typed.forEach((v, i) => {
        const k = i % size;
        accessor.min[k] = Math.min(accessor.min[k], v);
        accessor.max[k] = Math.max(accessor.max[k], v);
      });
    }
    return this.json.accessors.push(accessor) - 1;
  }

  // Only the elements that are not zero; an accessor without any is all zeros (morph targets
  // leave most of the face where it is).
  sparse(typed, size) {
    const moved = [];
    for (let i = 0; i < typed.length / size; i++) {
      if (typed.subarray(i * size, (i + 1) * size).some((v) => v !== 0)) moved.push(i);
    }
    if (!moved.length) return {};
    const values = new typed.constructor(moved.flatMap((i) => Array.from(typed.subarray(i * size, (i + 1) * size))));
    const Index = moved[moved.length - 1] > 65535 ? Uint32Array : Uint16Array;
    return {
      sparse: {
        count: moved.length,
        indices: { bufferView: this.view(Index.from(moved)), componentType: COMPONENT.get(Index) },
        values: { bufferView: this.view(values) },
      },
    };
  }

  // One skinned mesh from MeshBuilder primitives; returns the mesh index.
  mesh(name, primitives, materialIndex, morphNames) {
    const mesh = {
      name,
      primitives: primitives.map((prim) => {
        const vertices = prim.positions.length / 3;
        const Index = vertices > 65535 ? Uint32Array : Uint16Array;
        const out = {
          attributes: {
            POSITION: this.accessor(prim.positions, 'VEC3', { target: ARRAY_BUFFER, bounds: true }),
            NORMAL: this.accessor(prim.normals, 'VEC3', { target: ARRAY_BUFFER }),
            JOINTS_0: this.accessor(prim.joints, 'VEC4', { target: ARRAY_BUFFER }),
            WEIGHTS_0: this.accessor(prim.weights, 'VEC4', { target: ARRAY_BUFFER }),
          },
          indices: this.accessor(Index.from(prim.indices), 'SCALAR', { target: ELEMENT_ARRAY_BUFFER }),
          material: materialIndex(prim.material),
          mode: 4,
        };
        if (morphNames.length) out.targets = prim.targets.map((t) => ({ POSITION: this.accessor(t, 'VEC3', { bounds: true, sparse: true }) }));
        return out;
      }),
    };
    if (morphNames.length) {
      mesh.weights = morphNames.map(() => 0);
      mesh.extras = { targetNames: morphNames };
    }
    return this.json.meshes.push(mesh) - 1;
  }

  finish() {
    const bin = new Uint8Array(this.length);
    let at = 0;
    for (const part of this.parts) {
      bin.set(part, at);
      at += part.length;
    }
    this.json.buffers.push({ byteLength: bin.length });
    return { json: this.json, bin };
  }
}
