// Nimbi's skeleton in the rest pose: a T-pose facing +Z, y up, metres, no bone rotations.
// Bones are listed parents first; names of humanoid bones are their VRM humanoid names.
import { add, mirrorX, scale, sub } from './vec.mjs';

// Heights and lengths in metres.
export const PROPORTIONS = {
  hips: 0.59,
  spine: 0.67,
  chest: 0.79,
  neck: 1.03,
  headBone: 1.06,
  headScale: 0.76,
  shoulderY: 0.91,
  shoulderX: 0.302,
  upperArm: 0.35,
  lowerArm: 0.11,
  hand: 0.8,
  legX: 0.08,
  knee: 0.32,
};

// The head is drawn in a space of its own, with its bone at HEAD_DESIGN_BONE, and set on the
// neck scaled by HEAD_SCALE. The actions raise the hands to chest and shoulder height, so the
// head must be small enough, and sit high enough, for arms to pass it.
const HEAD_DESIGN_BONE = [0, 0.94, 0];
const HEAD_BONE = [0, PROPORTIONS.headBone, 0];
export const HEAD_SCALE = PROPORTIONS.headScale;
export const fromHeadDesign = (p) => add(HEAD_BONE, scale(sub(p, HEAD_DESIGN_BONE), HEAD_SCALE));
export const toHeadDesign = (p) => add(HEAD_DESIGN_BONE, scale(sub(p, HEAD_BONE), 1 / HEAD_SCALE));

const CENTRE = [
  ['root', null, [0, 0, 0]],
  ['hips', 'root', [0, PROPORTIONS.hips, 0]],
  ['spine', 'hips', [0, PROPORTIONS.spine, 0]],
  ['chest', 'spine', [0, PROPORTIONS.chest, 0]],
  ['neck', 'chest', [0, PROPORTIONS.neck, 0]],
  ['head', 'neck', HEAD_BONE],
];

// Left side (+X is the character's left); the right side is its mirror image.
const { shoulderY: SY, shoulderX, upperArm, lowerArm, legX: LX } = PROPORTIONS;
const LEFT = [
  ['Eye', 'head', fromHeadDesign([0.085, 1.13, 0.17])],
  ['Shoulder', 'chest', [0.05, SY, 0]],
  ['UpperArm', 'Shoulder', [shoulderX, SY, 0]],
  ['LowerArm', 'UpperArm', [shoulderX + upperArm, SY, 0]],
  ['Hand', 'LowerArm', [shoulderX + upperArm + lowerArm, SY, 0]],
  ['UpperLeg', 'hips', [LX, PROPORTIONS.hips - 0.05, 0]],
  ['LowerLeg', 'UpperLeg', [LX, PROPORTIONS.knee, 0]],
  ['Foot', 'LowerLeg', [LX, 0.08, 0]],
];

// Chains that swing freely (spring bones); each ends in a tip bone that only gives direction.
export const AHOGE_DESIGN = [
  [0, 1.43, 0.02],
  [0.005, 1.5, 0.05],
  [0.02, 1.56, 0.1],
  [0.05, 1.57, 0.15],
];
const AHOGE = AHOGE_DESIGN.map(fromHeadDesign);
const H = PROPORTIONS.hips;
export const TAIL = [
  [0, H, -0.13],
  [0, H, -0.22],
  [0, H + 0.04, -0.29],
  [0, H + 0.1, -0.33],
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
