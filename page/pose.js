// The additive pose layer over one loaded VRM: the action library's pose context, base pose and
// per-frame reset, bound to the model's normalised bones, expressions and root.
import { captureBasePose, createActionCtx, resetPose } from './action-utils.js';

// `height` is the model height measured at load; lifts are fractions of it.
export function createPose(vrm, height) {
  const rig = {
    bone: (name) => vrm.humanoid?.getNormalizedBoneNode(name)?.rotation ?? null,
    expressions: vrm.expressionManager ?? null,
    scene: vrm.scene,
    height,
  };
  const base = captureBasePose(rig);
  const baseTurn = vrm.scene.rotation.y;
  return { base, baseTurn, ctx: createActionCtx(rig), reset: () => resetPose(rig, base, baseTurn) };
}
