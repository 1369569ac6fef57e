// Triangle surfaces: closed shapes made of rings between two poles, and flat grids (decals).
import { add, cross, dot, normalize, sub } from './vec.mjs';

function faceNormal(p, a, b, c) {
  return cross(sub(p[b], p[a]), sub(p[c], p[a]));
}

// Area-weighted vertex normals; shared vertices give smooth shading.
function vertexNormals(positions, indices) {
  const sums = positions.map(() => [0, 0, 0]);
  for (let i = 0; i < indices.length; i += 3) {
    const [a, b, c] = [indices[i], indices[i + 1], indices[i + 2]];
    const n = faceNormal(positions, a, b, c);
    for (const v of [a, b, c]) sums[v] = add(sums[v], n);
  }
  return sums.map(normalize);
}

function flipAll(indices) {
  for (let i = 0; i < indices.length; i += 3) [indices[i + 1], indices[i + 2]] = [indices[i + 2], indices[i + 1]];
}

// A closed surface: pole `top`, rings of equal length (longitude wraps), pole `bottom`.
// Winding is made outward by the sign of the enclosed volume.
export function closedSurface(top, rings, bottom) {
  const n = rings[0].length;
  const positions = [top, ...rings.flat(), bottom];
  const at = (i, j) => 1 + i * n + (j % n);
  const last = positions.length - 1;
  const indices = [];
  for (let j = 0; j < n; j++) indices.push(0, at(0, j + 1), at(0, j));
  for (let i = 0; i + 1 < rings.length; i++) {
    for (let j = 0; j < n; j++) indices.push(at(i, j), at(i, j + 1), at(i + 1, j), at(i, j + 1), at(i + 1, j + 1), at(i + 1, j));
  }
  const k = rings.length - 1;
  for (let j = 0; j < n; j++) indices.push(at(k, j), at(k, j + 1), last);
  let volume = 0;
  for (let i = 0; i < indices.length; i += 3) {
    volume += dot(positions[indices[i]], cross(positions[indices[i + 1]], positions[indices[i + 2]]));
  }
  if (volume < 0) flipAll(indices);
  return { positions, indices, normals: vertexNormals(positions, indices) };
}

// Triangles of a rows x cols vertex grid (row-major), each turned to face along `normals`.
export function gridIndices(rows, cols, positions, normals) {
  const indices = [];
  const push = (a, b, c) => {
    const facing = dot(faceNormal(positions, a, b, c), add(add(normals[a], normals[b]), normals[c]));
    if (facing < 0) indices.push(a, c, b);
    else indices.push(a, b, c);
  };
  for (let r = 0; r + 1 < rows; r++) {
    for (let c = 0; c + 1 < cols; c++) {
      const a = r * cols + c;
      push(a, a + 1, a + cols);
      push(a + 1, a + cols + 1, a + cols);
    }
  }
  return indices;
}
