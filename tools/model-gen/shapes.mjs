// Closed body shapes built from rings: superellipsoids along an axis and tubes along a path.
import { closedSurface } from './surface.mjs';
import { add, cross, dot, normalize, scale, signedPow, sub } from './vec.mjs';

// Axis name -> [axial, radial 1, radial 2] component indices.
const AXES = { x: [0, 1, 2], y: [1, 0, 2], z: [2, 0, 1] };

// A superellipsoid stretched along `axis` around `center`. `radius(t)` gives the two radial
// half-sizes at t (0 at the negative end, 1 at the positive end); exponent 2 is an ellipsoid,
// larger exponents flatten the ends and sides towards a pill. `reshape(point, dir)` may move a
// point after it is placed (dir: unit direction of the point on the undeformed shape).
export function blob({ center, axis = 'y', half, radius, exponent = 2, lat = 24, lon = 32, reshape }) {
  const [ia, i1, i2] = AXES[axis];
  const e = 2 / exponent;
  const place = (theta, phi) => {
    const c = Math.cos(theta);
    const s = Math.sin(theta);
    const axial = signedPow(c, e);
    const [r1, r2] = radius((axial + 1) / 2);
    const radial = Math.pow(Math.max(s, 0), e);
    const local = [0, 0, 0];
    local[ia] = axial * half;
    local[i1] = radial * r1 * Math.sin(phi);
    local[i2] = radial * r2 * Math.cos(phi);
    const dir = [0, 0, 0];
    dir[ia] = c;
    dir[i1] = s * Math.sin(phi);
    dir[i2] = s * Math.cos(phi);
    const p = add(center, local);
    return reshape ? reshape(p, dir) : p;
  };
  const rings = [];
  for (let i = 1; i < lat; i++) {
    const ring = [];
    for (let j = 0; j < lon; j++) ring.push(place((Math.PI * i) / lat, (2 * Math.PI * j) / lon));
    rings.push(ring);
  }
  return closedSurface(place(0, 0), rings, place(Math.PI, 0));
}

export const ellipsoid = ({ center, radii, axis = 'y', ...rest }) => {
  const [ia, i1, i2] = AXES[axis];
  return blob({ center, axis, half: radii[ia], radius: () => [radii[i1], radii[i2]], ...rest });
};

// Point and tangent on a Catmull-Rom curve through `points` at s in [0, 1].
function curveAt(points, s) {
  const n = points.length - 1;
  const f = Math.min(s * n, n - 1e-9);
  const i = Math.floor(f);
  const u = f - i;
  const p0 = points[Math.max(i - 1, 0)];
  const p1 = points[i];
  const p2 = points[i + 1];
  const p3 = points[Math.min(i + 2, n)];
  const at = (k) => 0.5 * (2 * p1[k] + (-p0[k] + p2[k]) * u + (2 * p0[k] - 5 * p1[k] + 4 * p2[k] - p3[k]) * u * u + (-p0[k] + 3 * p1[k] - 3 * p2[k] + p3[k]) * u * u * u);
  const tangentAt = (k) => 0.5 * ((-p0[k] + p2[k]) + 2 * (2 * p0[k] - 5 * p1[k] + 4 * p2[k] - p3[k]) * u + 3 * (-p0[k] + 3 * p1[k] - 3 * p2[k] + p3[k]) * u * u);
  return { p: [at(0), at(1), at(2)], t: normalize([tangentAt(0), tangentAt(1), tangentAt(2)]) };
}

// A round tube along a smooth curve through `points`, closed at both ends; `radius(s)` should
// fall to 0 at s = 0 and s = 1. Frames are carried along the curve so the tube never twists.
export function tube({ points, radius, lat = 24, lon = 12 }) {
  const start = curveAt(points, 0);
  let normal = normalize(cross(start.t, Math.abs(start.t[0]) < 0.9 ? [1, 0, 0] : [0, 1, 0]));
  const rings = [];
  for (let i = 1; i < lat; i++) {
    const s = i / lat;
    const { p, t } = curveAt(points, s);
    normal = normalize(sub(normal, scale(t, dot(normal, t))));
    const binormal = cross(t, normal);
    const r = radius(s);
    const ring = [];
    for (let j = 0; j < lon; j++) {
      const phi = (2 * Math.PI * j) / lon;
      ring.push(add(p, add(scale(normal, r * Math.cos(phi)), scale(binormal, r * Math.sin(phi)))));
    }
    rings.push(ring);
  }
  return closedSurface(points[0], rings, points[points.length - 1]);
}
