// A small VRMA motion for the tests: two seconds of waving with the right arm, from the arms-down
// rest pose and back to it. A glTF document with the VRMC_vrm_animation extension: humanoid bone
// nodes in a T-pose facing +Z and one animation of rotation tracks.
import { GltfWriter } from './gltf.mjs';
import { smooth } from './vec.mjs';

export const WAVE_SECONDS = 2;
const STEP_S = 0.05;
// The rest pose lowers the right arm by this much about z; raised, it stands above the shoulder.
const ARM_DOWN_Z = 1.2;
const ARM_UP_Z = -0.7;

// name, parent, position (metres) in the T-pose.
const NODES = [
  ['hips', null, [0, 0.9, 0]],
  ['spine', 'hips', [0, 1.0, 0]],
  ['chest', 'spine', [0, 1.15, 0]],
  ['neck', 'chest', [0, 1.4, 0]],
  ['head', 'neck', [0, 1.5, 0]],
  ['rightShoulder', 'chest', [-0.05, 1.35, 0]],
  ['rightUpperArm', 'rightShoulder', [-0.15, 1.35, 0]],
  ['rightLowerArm', 'rightUpperArm', [-0.4, 1.35, 0]],
  ['rightHand', 'rightLowerArm', [-0.62, 1.35, 0]],
];

const aboutZ = (angle) => [0, 0, Math.sin(angle / 2), Math.cos(angle / 2)];

// Strength of the raised arm over the motion: up in 0.4 s, down in the last 0.4 s.
const raised = (t) => smooth(0, 0.4, t) * (1 - smooth(WAVE_SECONDS - 0.4, WAVE_SECONDS, t));

const TRACKS = {
  rightUpperArm: (t) => aboutZ(ARM_DOWN_Z + (ARM_UP_Z - ARM_DOWN_Z) * raised(t)),
  // The forearm bends and swings about 1.4 times a second.
  rightLowerArm: (t) => aboutZ((-0.9 + 0.45 * Math.sin(9 * t)) * raised(t)),
};

export function buildWaveVrma() {
  const gltf = new GltfWriter('Lumikin model-gen');
  const { json } = gltf;
  const index = (name) => NODES.findIndex(([n]) => n === name);
  for (const [name, parent, at] of NODES) {
    const from = parent ? NODES[index(parent)][2] : [0, 0, 0];
    const node = { name, translation: at.map((v, k) => Number((v - from[k]).toFixed(4))) };
    const children = NODES.flatMap(([, p], i) => (p === name ? [i] : []));
    if (children.length) node.children = children;
    json.nodes.push(node);
  }
  json.scenes.push({ nodes: [0] });

  const count = Math.round(WAVE_SECONDS / STEP_S) + 1;
  const times = Float32Array.from({ length: count }, (_, i) => Number((i * STEP_S).toFixed(4)));
  const input = gltf.accessor(times, 'SCALAR', { bounds: true });
  const channels = [];
  const samplers = [];
  for (const [bone, rotation] of Object.entries(TRACKS)) {
    const values = new Float32Array([...times].flatMap((t) => rotation(t)));
    samplers.push({ input, output: gltf.accessor(values, 'VEC4'), interpolation: 'LINEAR' });
    channels.push({ sampler: samplers.length - 1, target: { node: index(bone), path: 'rotation' } });
  }
  json.animations = [{ name: 'Wave', channels, samplers }];
  json.extensionsUsed = ['VRMC_vrm_animation'];
  json.extensions = {
    VRMC_vrm_animation: {
      specVersion: '1.0',
      humanoid: { humanBones: Object.fromEntries(NODES.map(([name], i) => [name, { node: i }])) },
    },
  };
  for (const key of ['materials', 'meshes', 'skins']) delete json[key];
  return gltf.finish();
}
