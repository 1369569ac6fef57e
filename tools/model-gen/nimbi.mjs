// Assembles Nimbi: skeleton, body and face meshes, materials and the VRM extensions.
import { addBody } from './body.mjs';
import { MORPHS } from './expressions.mjs';
import { addFace } from './face.mjs';
import { GltfWriter } from './gltf.mjs';
import { addHead } from './hair.mjs';
import { MATERIAL_NAMES, MATERIALS } from './materials.mjs';
import { MeshBuilder } from './mesh.mjs';
import { BONES } from './skeleton.mjs';
import { springBoneExtension, vrmExtension } from './vrm.mjs';
import { sub } from './vec.mjs';

const EXTENSIONS = ['VRMC_vrm', 'VRMC_springBone', 'VRMC_materials_mtoon'];

function inverseBindMatrices() {
  // Bones carry no rotation, so each bind matrix only moves the bone to the origin.
  return new Float32Array(BONES.flatMap(({ at: [x, y, z] }) => [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -x, -y, -z, 1]));
}

export function buildNimbi() {
  const gltf = new GltfWriter('Lumikin model-gen');
  const { json } = gltf;
  const boneIndex = (name) => {
    const i = BONES.findIndex((b) => b.name === name);
    if (i < 0) throw new Error(`unknown bone ${name}`);
    return i;
  };
  for (const bone of BONES) {
    const node = { name: bone.name, translation: bone.parent ? sub(bone.at, BONES[boneIndex(bone.parent)].at) : bone.at };
    const children = BONES.flatMap((b, i) => (b.parent === bone.name ? [i] : []));
    if (children.length) node.children = children;
    json.nodes.push(node);
  }
  json.materials = MATERIALS;
  const materialIndex = (name) => MATERIAL_NAMES.indexOf(name);

  const body = new MeshBuilder('Body');
  addBody(body);
  addHead(body);
  const face = new MeshBuilder('Face', MORPHS);
  addFace(face);

  json.skins.push({ name: 'Nimbi', joints: BONES.map((_, i) => i), inverseBindMatrices: gltf.accessor(inverseBindMatrices(), 'MAT4'), skeleton: 0 });
  const meshNodes = [body, face].map((builder) => {
    const mesh = gltf.mesh(builder.name, builder.primitives(boneIndex), materialIndex, builder.morphNames);
    return json.nodes.push({ name: builder.name, mesh, skin: 0 }) - 1;
  });
  json.scenes.push({ name: 'Nimbi', nodes: [0, ...meshNodes] });

  const faceNode = meshNodes[1];
  json.extensionsUsed = EXTENSIONS;
  json.extensions = {
    VRMC_vrm: vrmExtension({ nodeOf: boneIndex, faceNode, meshNodes }),
    VRMC_springBone: springBoneExtension({ nodeOf: boneIndex }),
  };
  return gltf.finish();
}
