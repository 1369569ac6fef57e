// The body's side of wandering: walking in place, turned towards where the host moves the
// window, and the poses of hopping up onto a window or coming down. The host sends what to
// play with the `wander` event; this module only eases between those states.
import { TAU, smooth, armsUp, armsOut } from './action-utils.js';

export const STEP_HZ = 1.6;
export const BLEND_SPEED = 6;
export const LEG_SWING = 0.55;
export const KNEE_BEND = 0.5;
export const ARM_SWING = 0.35;
export const WALK_TURN = 0.9;
export const BOB = 0.012;
export const SPINE_TWIST = 0.08;
export const DONE_BELOW = 0.01;

const HOPS = ['up', 'down'];

// The one reading of a `wander` payload, shared by the motion and the event handler.
// dir: 1, -1, or null when the payload keeps the facing (0, absent, not a finite number).
export function readWander(payload) {
  const next = payload ?? {};
  const dir = Number.isFinite(next.dir) && next.dir !== 0 ? (next.dir > 0 ? 1 : -1) : null;
  return {
    walking: Boolean(next.walking),
    dir,
    hop: HOPS.includes(next.hop) ? next.hop : null,
  };
}

// The page's `wander` event: walking or hopping cuts short whatever the character was doing
// (`interrupt` clears the running action and stops the showcase); then the motion takes it.
export function handleWanderEvent(walk, payload, interrupt) {
  const next = readWander(payload);
  if (next.walking || next.hop) interrupt();
  walk.set(payload);
}

function applyHopUp(c, e) {
  // Leaping up: arms thrown up, legs tucked.
  armsUp(c, 0.9 * e, 0.3);
  c.rot('leftUpperLeg', -0.7 * e, 0, 0);
  c.rot('rightUpperLeg', -0.7 * e, 0, 0);
  c.rot('leftLowerLeg', 0.9 * e, 0, 0);
  c.rot('rightLowerLeg', 0.9 * e, 0, 0);
  c.expr('happy', 0.8 * e);
}

function applyHopDown(c, e) {
  // Coming down: arms out for balance, legs reaching forward.
  armsOut(c, 1.1 * e);
  c.rot('leftUpperLeg', -0.5 * e, 0, 0.1 * e);
  c.rot('rightUpperLeg', -0.5 * e, 0, -0.1 * e);
  c.rot('spine', -0.12 * e, 0, 0);
  c.expr('aa', 0.35 * e);
}

function applyWalk(c, dir, e, swing) {
  c.turn(dir * WALK_TURN * e);
  c.rot('leftUpperLeg', -swing * LEG_SWING * e, 0, 0);
  c.rot('rightUpperLeg', swing * LEG_SWING * e, 0, 0);
  // The knee of the leg that is forward bends.
  c.rot('leftLowerLeg', Math.max(0, swing) * KNEE_BEND * e, 0, 0);
  c.rot('rightLowerLeg', Math.max(0, -swing) * KNEE_BEND * e, 0, 0);
  c.rot('leftUpperArm', swing * ARM_SWING * e, 0, 0);
  c.rot('rightUpperArm', -swing * ARM_SWING * e, 0, 0);
  c.rot('spine', 0, -swing * SPINE_TWIST * e, 0);
  // Rises on every step, twice per cycle.
  c.lift(Math.abs(swing) * BOB * e);
}

export function createWanderMotion() {
  const s = { walking: false, dir: 1, w: 0, phase: 0, hop: null, up: 0, down: 0 };

  function update(c, dt) {
    const blend = Math.min(1, dt * BLEND_SPEED);
    s.up += ((s.hop === 'up' ? 1 : 0) - s.up) * blend;
    s.down += ((s.hop === 'down' ? 1 : 0) - s.down) * blend;
    if (s.up > DONE_BELOW) applyHopUp(c, s.up);
    if (s.down > DONE_BELOW) applyHopDown(c, s.down);

    s.w += ((s.walking ? 1 : 0) - s.w) * blend;
    if (s.w <= DONE_BELOW) return;
    s.phase += dt * STEP_HZ * TAU;
    // Eased, so starting and stopping do not jerk; the turn fades with it back to the front.
    applyWalk(c, s.dir, smooth(0, 1, s.w), Math.sin(s.phase));
  }

  return {
    set(payload) {
      const next = readWander(payload);
      s.walking = next.walking;
      s.hop = next.hop;
      if (next.dir !== null) s.dir = next.dir;
    },
    get busy() {
      return s.walking || s.hop !== null ||
        s.w > DONE_BELOW || s.up > DONE_BELOW || s.down > DONE_BELOW;
    },
    update,
    // A copy of the motion's state, for inspection; changing it changes nothing.
    get state() {
      return { ...s };
    },
  };
}
