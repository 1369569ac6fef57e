// The head: an ellipsoid that the hair wraps and the face decals lie on.
import { normalize } from './vec.mjs';

export const HEAD = { center: [0, 1.17, 0], radii: [0.235, 0.25, 0.225] };

// The front point of the head (grown by `lift` metres) seen straight from +Z at world x, y,
// with the surface normal there.
export function onFace(x, y, lift = 0) {
  const [cx, cy, cz] = HEAD.center;
  const [a, b, c] = HEAD.radii.map((r) => r + lift);
  const u = (x - cx) / a;
  const v = (y - cy) / b;
  const w = Math.sqrt(Math.max(0, 1 - u * u - v * v));
  return { p: [x, y, cz + c * w], n: normalize([u / a, v / b, w / c]) };
}
