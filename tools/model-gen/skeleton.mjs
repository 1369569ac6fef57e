// Nimbi's skeleton in the rest pose: a T-pose facing +Z, y up, metres, no bone rotations.
// Bones are listed parents first; names of humanoid bones are their VRM humanoid names.
import { mirrorX } from './vec.mjs';

const CENTRE = [
  ['root', null, [0, 0, 0]],
  ['hips', 'root', [0, 0.5, 0]],
  ['spine', 'hips', [0, 0.58, 0]],
  ['chest', 'spine', [0, 0.69, 0]],
  ['neck', 'chest', [0, 0.86, 0]],
  ['head', 'neck', [0, 0.94, 0]],
];

// Left side (+X is the character's left); the right side is its mirror image.
const LEFT = [
  ['Eye', 'head', [0.085, 1.13, 0.17]],
  ['Shoulder', 'chest', [0.05, 0.8, 0]],
  ['UpperArm', 'Shoulder', [0.13, 0.8, 0]],
  ['LowerArm', 'UpperArm', [0.34, 0.8, 0]],
  ['Hand', 'LowerArm', [0.53, 0.8, 0]],
  ['UpperLeg', 'hips', [0.08, 0.45, 0]],
  ['LowerLeg', 'UpperLeg', [0.08, 0.25, 0]],
  ['Foot', 'LowerLeg', [0.08, 0.08, 0]],
];

// Chains that swing freely (spring bones); each ends in a tip bone that only gives direction.
export const AHOGE = [
  [0, 1.43, 0.02],
  [0.005, 1.5, 0.05],
  [0.02, 1.56, 0.1],
  [0.05, 1.57, 0.15],
];
export const TAIL = [
  [0, 0.5, -0.13],
  [0, 0.5, -0.22],
  [0, 0.54, -0.29],
  [0, 0.6, -0.33],
];

function chain(prefix, parent, points) {
  return points.map((at, i) => [`${prefix}${i + 1}`, i === 0 ? parent : `${prefix}${i}`, at]);
}

const sided = (side, [name, parent, at]) => [
  `${side}${name}`,
  CENTRE.some(([c]) => c === parent) ? parent : `${side}${parent}`,
  side === 'left' ? at : mirrorX(at),
];

export const BONES = [
  ...CENTRE,
  ...LEFT.map((b) => sided('left', b)),
  ...LEFT.map((b) => sided('right', b)),
  ...chain('ahoge', 'head', AHOGE),
  ...chain('tail', 'hips', TAIL),
].map(([name, parent, at]) => ({ name, parent, at }));

export const HUMANOID_BONES = BONES.map((b) => b.name).filter((n) => n !== 'root' && !/^(ahoge|tail)\d/.test(n));

export const SPRINGS = [
  { name: 'Ahoge', bones: AHOGE.map((_, i) => `ahoge${i + 1}`), stiffness: 1.6, gravityPower: 0.05, dragForce: 0.35, hitRadius: 0.02 },
  { name: 'Tail', bones: TAIL.map((_, i) => `tail${i + 1}`), stiffness: 1.2, gravityPower: 0.1, dragForce: 0.3, hitRadius: 0.04 },
];

export const boneAt = (name) => BONES.find((b) => b.name === name).at;
