// The additive pose layer over one loaded VRM: the action library's pose context, base pose and
// per-frame reset, bound to the model's normalised bones, expressions and root.
import { captureBasePose, createActionCtx, resetPose } from './action-utils.js';

// three-vrm leaves the normalised bones of a VRM 0.x model in a frame turned half a turn about
// y (rotateVRM0 turns the scene, not the meaning of x and z). Seen through this view, a rotation
// means the same on every model: x and z change sign, turns about y stay.
function mirroredEuler(euler) {
  return {
    get x() {
      return -euler.x;
    },
    set x(v) {
      euler.x = -v;
    },
    get y() {
      return euler.y;
    },
    set y(v) {
      euler.y = v;
    },
    get z() {
      return -euler.z;
    },
    set z(v) {
      euler.z = -v;
    },
  };
}

const boneViews = new WeakMap();

// bone(name): the normalised bone's rotation as every pose layer reads and writes it (x forward
// bend, z sideways, as on a VRM 1.0 model facing the viewer), or null when the model lacks it.
export function poseBones(vrm) {
  let bone = boneViews.get(vrm);
  if (bone) return bone;
  const mirrored = vrm.meta?.metaVersion === '0';
  const views = new Map();
  bone = (name) => {
    if (!views.has(name)) {
      const rotation = vrm.humanoid?.getNormalizedBoneNode(name)?.rotation ?? null;
      views.set(name, rotation && mirrored ? mirroredEuler(rotation) : rotation);
    }
    return views.get(name);
  };
  boneViews.set(vrm, bone);
  return bone;
}

// `height` is the model height measured at load; lifts are fractions of it.
export function createPose(vrm, height) {
  const rig = {
    bone: poseBones(vrm),
    expressions: vrm.expressionManager ?? null,
    scene: vrm.scene,
    height,
  };
  const base = captureBasePose(rig);
  const baseTurn = vrm.scene.rotation.y;
  return { base, baseTurn, ctx: createActionCtx(rig), reset: () => resetPose(rig, base, baseTurn) };
}
