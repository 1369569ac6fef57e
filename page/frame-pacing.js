// When the page draws. While something moves it draws every animation frame; at rest (breathing,
// blinking, gaze, spring bones settling, an idle motion) it steps at most at the rest rate, and a
// step whose picture would not differ from the last drawn one is not drawn at all.

export const REST_FPS_GPU = 30;
export const REST_FPS_SOFTWARE = 12;
// Animation frames come at the display's rate with some jitter; a frame this early still counts.
const EARLY_MS = 2;

export function createFramePacer(restFps) {
  const interval = 1000 / restFps;
  let nextAt = -Infinity;
  let drawn = null; // what the last drawn frame showed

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
    // Whether a step whose picture is summed up by `signature` (numbers) needs drawing.
    changed(signature) {
      if (drawn && drawn.length === signature.length && drawn.every((v, i) => v === signature[i])) return false;
      drawn = Float64Array.from(signature);
      return true;
    },
  };
}
