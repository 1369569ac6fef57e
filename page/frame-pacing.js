// When the page steps. At rest it steps every animation frame (what it draws then is decided by
// how far the picture would move); motion on a software renderer, where every picture costs the
// processor, steps at most at the motion rate; and a resting page leaving the drawing to another
// character that moves steps at the yield rate.

export const MOTION_FPS_SOFTWARE = 30;
// A software renderer draws every window through one chain, about 45 frames a second for all of
// them, and their steps share one renderer thread: while another character moves, a resting one
// steps this often and leaves the rest to the mover.
export const YIELD_FPS_SOFTWARE = 2;
// Animation frames come at the display's rate with some jitter; a frame this early still counts.
const EARLY_MS = 2;

// `motionFps`: Infinity for every animation frame.
export function createFramePacer(motionFps, yieldFps) {
  const motionInterval = 1000 / motionFps;
  const yieldInterval = 1000 / yieldFps;
  let lastAt = -Infinity;
  let wasMoving = false;

  return {
    // Whether the frame at `now` (ms) computes a new pose.
    due(now, moving, yielding = false) {
      // Motion starts on the next frame, paced from there.
      const interval = moving ? (wasMoving ? motionInterval : 0) : yielding ? yieldInterval : 0;
      wasMoving = moving;
      const dueAt = lastAt + interval;
      if (now < dueAt - EARLY_MS) return false;
      // Behind by more than a step (a stall): count again from here, without a burst.
      lastAt = now - dueAt > interval ? now : dueAt;
      return true;
    },
  };
}
