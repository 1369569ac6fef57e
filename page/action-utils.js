// The additive pose layer shared by the actions, the drag motion and the walk motion.
//
// Every frame starts from the base pose (resetPose) and each layer then adds through a pose
// context, an object with four operations:
//   rot(bone, x, y, z)  add radians to a normalised humanoid bone's Euler rotation (order XYZ)
//   expr(name, weight)  raise an expression to weight clamped to [0, 1]; never lowers it
//   lift(ratio)         raise the model by ratio x the model height measured at load
//   turn(rad)           add to the model's rotation about the vertical axis
// Bones and expressions the model lacks are skipped, so every action plays on every model.
//
// createActionCtx, captureBasePose and resetPose work over a rig the page builds per model:
//   bone(name)   the normalised bone's rotation (an object with numeric x, y, z, such as a
//                three.js Euler), or null when the model has no such bone
//   expressions  { getValue(name): weight, or null when the model has no such expression;
//                  setValue(name, weight) }, or null when the model has no expressions
//   scene        the model's root: { position: { y }, rotation: { y } }
//   height       the model's height measured at load
// With three-vrm: bone = (n) => vrm.humanoid.getNormalizedBoneNode(n)?.rotation ?? null,
// expressions = vrm.expressionManager ?? null, scene = vrm.scene.

export const TAU = Math.PI * 2;

// Bones whose base rotation is captured at load and restored every frame.
export const ACTION_BONES = [
  "hips", "spine", "chest", "neck", "head",
  "leftShoulder", "rightShoulder",
  "leftUpperArm", "rightUpperArm", "leftLowerArm", "rightLowerArm",
  "leftUpperLeg", "rightUpperLeg", "leftLowerLeg", "rightLowerLeg",
];

// Expressions set back to 0 every frame. "blink" is left out: the blinker writes it every frame
// and actions only raise it.
export const ACTION_EXPRESSIONS = [
  "happy", "relaxed", "surprised", "angry", "sad",
  "aa", "oh", "ou", "blinkLeft", "blinkRight",
];

// Menu groups.
export const GROUP = {
  greet: "인사·감정",
  gesture: "몸짓",
  dance: "운동·춤",
  rest: "휴식",
  mischief: "장난",
};

// NaN counts as 0 so that a bad weight can never reach the model.
const clampWeight = (w) => (w > 0 ? Math.min(w, 1) : 0);

export function createActionCtx(rig) {
  const { bone, expressions, scene, height } = rig;
  return {
    rot(name, x, y, z) {
      const r = bone(name);
      if (!r) return;
      r.x += x;
      r.y += y;
      r.z += z;
    },
    expr(name, weight) {
      const current = expressions?.getValue(name) ?? null;
      if (current === null) return;
      expressions.setValue(name, Math.max(current, clampWeight(weight)));
    },
    lift(ratio) {
      scene.position.y += ratio * height;
    },
    turn(rad) {
      scene.rotation.y += rad;
    },
  };
}

// A copy of the rotation of every ACTION_BONES bone the model has, taken once after load.
export function captureBasePose(rig) {
  const base = new Map();
  for (const name of ACTION_BONES) {
    const r = rig.bone(name);
    if (r) base.set(name, { x: r.x, y: r.y, z: r.z });
  }
  return base;
}

export function resetPose(rig, base, baseTurn) {
  for (const [name, b] of base) {
    const r = rig.bone(name);
    r.x = b.x;
    r.y = b.y;
    r.z = b.z;
  }
  rig.scene.position.y = 0;
  rig.scene.rotation.y = baseTurn;
  const ex = rig.expressions;
  if (!ex) return;
  for (const name of ACTION_EXPRESSIONS) {
    if (ex.getValue(name) !== null) ex.setValue(name, 0);
  }
}

// smoothstep from 0 at a to 1 at b.
export function smooth(a, b, x) {
  const k = Math.min(Math.max((x - a) / (b - a), 0), 1);
  return k * k * (3 - 2 * k);
}

// Rises from 0 to 1 over the first fraction a of the progress, falls back over the last b.
export function envelope(p, a = 0.15, b = 0.15) {
  return smooth(0, a, p) * (1 - smooth(1 - b, 1, p));
}

// A half wave, then a rest of the same length.
export function pulse(x) {
  return Math.max(0, Math.sin(x));
}

export function armsUp(c, e, spread = 0) {
  const z = (2.6 - spread) * e;
  c.rot("leftUpperArm", 0, 0, z);
  c.rot("rightUpperArm", 0, 0, -z);
}

// inward brings the hands together, negative inward parts them.
export function armsForward(c, e, inward = 0) {
  const y = (1.4 + inward) * e;
  c.rot("leftUpperArm", 0, -y, 1.2 * e);
  c.rot("rightUpperArm", 0, y, -1.2 * e);
}

export function armsOut(c, e) {
  c.rot("leftUpperArm", 0, 0, 0.9 * e);
  c.rot("rightUpperArm", 0, 0, -0.9 * e);
}

// Right hand up in front of the face or mouth.
export function rightHandToFace(c, e) {
  c.rot("rightUpperArm", 0, 1.2 * e, -1.0 * e);
  c.rot("rightLowerArm", 0, 2.0 * e, -0.3 * e);
}
