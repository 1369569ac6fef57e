// Smoothing by a factor per animation frame, kept when a step spans several frames.

// The share of the way a per-frame smoothing `factor` covers over `frames` animation frames.
export function followOver(factor, frames) {
  return 1 - (1 - factor) ** frames;
}
