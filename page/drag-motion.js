// How the body reacts while it is carried: hangs, runs or slides depending on how the pointer
// moves, swings like a pendulum, and lands with a squat when let go. Pure arithmetic on the
// pointer samples, the frame's dt and the pose context; the host moves the window itself.
import { TAU, smooth, armsUp, armsOut } from './action-utils.js';

export const VELOCITY_SMOOTH = 10;
export const STILL_AFTER_S = 0.08;
export const BLEND_SPEED = 7;
export const RUN_MIN_SPEED = 90;
export const RUN_HORIZONTAL = 0.45;
export const RUN_STEP_RATE = 0.012;
export const RUN_STEP_MIN = 7;
export const RUN_STEP_MAX = 18;
export const RUN_TURN = 0.9;
export const SLIDE_MIN_SPEED = 90;
export const SLIDE_LEAN = 0.0005;
export const SWING_STIFFNESS = 30;
export const SWING_DAMPING = 4.5;
export const SWING_PUSH = 0.003;
export const SWING_LIMIT = 0.6;
export const LAND_DURATION = 0.7;

// Samples closer together than this are one event seen twice; their dt would blow up the velocity.
const SAMPLE_MIN_GAP_S = 0.004;
// A pose whose weight is at or below this is not drawn and does not keep the motion busy.
const WEIGHT_VISIBLE = 0.01;

const clamp = (v, lo, hi) => Math.min(hi, Math.max(lo, v));
const approach = (from, to, k) => from + (to - from) * k;

