// The breathing sway as the resting picture shows it: a pose is held while the live sway stays
// within a tolerance (radians, per bone) of it, so a resting character is drawn only when its
// breathing has moved visibly. A new pose is taken from a little ahead, as far as it still lies
// within the tolerance of the present one: the live sway then passes through it and the same
// picture serves about twice as long as holding the present pose would.
import { breathAt } from './idle-life.js';

// How far (drawn pixels) the held sway may move the top of the head from where the live sway
// has it; found, like the picture's tolerances, by comparing held and live pictures.
const BREATH_SHIFT_PX = 0.035;
// The spine and chest carry about this much of the model's height above them.
const BREATH_REACH = 0.45;
// How far ahead a new pose may come from, and in what steps the look-ahead searches.
const LEAD_MAX_S = 2;
const LEAD_STEP_S = 1 / 24;

// The tolerance in radians for a model of `height` drawn at `metresPerPixel`.
export function breathTolerance(height, metresPerPixel) {
  return (BREATH_SHIFT_PX * metresPerPixel) / (height * BREATH_REACH);
}

const within = (a, b, tolerance) => Math.abs(a.spine - b.spine) <= tolerance && Math.abs(a.chest - b.chest) <= tolerance;

export function createHeldBreath() {
  let held = null;
  return {
    // The sway to pose at t (seconds).
    at(t, tolerance) {
      const live = breathAt(t);
      if (held && within(held, live, tolerance)) return held;
      held = live;
      for (let lead = LEAD_STEP_S; lead <= LEAD_MAX_S; lead += LEAD_STEP_S) {
        const ahead = breathAt(t + lead);
        if (!within(ahead, live, tolerance)) break;
        held = ahead;
      }
      return held;
    },
  };
}
