// Nimbi's skeleton in the rest pose: a T-pose facing +Z, y up, metres, no bone rotations.
// Bones are listed parents first; names of humanoid bones are their VRM humanoid names.
import { add, mirrorX, scale, sub } from './vec.mjs';

// Heights and lengths in metres, about three and a half heads tall. The actions bring the hands
// together in front of the chest with the forearms turned inwards, and raise them past the head:
// shoulders set wide (under puff sleeves), long upper arms and short forearms keep every hand
// and forearm out of the head and one forearm off the other.
const PROPORTIONS = {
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
const WRIST_X = shoulderX + upperArm + lowerArm;

// Joints from the knuckle to the tip of a finger that bends `curl` radians downwards at every
// joint and points `yaw` radians forwards from straight out, so the hand rests relaxed.
function curled(base, yaw, lengths, curl) {
  const joints = [base];
  let a = 0;
  for (const length of lengths) {
    a += curl;
    const dir = [Math.cos(a) * Math.cos(yaw), -Math.sin(a), Math.cos(a) * Math.sin(yaw)];
    joints.push(add(joints[joints.length - 1], scale(dir, length)));
  }
  return joints;
}

const PHALANGES = ['Proximal', 'Intermediate', 'Distal'];
// The left hand's fingers; the thumb comes off the front of the palm near the wrist.
export const FINGERS = [
  { name: 'Thumb', bones: ['Metacarpal', 'Proximal', 'Distal'], joints: curled([WRIST_X + 0.008, SY - 0.005, 0.018], 0.95, [0.022, 0.018, 0.016], 0.12) },
  { name: 'Index', bones: PHALANGES, joints: curled([WRIST_X + 0.053, SY, 0.025], 0.08, [0.021, 0.016, 0.014], 0.2) },
  { name: 'Middle', bones: PHALANGES, joints: curled([WRIST_X + 0.055, SY, 0.0085], 0.02, [0.023, 0.017, 0.015], 0.22) },
  { name: 'Ring', bones: PHALANGES, joints: curled([WRIST_X + 0.053, SY, -0.0085], -0.04, [0.021, 0.016, 0.014], 0.24) },
  { name: 'Little', bones: PHALANGES, joints: curled([WRIST_X + 0.049, SY - 0.001, -0.025], -0.1, [0.017, 0.013, 0.012], 0.26) },
];
const FINGER_BONES = FINGERS.flatMap(({ name, bones, joints }) =>
  bones.map((bone, i) => [`${name}${bone}`, i === 0 ? 'Hand' : `${name}${bones[i - 1]}`, joints[i]]),
);

const LEFT = [
  ['Eye', 'head', fromHeadDesign([0.085, 1.13, 0.17])],
  ['Shoulder', 'chest', [0.05, SY, 0]],
  ['UpperArm', 'Shoulder', [shoulderX, SY, 0]],
  ['LowerArm', 'UpperArm', [shoulderX + upperArm, SY, 0]],
  ['Hand', 'LowerArm', [WRIST_X, SY, 0]],
  ...FINGER_BONES,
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
