// A pose context that keeps what one frame asked for, by the same rules as the page's:
// rotations, lifts and turns add up, expressions keep the strongest request (clamped to 0..1).
export function createRecordingPose() {
  let frame;
  const pose = {
    ctx: {
      rot(bone, x, y, z) {
        const r = frame.rot[bone] ?? (frame.rot[bone] = [0, 0, 0]);
        r[0] += x;
        r[1] += y;
        r[2] += z;
      },
      expr(name, weight) {
        const w = Math.min(1, Math.max(0, weight));
        frame.expr[name] = Math.max(frame.expr[name] ?? 0, w);
      },
      lift(ratio) {
        frame.lift += ratio;
      },
      turn(rad) {
        frame.turn += rad;
      },
    },
    // Starts a fresh frame, as the page's per-frame reset does.
    reset() {
      frame = { rot: {}, expr: {}, lift: 0, turn: 0 };
    },
    get frame() {
      return frame;
    },
    rot(bone) {
      return frame.rot[bone] ?? [0, 0, 0];
    },
    touched() {
      return Object.keys(frame.rot).length + Object.keys(frame.expr).length > 0 ||
        frame.lift !== 0 || frame.turn !== 0;
    },
  };
  pose.reset();
  return pose;
}

// One frame of a motion: fresh pose, then the motion's update.
export function frame(motion, pose, dt) {
  pose.reset();
  motion.update(pose.ctx, dt);
  return pose.frame;
}
