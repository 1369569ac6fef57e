// Every action of the library played on the built-in character's real skeleton: no hand or
// forearm ever goes into the head or the hair, and the forearms never pass through each other.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import * as THREE from 'three';
import { ACTIONS } from '../../page/actions.js';
import { createPose } from '../../page/pose.js';
import { loadVrm, modelFolder, skinnedMeshes } from './generated-model.mjs';

// The page lowers the arms this far from the T-pose when no idle motion poses them.
const REST_ARM_Z = 1.2;
const STEP_S = 1 / 120;
// The gaze turns the head up to these angles towards the pointer while an action plays.
const GAZES = [
  [0, 0],
  [0.2, 0.35],
  [0.2, -0.35],
  [-0.2, 0.35],
  [-0.2, -0.35],
];

const SIDES = ['left', 'right'];

let vrm;
let rig;
before(async () => {
  const folder = modelFolder();
  try {
    vrm = await loadVrm(folder.generate('nimbi.vrm'));
  } finally {
    folder.remove();
  }
  rig = measureRig(vrm);
});

// Bind-pose vertices grouped by the raw bone that moves them most.
function verticesByBone(vrm) {
  vrm.scene.updateMatrixWorld(true);
  const byBone = new Map();
  for (const mesh of skinnedMeshes(vrm)) {
    const { skinIndex, skinWeight } = mesh.geometry.attributes;
    const v = new THREE.Vector3();
    for (let i = 0; i < skinIndex.count; i++) {
      let best = 0;
      for (let k = 1; k < 4; k++) if (skinWeight.getComponent(i, k) > skinWeight.getComponent(i, best)) best = k;
      const bone = mesh.skeleton.bones[skinIndex.getComponent(i, best)];
      if (!byBone.has(bone)) byBone.set(bone, []);
      byBone.get(bone).push(mesh.getVertexPosition(i, v).clone().applyMatrix4(mesh.matrixWorld));
    }
  }
  return byBone;
}

function descendants(bone) {
  const out = [];
  bone.traverse((o) => out.push(o));
  return out;
}

const toLocal = (bone, points) => {
  const inverse = bone.matrixWorld.clone().invert();
  return points.map((p) => p.clone().applyMatrix4(inverse));
};

// Distance from p to the segment a-b.
function segmentDistance(p, a, b) {
  const ab = b.clone().sub(a);
  const k = THREE.MathUtils.clamp(p.clone().sub(a).dot(ab) / ab.lengthSq(), 0, 1);
  return p.distanceTo(a.clone().addScaledVector(ab, k));
}

// A capsule in a bone's own frame: the segment from the bone's joint to `tip`, thick enough to
// hold every vertex the bone moves.
function capsule(bone, points, tip) {
  const local = toLocal(bone, points);
  const from = new THREE.Vector3();
  const to = tip ?? local.reduce((far, p) => (p.length() > far.length() ? p : far), from);
  return { bone, from, to: to.clone(), radius: Math.max(...local.map((p) => segmentDistance(p, from, to))) };
}

// The head and hair as an ellipsoid in the head bone's frame, fitted to the box of every vertex
// the head bone moves; the forearm and hand of each side as capsules.
function measureRig(vrm) {
  vrm.humanoid.resetNormalizedPose();
  vrm.update(0);
  const byBone = verticesByBone(vrm);
  const raw = (name) => vrm.humanoid.getRawBoneNode(name);
  const head = raw('head');
  const box = new THREE.Box3().setFromPoints(toLocal(head, byBone.get(head)));
  const ellipsoid = { bone: head, center: box.getCenter(new THREE.Vector3()), radii: box.getSize(new THREE.Vector3()).multiplyScalar(0.5) };
  const limbs = SIDES.map((side) => {
    const [lower, hand] = [raw(`${side}LowerArm`), raw(`${side}Hand`)];
    const handPoints = descendants(hand).flatMap((b) => byBone.get(b) ?? []);
    const wrist = hand.getWorldPosition(new THREE.Vector3());
    return {
      forearm: capsule(lower, byBone.get(lower), toLocal(lower, [wrist])[0]),
      hand: capsule(hand, handPoints),
    };
  });
  return { ellipsoid, limbs };
}

