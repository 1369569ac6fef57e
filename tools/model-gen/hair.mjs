// The head: skin, a cloud-soft bob of hair with bangs that leaves the face free, cloud puffs
// round the back and a springy tuft (ahoge) on top.
import { HEAD, onNeck } from './head.mjs';
import { ellipsoid, tube } from './shapes.mjs';
import { AHOGE_DESIGN as AHOGE } from './skeleton.mjs';
import { alongChain, alongPath, rigid } from './skinning.mjs';
import { add, lerp, mirrorX, normalize, smooth } from './vec.mjs';

const HAIR_THICKNESS = 0.03;
// Where the hair tucks inside the head (the face), as a fraction of the head radii.
const TUCKED = 0.93;

// 1 where the face shows through the hair, 0 where hair covers; dir is a unit direction
// from the head centre.
function faceOpening([x, y, z]) {
  const bangs = 0.42 - 0.14 * Math.pow(Math.abs(Math.cos((x * Math.PI) / 0.3)), 0.6);
  const belowBangs = smooth(bangs + 0.03, bangs - 0.03, y);
  const front = smooth(-0.1, 0.2, z);
  // The side locks frame the face along its curve: close in at the temples, wider at the jaw.
  const side = 0.66 + 0.14 * smooth(0.1, -0.6, y);
  const cheeks = smooth(side + 0.07, side - 0.07, Math.abs(x));
  const nape = -0.55 - 0.3 * smooth(0, -0.7, z);
  const under = smooth(nape + 0.05, nape - 0.05, y);
  return Math.max(belowBangs * front * cheeks, under);
}

function addHairCap(mesh) {
  const outer = HEAD.radii.map((r) => r + HAIR_THICKNESS);
  const reshape = (p, dir) => {
    const k = faceOpening(dir);
    return add(HEAD.center, dir.map((d, i) => d * lerp(outer[i], HEAD.radii[i] * TUCKED, k)));
  };
  mesh.add('Hair', ellipsoid({ center: HEAD.center, radii: outer, lat: 72, lon: 96, reshape }), rigid('head'));
}

// Directions (left side and middle; the sides are mirrored) and sizes of the cloud puffs.
const PUFFS = [
  [[0, 1, -0.15], 0.085],
  [[0.55, 0.8, -0.25], 0.075],
  [[0.85, 0.35, -0.4], 0.07],
  [[0.45, 0.45, -0.8], 0.08],
  [[0, 0.25, -1], 0.085],
  [[0.6, -0.15, -0.75], 0.07],
  [[0.9, -0.3, -0.25], 0.06],
];

function addPuffs(mesh) {
  const outer = HEAD.radii.map((r) => r + HAIR_THICKNESS * 0.4);
  for (const [dir, r] of PUFFS) {
    const dirs = dir[0] === 0 ? [dir] : [dir, mirrorX(dir)];
    for (const d of dirs) {
      const u = normalize(d);
      const center = add(HEAD.center, u.map((c, i) => c * outer[i]));
      mesh.add('Hair', ellipsoid({ center, radii: [r, r * 0.9, r], lat: 14, lon: 18 }), rigid('head'));
    }
  }
}

function addAhoge(mesh) {
  const chain = AHOGE.slice(0, -1).map((_, i) => ({ bone: `ahoge${i + 1}`, from: i }));
  const radius = (s) => 0.017 * Math.pow(Math.sin(Math.PI * Math.min(1, s * 1.15)), 0.5) * (1 - 0.55 * s) + 0.0005;
  mesh.add('Hair', tube({ points: AHOGE, radius, lat: 28, lon: 12 }), (p) => alongChain(alongPath(AHOGE, p), chain, 0.3));
}

export function addHead(body) {
  const mesh = onNeck(body);
  mesh.add('Skin', ellipsoid({ center: HEAD.center, radii: HEAD.radii, lat: 40, lon: 56 }), rigid('head'));
  addHairCap(mesh);
  addPuffs(mesh);
  addAhoge(mesh);
}
