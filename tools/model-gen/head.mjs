// The head: an ellipsoid that the hair wraps and the face decals lie on. Head parts are drawn in
// the head's design space and placed on the neck by onNeck.
import { fromHeadDesign, toHeadDesign } from './skeleton.mjs';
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

// A mesh builder that takes shapes in head design space (the scale is uniform, so normals stay).
export function onNeck(mesh) {
  const place = (positions) => positions.map(fromHeadDesign);
  return {
    add(material, shape, weigh, morphs = {}) {
      const placed = Object.fromEntries(Object.entries(morphs).map(([name, positions]) => [name, place(positions)]));
      mesh.add(material, { ...shape, positions: place(shape.positions) }, (p) => weigh(toHeadDesign(p)), placed);
    },
  };
}
