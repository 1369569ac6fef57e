// What keeps an untouched character alive: a breathing sway (when no idle motion plays), the gaze
// that follows the pointer, and blinking. Works on the normalised bones of a three-vrm model.
import { followOver } from './follow.js';
import { poseBones } from './pose.js';

export const BLINK_MIN_S = 2.5;
export const BLINK_RANDOM_S = 3.5;
export const BLINK_DURATION_S = 0.15;
export const LOOK_FOLLOW = 0.08;
// Largest head turn towards the pointer; the eyes do the rest.
const LOOK_YAW_MAX = 0.35;
const LOOK_PITCH_MAX = 0.2;
// The pointer is followed up to this many half-windows beyond the window's edges.
const LOOK_REACH = 3;
// The first blink comes this long after the first frame with a model.
const FIRST_BLINK_S = 2;

const clamp = (v, lo, hi) => Math.min(hi, Math.max(lo, v));

export function createIdleState() {
  return { blinkIn: FIRST_BLINK_S, blinkT: -1, cursor: { x: 0, y: 0, w: 1, h: 1 }, look: { yaw: 0, pitch: 0 } };
}

// The last answer of the cursor poll: { x, y, w, h }.
export function setCursor(state, cursor) {
  state.cursor = cursor;
}

// The breathing sway at t (total elapsed seconds): the spine's sideways turn and the chest's
// forward bend, radians.
export function breathAt(t) {
  return { spine: Math.sin(0.8 * t) * 0.02, chest: Math.sin(2.2 * t) * 0.015 };
}

export function applyBreath(vrm, breath) {
  const bone = poseBones(vrm);
  const spine = bone('spine');
  const chest = bone('chest') ?? spine;
  if (spine) spine.z += breath.spine;
  if (chest) chest.x += breath.chest;
}

export function updateIdle(vrm, t) {
  applyBreath(vrm, breathAt(t));
}

// The pointer in half-windows from the window's middle, up and right positive, within reach.
function pointerAt({ x, y, w, h }) {
  return { nx: clamp((x / w - 0.5) * 2, -LOOK_REACH, LOOK_REACH), ny: clamp((0.5 - y / h) * 2, -LOOK_REACH, LOOK_REACH) };
}

// The head turn the gaze eases towards.
function headGoal({ nx, ny }) {
  return { yaw: clamp(nx, -1, 1) * LOOK_YAW_MAX, pitch: clamp(-ny, -1, 1) * LOOK_PITCH_MAX };
}

// Whether the head has all but finished turning towards the pointer (radians).
export function gazeSettled(state, tolerance) {
  const goal = headGoal(pointerAt(state.cursor));
  return Math.abs(goal.yaw - state.look.yaw) <= tolerance && Math.abs(goal.pitch - state.look.pitch) <= tolerance;
}

// Moves the look target (which the eyes follow) and turns the head a little towards the pointer,
// as far as it would have in `frames` animation frames.
export function updateLook(state, model, lookTarget, frames = 1) {
  const pointer = pointerAt(state.cursor);
  const { nx, ny } = pointer;
  const { center, height } = model;
  lookTarget.position.set(center.x + nx * height * 0.6, center.y + height * 0.3 + ny * height * 0.5, center.z + height);
  const look = state.look;
  const goal = headGoal(pointer);
  const follow = followOver(LOOK_FOLLOW, frames);
  look.yaw += (goal.yaw - look.yaw) * follow;
  look.pitch += (goal.pitch - look.pitch) * follow;
  const head = poseBones(model.vrm)('head');
  if (head) {
    head.y += look.yaw;
    head.x += look.pitch;
  }
}

export function updateBlink(state, vrm, dt, random = Math.random) {
  const expressions = vrm.expressionManager;
  if (!expressions) return;
  if (state.blinkT >= 0) {
    state.blinkT += dt;
    const p = state.blinkT / BLINK_DURATION_S;
    expressions.setValue('blink', p < 1 ? Math.sin(p * Math.PI) : 0);
    if (p >= 1) state.blinkT = -1;
    return;
  }
  expressions.setValue('blink', 0);
  state.blinkIn -= dt;
  if (state.blinkIn <= 0) {
    state.blinkT = 0;
    state.blinkIn = BLINK_MIN_S + random() * BLINK_RANDOM_S;
  }
}
