// The additive pose layer over one loaded VRM: the base pose captured at load, the per-frame
// reset back to it, and the pose context that actions and motions add to.
import { ACTION_BONES, ACTION_EXPRESSIONS } from './actions.js';

const clamp01 = (v) => Math.min(1, Math.max(0, v));

// `height` is the model height measured at load; lifts are fractions of it.
export function createPose(vrm, height) {
  const node = (name) => vrm.humanoid?.getNormalizedBoneNode(name) ?? null;
  const base = new Map();
  for (const name of ACTION_BONES) {
    const bone = node(name);
    if (bone) base.set(name, bone.rotation.clone());
  }
  const baseTurn = vrm.scene.rotation.y;
  const expressions = vrm.expressionManager ?? null;

  const ctx = {
    rot(bone, x, y, z) {
      const n = node(bone);
      if (!n) return;
      n.rotation.x += x;
      n.rotation.y += y;
      n.rotation.z += z;
    },
    // Requests never lower a weight: in one frame the strongest request for an expression wins.
    expr(name, weight) {
      if (!expressions?.getExpression(name)) return;
      expressions.setValue(name, Math.max(expressions.getValue(name) ?? 0, clamp01(weight)));
    },
    lift(ratio) {
      vrm.scene.position.y += ratio * height;
    },
    turn(rad) {
      vrm.scene.rotation.y += rad;
    },
  };

  function reset() {
    for (const [name, rotation] of base) node(name).rotation.copy(rotation);
    vrm.scene.position.y = 0;
    vrm.scene.rotation.y = baseTurn;
    if (!expressions) return;
    for (const name of ACTION_EXPRESSIONS) if (expressions.getExpression(name)) expressions.setValue(name, 0);
  }

  return { base, baseTurn, ctx, reset };
}
