// Small hand-built glTF files for the page tests: a blocky VRM 1.0 figure, a VRMA idle motion,
// a plain glTF without any VRM data and broken files.

// A binary glTF of the JSON (an object, or a text taken as it is) and the binary chunk.
export function glb(json, bin) {
  const pad = (buf, fill) => Buffer.concat([buf, Buffer.alloc((4 - (buf.length % 4)) % 4, fill)]);
  const jsonChunk = pad(Buffer.from(typeof json === 'string' ? json : JSON.stringify(json)), 0x20);
  const binChunk = pad(bin, 0);
  const header = (len, type) => {
    const h = Buffer.alloc(8);
    h.writeUInt32LE(len, 0);
    h.writeUInt32LE(type, 4);
    return h;
  };
  const chunks = [header(jsonChunk.length, 0x4e4f534a), jsonChunk];
  if (bin.length) chunks.push(header(binChunk.length, 0x004e4942), binChunk);
  const body = Buffer.concat(chunks);
  const top = Buffer.alloc(12);
  top.write('glTF', 0);
  top.writeUInt32LE(2, 4);
  top.writeUInt32LE(12 + body.length, 8);
  return new Uint8Array(Buffer.concat([top, body]));
}

// One unit cube (flat normals) shared by every block of the figure.
function cubeBuffers() {
  const pos = [];
  const nrm = [];
  const idx = [];
  for (const [axis, sign] of [[0, 1], [0, -1], [1, 1], [1, -1], [2, 1], [2, -1]]) {
    const [u, v] = [0, 1, 2].filter((a) => a !== axis);
    const base = pos.length / 3;
    for (const [a, b] of [[-1, -1], [1, -1], [1, 1], [-1, 1]]) {
      const p = [0, 0, 0];
      p[axis] = sign * 0.5;
      p[u] = a * 0.5;
      p[v] = b * 0.5;
      pos.push(...p);
      const n = [0, 0, 0];
      n[axis] = sign;
      nrm.push(...n);
    }
    const quad = sign > 0 === ((axis + 1) % 3 === u) ? [0, 1, 2, 0, 2, 3] : [0, 2, 1, 0, 3, 2];
    idx.push(...quad.map((i) => base + i));
  }
  return { pos: new Float32Array(pos), nrm: new Float32Array(nrm), idx: new Uint16Array(idx) };
}

// The figure's bones: name, parent, offset from the parent, block size (x, y, z) hung at the bone.
const FIGURE = [
  ['hips', null, [0, 0.8, 0], [0.3, 0.15, 0.18]],
  ['spine', 'hips', [0, 0.1, 0], [0.28, 0.18, 0.16]],
  ['chest', 'spine', [0, 0.18, 0], [0.32, 0.2, 0.18]],
  ['neck', 'chest', [0, 0.2, 0], [0.08, 0.08, 0.08]],
  ['head', 'neck', [0, 0.08, 0], [0.26, 0.28, 0.24], [0, 0.14, 0]],
  ['leftUpperArm', 'chest', [0.18, 0.16, 0], [0.24, 0.07, 0.07], [0.12, 0, 0]],
  ['leftLowerArm', 'leftUpperArm', [0.24, 0, 0], [0.22, 0.06, 0.06], [0.11, 0, 0]],
  ['leftHand', 'leftLowerArm', [0.22, 0, 0], [0.08, 0.05, 0.05], [0.04, 0, 0]],
  ['rightUpperArm', 'chest', [-0.18, 0.16, 0], [0.24, 0.07, 0.07], [-0.12, 0, 0]],
  ['rightLowerArm', 'rightUpperArm', [-0.24, 0, 0], [0.22, 0.06, 0.06], [-0.11, 0, 0]],
  ['rightHand', 'rightLowerArm', [-0.22, 0, 0], [0.08, 0.05, 0.05], [-0.04, 0, 0]],
  ['leftUpperLeg', 'hips', [0.08, -0.05, 0], [0.1, 0.36, 0.1], [0, -0.18, 0]],
  ['leftLowerLeg', 'leftUpperLeg', [0, -0.36, 0], [0.09, 0.34, 0.09], [0, -0.17, 0]],
  ['leftFoot', 'leftLowerLeg', [0, -0.34, 0], [0.09, 0.05, 0.16], [0, -0.025, 0.03]],
  ['rightUpperLeg', 'hips', [-0.08, -0.05, 0], [0.1, 0.36, 0.1], [0, -0.18, 0]],
  ['rightLowerLeg', 'rightUpperLeg', [0, -0.36, 0], [0.09, 0.34, 0.09], [0, -0.17, 0]],
  ['rightFoot', 'rightLowerLeg', [0, -0.34, 0], [0.09, 0.05, 0.16], [0, -0.025, 0.03]],
];

