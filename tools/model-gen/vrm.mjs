// The VRM 1.0 extensions: avatar meta, humanoid bones, expressions, look-at, first person,
// and the spring bones that keep the tuft and the tail swinging.
import { presetExpressions } from './expressions.mjs';
import { HEAD } from './head.mjs';
import { boneAt, fromHeadDesign, HEAD_SCALE, HUMANOID_BONES, SPRINGS } from './skeleton.mjs';

// Nimbi is ours and free to use: every permission VRM offers, and the model itself under CC0-1.0.
export const CC0_URL = 'https://creativecommons.org/publicdomain/zero/1.0/';
export const META = {
  name: 'Nimbi',
  version: '1.0.0',
  authors: ['Lumikin'],
  copyrightInformation: 'Nimbi, the built-in character of Lumikin, dedicated to the public domain (CC0-1.0)',
  licenseUrl: 'https://vrm.dev/licenses/1.0/',
  avatarPermission: 'everyone',
  allowExcessivelyViolentUsage: true,
  allowExcessivelySexualUsage: true,
  commercialUsage: 'corporation',
  allowPoliticalOrReligiousUsage: true,
  allowAntisocialOrHateUsage: true,
  creditNotation: 'unnecessary',
  allowRedistribution: true,
  modification: 'allowModificationRedistribution',
  otherLicenseUrl: CC0_URL,
};

// The gaze moves the irises through the look morphs; it reaches full turn at these angles.
const lookRange = (degrees) => ({ inputMaxValue: degrees, outputScale: 1 });

export function vrmExtension({ nodeOf, faceNode, meshNodes }) {
  const head = boneAt('head');
  const eyes = boneAt('leftEye');
  return {
    specVersion: '1.0',
    meta: META,
    humanoid: { humanBones: Object.fromEntries(HUMANOID_BONES.map((name) => [name, { node: nodeOf(name) }])) },
    firstPerson: { meshAnnotations: meshNodes.map((node) => ({ node, type: 'auto' })) },
    lookAt: {
      type: 'expression',
      offsetFromHeadBone: [0, eyes[1] - head[1], eyes[2] - head[2]],
      rangeMapHorizontalInner: lookRange(35),
      rangeMapHorizontalOuter: lookRange(35),
      rangeMapVerticalDown: lookRange(30),
      rangeMapVerticalUp: lookRange(30),
    },
    expressions: { preset: presetExpressions(faceNode), custom: {} },
  };
}

export function springBoneExtension({ nodeOf }) {
  const headOffset = fromHeadDesign(HEAD.center).map((c, i) => Number((c - boneAt('head')[i]).toFixed(4)));
  return {
    specVersion: '1.0',
    colliders: [
      { node: nodeOf('head'), shape: { sphere: { offset: headOffset, radius: Number((0.24 * HEAD_SCALE).toFixed(4)) } } },
      { node: nodeOf('hips'), shape: { capsule: { offset: [0, -0.05, 0], tail: [0, 0.3, 0], radius: 0.12 } } },
    ],
    colliderGroups: [
      { name: 'Head', colliders: [0] },
      { name: 'Body', colliders: [1] },
    ],
    springs: SPRINGS.map((spring, i) => ({
      name: spring.name,
      joints: spring.bones.map((bone) => ({
        node: nodeOf(bone),
        hitRadius: spring.hitRadius,
        stiffness: spring.stiffness,
        gravityPower: spring.gravityPower,
        gravityDir: [0, -1, 0],
        dragForce: spring.dragForce,
      })),
      colliderGroups: [i === 0 ? 0 : 1],
    })),
  };
}
