// The breathing sway as the resting picture shows it: a pose is held while the live sway stays
// within a tolerance (in pixels the model moves) of it, so a resting character is drawn only when its
// breathing has moved visibly. A new pose is taken from a little ahead, as far as it still lies
// within the tolerance of the present one: the live sway then passes through it and the same
// picture serves about twice as long as holding the present pose would.
import { breathAt } from './idle-life.js';

// How far (physical pixels) the held sway may put the model from where the live sway has it. The
// rest of half a pixel is left to what else moves (the spring bones, the eyes) before a picture
// is drawn again; the held sway moves on by twice this, so each picture serves that long.
export const BREATH_PX = 0.3;
// How far ahead a new pose may come from, and in what steps the look-ahead searches.
const LEAD_MAX_S = 2;
const LEAD_STEP_S = 1 / 120;

// How many pixels apart two sways put the model, for bones that move what they carry `reach`
// pixels a radian ({ spine, chest }).
export function breathShift(a, b, reach) {
  return Math.abs(a.spine - b.spine) * reach.spine + Math.abs(a.chest - b.chest) * reach.chest;
}

export function createHeldBreath() {
  let held = null;
  return {
    // The sway to pose at t (seconds), with the bones' reach as breathShift takes it.
    at(t, reach) {
      const live = breathAt(t);
      if (held && breathShift(held, live, reach) <= BREATH_PX) return held;
      held = live;
      for (let lead = LEAD_STEP_S; lead <= LEAD_MAX_S; lead += LEAD_STEP_S) {
        const ahead = breathAt(t + lead);
        if (breathShift(ahead, live, reach) > BREATH_PX) break;
        held = ahead;
      }
      return held;
    },
  };
}