// `now` returns milliseconds like performance.now(); tests pass their own clock.
export function createDragMotion({ now = () => performance.now() } = {}) {
  const s = {
    held: false,
    last: null,
    vx: 0,
    vy: 0,
    hang: 0,
    run: 0,
    slide: 0,
    dir: 1,
    phase: 0,
    swing: 0,
    swingV: 0,
    land: -1,
    t: 0,
  };
  const seconds = () => now() / 1000;

  function sample(x, y) {
    const at = seconds();
    if (!s.last) {
      s.last = { x, y, at };
      return;
    }
    const dt = at - s.last.at;
    if (dt < SAMPLE_MIN_GAP_S) return;
    const k = 1 - Math.exp(-VELOCITY_SMOOTH * dt);
    const oldVx = s.vx;
    s.vx += ((x - s.last.x) / dt - s.vx) * k;
    s.vy += ((y - s.last.y) / dt - s.vy) * k;
    // A sudden change of horizontal speed throws the body the other way.
    s.swingV -= (s.vx - oldVx) * SWING_PUSH;
    s.last = { x, y, at };
  }

  function applyHang(c, e) {
    const tilt = clamp(s.swing - s.vx * 0.0006, -SWING_LIMIT, SWING_LIMIT);
    armsUp(c, 0.95 * e, 0.3);
    c.rot('leftLowerArm', 0, 0, 0.2 * e);
    c.rot('rightLowerArm', 0, 0, -0.2 * e);
    c.rot('hips', 0, 0, tilt * e);
    c.rot('spine', 0.05 * e, 0, 0.4 * tilt * e);
    c.rot('head', -0.1 * e, 0, -0.5 * tilt * e);
    const kick = Math.sin(5.5 * s.t);
    // The legs trail behind when the body is pulled up or down.
    const lag = clamp(s.vy * 0.0004, -0.3, 0.3);
    c.rot('leftUpperLeg', (-0.15 + 0.18 * kick + lag) * e, 0, 0);
    c.rot('rightUpperLeg', (-0.15 - 0.18 * kick + lag) * e, 0, 0);
    c.rot('leftLowerLeg', (0.35 + 0.3 * Math.max(0, kick)) * e, 0, 0);
    c.rot('rightLowerLeg', (0.35 + 0.3 * Math.max(0, -kick)) * e, 0, 0);
  }

  function applyRun(c, e, speed, dt) {
    const stepRate = clamp(speed * RUN_STEP_RATE, RUN_STEP_MIN, RUN_STEP_MAX);
    s.phase = (s.phase + dt * stepRate) % TAU;
    const a = Math.sin(s.phase);
    const b = -a;
    c.turn(s.dir * RUN_TURN * e);
    c.lift(Math.abs(Math.cos(s.phase)) * 0.035 * e);
    c.rot('spine', 0.25 * e, 0, 0);
    c.rot('head', -0.15 * e, 0, 0);
    c.rot('leftUpperLeg', -0.8 * a * e, 0, 0);
    c.rot('rightUpperLeg', -0.8 * b * e, 0, 0);
    // The leg that is behind bends its knee.
    c.rot('leftLowerLeg', (0.25 + Math.max(0, -a)) * e, 0, 0);
    c.rot('rightLowerLeg', (0.25 + Math.max(0, -b)) * e, 0, 0);
    // Same sign on both arms: by the bones' rotation directions each swings against its leg.
    c.rot('leftUpperArm', 0, 0.7 * a * e, 0);
    c.rot('rightUpperArm', 0, 0.7 * a * e, 0);
    c.rot('leftLowerArm', 0, -0.9 * e, 0);
    c.rot('rightLowerArm', 0, 0.9 * e, 0);
    c.expr('aa', 0.3 * e);
  }

  function applySlide(c, e) {
    const lean = clamp(-s.vx * SLIDE_LEAN + 0.5 * s.swing, -0.4, 0.4);
    armsOut(c, 1.25 * e);
    c.rot('leftLowerArm', 0, 0, 0.15 * e);
    c.rot('rightLowerArm', 0, 0, -0.15 * e);
    c.rot('hips', -0.15 * e, 0, lean * e);
    c.rot('spine', -0.22 * e, 0, 0.4 * lean * e);
    c.rot('head', -0.12 * e, 0, -0.4 * lean * e);
    c.rot('leftUpperLeg', -1.1 * e, 0, 0.12 * e);
    c.rot('rightUpperLeg', -1.1 * e, 0, -0.12 * e);
    c.rot('leftLowerLeg', 0.2 * e, 0, 0);
    c.rot('rightLowerLeg', 0.2 * e, 0, 0);
    c.expr('aa', 0.4 * e);
  }

  function applyLanding(c, dt) {
    s.land += dt;
    const p = s.land / LAND_DURATION;
    if (p >= 1) {
      s.land = -1;
      return;
    }
    const squat = smooth(0, 0.12, p) * (1 - smooth(0.25, 0.6, p));
    const wobble = Math.sin(2 * TAU * p) * (1 - p) * 0.12;
    c.lift(-0.04 * squat);
    c.rot('leftUpperLeg', -0.5 * squat, 0, 0);
    c.rot('rightUpperLeg', -0.5 * squat, 0, 0);
    c.rot('leftLowerLeg', 0.9 * squat, 0, 0);
    c.rot('rightLowerLeg', 0.9 * squat, 0, 0);
    c.rot('spine', 0.25 * squat, 0, wobble);
    armsOut(c, 0.6 * (1 - smooth(0.4, 1, p)));
    c.expr('surprised', 0.6 * squat);
  }

  function update(c, dt) {
    s.t += dt;
    if (s.held && s.last && seconds() - s.last.at > STILL_AFTER_S) {
      // A pointer held still slows the motion down to hanging.
      const k = 1 - Math.exp(-VELOCITY_SMOOTH * dt);
      s.vx -= s.vx * k;
      s.vy -= s.vy * k;
    }
    const speed = Math.abs(s.vx);
    const running = s.held && speed > RUN_MIN_SPEED && Math.abs(s.vy) < speed * RUN_HORIZONTAL;
    const sliding = s.held && !running && s.vy > SLIDE_MIN_SPEED;
    const hanging = s.held && !running && !sliding;
    const blend = 1 - Math.exp(-BLEND_SPEED * dt);
    s.run = approach(s.run, running ? 1 : 0, blend);
    s.slide = approach(s.slide, sliding ? 1 : 0, blend);
    s.hang = approach(s.hang, hanging ? 1 : 0, blend);
    if (running && s.vx !== 0) s.dir = Math.sign(s.vx);

    const accel = -SWING_STIFFNESS * s.swing - SWING_DAMPING * s.swingV;
    s.swingV += accel * dt;
    s.swing = clamp(s.swing + s.swingV * dt, -SWING_LIMIT, SWING_LIMIT);

    if (s.hang > WEIGHT_VISIBLE) applyHang(c, s.hang);
    if (s.run > WEIGHT_VISIBLE) applyRun(c, s.run, speed, dt);
    if (s.slide > WEIGHT_VISIBLE) applySlide(c, s.slide);
    if (s.held) c.expr('happy', 0.85);
    if (s.land >= 0) applyLanding(c, dt);
  }

  return {
    start(x, y) {
      s.held = true;
      s.land = -1;
      s.last = null;
      s.vx = 0;
      s.vy = 0;
      sample(x, y);
    },
    move(x, y) {
      if (s.held) sample(x, y);
    },
    end() {
      if (!s.held) return;
      s.held = false;
      s.land = 0;
    },
    get busy() {
      return s.held || s.land >= 0 ||
        s.hang > WEIGHT_VISIBLE || s.run > WEIGHT_VISIBLE || s.slide > WEIGHT_VISIBLE;
    },
    update,
    // A copy of the motion's state, for inspection; changing it changes nothing.
    get state() {
      return { ...s, last: s.last && { ...s.last } };
    },
  };
}