// A VRM 1.0 figure of blocks, scale × about 1.5 m tall; bones in `without` are left out of the
// humanoid (their blocks stay). With `texture` (PNG bytes) its material takes that image.
export function blockVrm({ scale = 1, without = [], texture = null } = {}) {
  const { pos, nrm, idx } = cubeBuffers();
  const image = texture ?? Buffer.alloc(0);
  const bin = Buffer.concat([Buffer.from(pos.buffer), Buffer.from(nrm.buffer), Buffer.from(idx.buffer), image]);
  const nodes = [];
  const boneIndex = new Map();
  for (const [name, parent, offset, size, center = [0, 0, 0]] of FIGURE) {
    const bone = nodes.length;
    boneIndex.set(name, bone);
    nodes.push({ name, translation: offset.map((v) => v * scale), children: [bone + 1] });
    nodes.push({ name: name + '_block', mesh: 0, translation: center.map((v) => v * scale), scale: size.map((v) => v * scale) });
    if (parent) nodes[boneIndex.get(parent)].children.push(bone);
  }
  const humanBones = {};
  for (const [name, node] of boneIndex) if (!without.includes(name)) humanBones[name] = { node };
  const json = {
    asset: { version: '2.0' },
    extensionsUsed: ['VRMC_vrm'],
    scene: 0,
    scenes: [{ nodes: [0] }],
    nodes,
    meshes: [{ primitives: [{ attributes: { POSITION: 0, NORMAL: 1 }, indices: 2, material: 0 }] }],
    materials: [{ pbrMetallicRoughness: { baseColorFactor: [0.9, 0.6, 0.5, 1], metallicFactor: 0, ...(texture && { baseColorTexture: { index: 0 } }) } }],
    buffers: [{ byteLength: bin.length }],
    bufferViews: [
      { buffer: 0, byteOffset: 0, byteLength: pos.byteLength },
      { buffer: 0, byteOffset: pos.byteLength, byteLength: nrm.byteLength },
      { buffer: 0, byteOffset: pos.byteLength + nrm.byteLength, byteLength: idx.byteLength },
      ...(texture ? [{ buffer: 0, byteOffset: pos.byteLength + nrm.byteLength + idx.byteLength, byteLength: image.length }] : []),
    ],
    accessors: [
      { bufferView: 0, componentType: 5126, count: pos.length / 3, type: 'VEC3', min: [-0.5, -0.5, -0.5], max: [0.5, 0.5, 0.5] },
      { bufferView: 1, componentType: 5126, count: nrm.length / 3, type: 'VEC3' },
      { bufferView: 2, componentType: 5123, count: idx.length, type: 'SCALAR' },
    ],
    ...(texture && {
      images: [{ bufferView: 3, mimeType: 'image/png' }],
      textures: [{ source: 0 }],
    }),
    extensions: {
      VRMC_vrm: {
        specVersion: '1.0',
        meta: { name: 'Blocks', authors: ['Lumikin tests'], licenseUrl: 'https://vrm.dev/licenses/1.0/' },
        humanoid: { humanBones },
        expressions: { preset: { blink: {}, happy: {} } },
      },
    },
  };
  return glb(json, bin);
}

// A VRMA that holds the left upper arm at `armZ` radians about z for as long as it loops.
export function armVrma(armZ) {
  const times = new Float32Array([0, 1]);
  const q = [0, 0, Math.sin(armZ / 2), Math.cos(armZ / 2)];
  const rot = new Float32Array([...q, ...q]);
  const bin = Buffer.concat([Buffer.from(times.buffer), Buffer.from(rot.buffer)]);
  const json = {
    asset: { version: '2.0' },
    extensionsUsed: ['VRMC_vrm_animation'],
    scene: 0,
    scenes: [{ nodes: [0] }],
    nodes: [
      { name: 'hips', translation: [0, 0.8, 0], children: [1] },
      { name: 'leftUpperArm', translation: [0.18, 0.44, 0] },
    ],
    buffers: [{ byteLength: bin.length }],
    bufferViews: [
      { buffer: 0, byteOffset: 0, byteLength: times.byteLength },
      { buffer: 0, byteOffset: times.byteLength, byteLength: rot.byteLength },
    ],
    accessors: [
      { bufferView: 0, componentType: 5126, count: 2, type: 'SCALAR', min: [0], max: [1] },
      { bufferView: 1, componentType: 5126, count: 2, type: 'VEC4' },
    ],
    animations: [{ channels: [{ sampler: 0, target: { node: 1, path: 'rotation' } }], samplers: [{ input: 0, output: 1 }] }],
    extensions: {
      VRMC_vrm_animation: { specVersion: '1.0', humanoid: { humanBones: { hips: { node: 0 }, leftUpperArm: { node: 1 } } } },
    },
  };
  return glb(json, bin);
}

// A valid glTF scene with one empty node and no VRM extension.
export function plainGltf() {
  return glb({ asset: { version: '2.0' }, scene: 0, scenes: [{ nodes: [0] }], nodes: [{ name: 'empty' }] }, Buffer.alloc(0));
}

// A 1 × 1 PNG picture.
export const PNG_PIXEL = new Uint8Array(
  Buffer.from('iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNkYPhfDwAChwGA60e6kgAAAABJRU5ErkJggg==', 'base64'),
);
