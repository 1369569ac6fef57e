// When the page steps. While something moves it steps every animation frame; at rest (breathing,
// blinking, gaze, spring bones settling, an idle motion) at most at the rest rate.

export const REST_FPS_GPU = 30;
export const REST_FPS_SOFTWARE = 12;
// Animation frames come at the display's rate with some jitter; a frame this early still counts.
const EARLY_MS = 2;

export function createFramePacer(restFps) {
  const interval = 1000 / restFps;
  let nextAt = -Infinity;

  return {
    // Whether the frame at `now` (ms) computes a new pose.
    due(now, moving) {
      if (moving) {
        nextAt = now + interval;
        return true;
      }
      if (now < nextAt - EARLY_MS) return false;
      // Behind by more than a step (a stall): count again from here, without a burst.
      nextAt = now - nextAt > interval ? now + interval : nextAt + interval;
      return true;
    },
  };
}