// A capsule's segment in world space.
const worldSegment = ({ bone, from, to }) => [from.clone().applyMatrix4(bone.matrixWorld), to.clone().applyMatrix4(bone.matrixWorld)];

// How far the capsule's segment stays outside the ellipsoid grown by the capsule's radius, in
// units of the grown radii: below 1 means it goes in.
function ellipsoidClearance({ bone, center, radii }, part) {
  const inverse = bone.matrixWorld.clone().invert();
  const grown = radii.clone().addScalar(part.radius);
  const [a, b] = worldSegment(part).map((p) => p.applyMatrix4(inverse).sub(center).divide(grown));
  return segmentDistance(new THREE.Vector3(), a, b);
}

// Closest distance between two segments, by sampling one and measuring to the other.
function segmentsDistance([a, b], [c, d]) {
  let best = Infinity;
  for (let i = 0; i <= 40; i++) best = Math.min(best, segmentDistance(a.clone().lerp(b, i / 40), c, d));
  return best;
}

function poseAt(pose, action, p, t, [pitch, yaw]) {
  pose.reset();
  pose.ctx.rot('head', pitch, yaw, 0);
  action.apply(pose.ctx, p, t);
  vrm.humanoid.update();
  vrm.scene.updateMatrixWorld(true);
}

// The closest an action brings a hand or forearm to the head (below 1 is inside) and the two
// forearms to each other (below 0 m is through), with the moments.
function closestApproach(key) {
  vrm.humanoid.resetNormalizedPose();
  vrm.humanoid.getNormalizedBoneNode('leftUpperArm').rotation.z = -REST_ARM_Z;
  vrm.humanoid.getNormalizedBoneNode('rightUpperArm').rotation.z = REST_ARM_Z;
  vrm.update(0);
  const pose = createPose(vrm, 1);
  const action = ACTIONS[key];
  const head = { clearance: Infinity };
  const forearms = { gap: Infinity };
  for (let t = 0; t < action.duration; t += STEP_S) {
    for (const gaze of GAZES) {
      poseAt(pose, action, t / action.duration, t, gaze);
      for (const [i, limb] of rig.limbs.entries()) {
        for (const part of ['forearm', 'hand']) {
          const clearance = ellipsoidClearance(rig.ellipsoid, limb[part]);
          if (clearance < head.clearance) Object.assign(head, { clearance, what: `${SIDES[i]} ${part}`, t });
        }
      }
      const [left, right] = rig.limbs.map((limb) => limb.forearm);
      const gap = segmentsDistance(worldSegment(left), worldSegment(right)) - left.radius - right.radius;
      if (gap < forearms.gap) Object.assign(forearms, { gap, t });
    }
  }
  pose.reset();
  return { head, forearms };
}

describe('every action keeps the hands clear of the head', () => {
  after(() => vrm?.humanoid.resetNormalizedPose());

  test('the head and the limbs are measured from the mesh', () => {
    const { radii } = rig.ellipsoid;
    assert.ok(radii.x > 0.1 && radii.y > 0.1 && radii.z > 0.1, `head radii ${radii.toArray()}`);
    for (const limb of rig.limbs) {
      assert.ok(limb.forearm.radius > 0.01 && limb.hand.radius > 0.01, 'limb without thickness');
      assert.ok(limb.hand.to.length() > 0.03, 'hand without length');
    }
  });

  for (const key of Object.keys(ACTIONS)) {
    test(key, () => {
      const { head, forearms } = closestApproach(key);
      const at = (t) => `at ${t.toFixed(3)} s`;
      assert.ok(head.clearance >= 1, `${head.what} inside the head ${at(head.t)} (${head.clearance.toFixed(3)} of the head's size)`);
      assert.ok(forearms.gap >= 0, `the forearms go through each other ${at(forearms.t)} (${forearms.gap.toFixed(3)} m)`);
    });
  }
});
