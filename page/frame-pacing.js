// When the page steps. While something moves it steps every animation frame; at rest (breathing,
// blinking, gaze, spring bones settling, an idle motion) at most at the rest rate, and at most at
// the yield rate while it leaves the drawing to another character that moves.

export const REST_FPS_GPU = 30;
export const REST_FPS_SOFTWARE = 12;
// A software renderer draws every window through one chain, about 45 frames a second for all of
// them, and their steps share one renderer thread: while another character moves, a resting one
// steps this often and leaves the rest to the mover.
export const YIELD_FPS_SOFTWARE = 2;
// Animation frames come at the display's rate with some jitter; a frame this early still counts.
const EARLY_MS = 2;

export function createFramePacer(restFps, yieldFps) {
  const restInterval = 1000 / restFps;
  const yieldInterval = 1000 / yieldFps;
  let lastAt = -Infinity;

  return {
    // Whether the frame at `now` (ms) computes a new pose.
    due(now, moving, yielding = false) {
      if (moving) {
        lastAt = now;
        return true;
      }
      const interval = yielding ? yieldInterval : restInterval;
      const dueAt = lastAt + interval;
      if (now < dueAt - EARLY_MS) return false;
      // Behind by more than a step (a stall): count again from here, without a burst.
      lastAt = now - dueAt > interval ? now : dueAt;
      return true;
    },
  };
}
