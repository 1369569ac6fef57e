// Face decals lying just above the head's surface: big eyes with irises, pupils, highlights and
// lashes, brows, a mouth with a tongue, and blushing cheeks. Every expression is a different
// flat layout of the same vertices; the morph target is the difference to the neutral one.
import { MORPHS } from './expressions.mjs';
import { onFace, onNeck } from './head.mjs';
import { rigid } from './skinning.mjs';
import { gridIndices } from './surface.mjs';
import { clamp, normalize } from './vec.mjs';

const EYE = { x: 0.085, y: 1.13, rx: 0.04, ry: 0.05 };
const LOOK = { side: 0.007, up: 0.008, down: 0.007 };
const MOUTH_Y = 1.045;

// Decal vertex grids: `at(row, col)` gives the parameters a layout turns into face x, y.
const disc = (rings, segments) => ({ rows: rings + 1, cols: segments + 1, at: (i, j) => [i / rings, (2 * Math.PI * j) / segments] });
const band = (across, along) => ({ rows: across + 1, cols: along + 1, at: (i, j) => [i / across, j / along] });

function addDecal(mesh, material, grid, lift, layout) {
  const params = [];
  for (let i = 0; i < grid.rows; i++) for (let j = 0; j < grid.cols; j++) params.push(grid.at(i, j));
  const place = (shape) => params.map((q) => layout(shape, q)).map(([x, y]) => onFace(x, y, lift));
  const rest = place('neutral');
  const positions = rest.map((r) => r.p);
  const normals = rest.map((r) => r.n);
  const indices = gridIndices(grid.rows, grid.cols, positions, normals);
  const morphs = Object.fromEntries(MORPHS.map((m) => [m, place(m).map((r) => r.p)]));
  mesh.add(material, { positions, normals, indices }, rigid('head'), morphs);
}

// ---- eyes: local coordinates ox (outwards from the face's middle) and oy (up) ----

const xr = (ox) => clamp(ox / EYE.rx, -1, 1);

// How an expression shapes one eye (sx +1: the left eye at +X, -1: the right eye).
// lid/floor: curves the eye is closed down to / up to; grow, iris, pupil: scales; look: shift.
function eyeState(shape, sx) {
  const state = { lid: null, floor: null, grow: 1, iris: 1, pupil: 1, look: [0, 0] };
  const { ry } = EYE;
  const own = (shape === 'blinkLeft' && sx > 0) || (shape === 'blinkRight' && sx < 0);
  const closeTo = (curve) => Object.assign(state, { lid: curve, floor: curve });
  if (own) closeTo((ox) => -0.25 * ry + 0.12 * ry * xr(ox) ** 2);
  if (shape === 'happy') closeTo((ox) => -0.12 * ry + 0.34 * ry * (1 - xr(ox) ** 2));
  if (shape === 'relaxed') state.lid = (ox) => 0.1 * ry + 0.1 * ry * xr(ox) ** 2;
  if (shape === 'angry') state.lid = (ox) => 0.32 * ry + 0.45 * ry * xr(ox);
  if (shape === 'sad') state.lid = (ox) => 0.32 * ry - 0.45 * ry * xr(ox);
  if (shape === 'surprised') Object.assign(state, { grow: 1.06, iris: 0.85, pupil: 0.6 });
  // Gaze shifts are in world x (lookLeft looks towards the character's left, +X).
  if (shape === 'lookLeft') state.look = [sx * LOOK.side, 0];
  if (shape === 'lookRight') state.look = [-sx * LOOK.side, 0];
  if (shape === 'lookUp') state.look = [0, LOOK.up];
  if (shape === 'lookDown') state.look = [0, -LOOK.down];
  return state;
}

function closeLids(state, [ox, oy]) {
  let y = oy;
  if (state.lid) y = Math.min(y, state.lid(ox));
  if (state.floor) y = Math.max(y, state.floor(ox));
  return [ox, y];
}

const toFace = (sx, [ox, oy]) => [sx * (EYE.x + ox), EYE.y + oy];

// An elliptic layer of the eye; `moves` layers (iris and what lies on it) follow the gaze.
// centre: local offset; worldOffset: offset in world x (highlights sit on the same side of
// both eyes, towards the light); scaleBy: which of the state's scales applies.
function eyeLayer(sx, { centre = [0, 0], worldX = 0, radii, moves, scaleBy }) {
  return (shape, [r, theta]) => {
    const state = eyeState(shape, sx);
    const k = state.grow * (scaleBy ? state[scaleBy] : 1);
    const cx = (centre[0] + sx * worldX) * state.grow + (moves ? state.look[0] : 0);
    const cy = centre[1] * state.grow + (moves ? state.look[1] : 0);
    const p = [cx + radii[0] * k * r * Math.cos(theta), cy + radii[1] * k * r * Math.sin(theta)];
    return toFace(sx, closeLids(state, p));
  };
}

// The upper lash line: a band along the top of the eye, thicker at the outer corner, that rides
// the lid down when the eye closes.
function lashLayout(sx) {
  return (shape, [v, u]) => {
    const state = eyeState(shape, sx);
    const theta = -0.12 + (Math.PI * 0.97 + 0.12) * u;
    const [rx, ry] = [EYE.rx * state.grow * 0.985, EYE.ry * state.grow * 0.985];
    let base = [rx * Math.cos(theta), ry * Math.sin(theta)];
    let out = normalize([Math.cos(theta) / rx, Math.sin(theta) / ry, 0]);
    const closed = closeLids(state, base);
    if (closed[1] !== base[1]) [base, out] = [closed, [0, 1]];
    const thick = 0.0042 + 0.0048 * (1 - u) ** 2;
    return toFace(sx, [base[0] + out[0] * thick * v, base[1] + out[1] * thick * v]);
  };
}

function addEye(mesh, sx) {
  const layers = [
    ['EyeWhite', 0.0008, { radii: [EYE.rx, EYE.ry] }],
    ['Iris', 0.0014, { centre: [0, -0.003], radii: [0.032, 0.041], moves: true, scaleBy: 'iris' }],
    ['IrisLight', 0.0019, { centre: [0, -0.019], radii: [0.024, 0.018], moves: true, scaleBy: 'iris' }],
    ['Pupil', 0.0024, { centre: [0, -0.002], radii: [0.015, 0.02], moves: true, scaleBy: 'pupil' }],
    ['EyeWhite', 0.0029, { worldX: -0.012, centre: [0, 0.017], radii: [0.011, 0.011], moves: true }],
    ['EyeWhite', 0.0029, { worldX: 0.012, centre: [0, -0.021], radii: [0.005, 0.005], moves: true }],
  ];
  for (const [material, lift, layer] of layers) addDecal(mesh, material, disc(8, 40), lift, eyeLayer(sx, layer));
  addDecal(mesh, 'Line', band(2, 32), 0.0034, lashLayout(sx));
}

// ---- brows ----

const BROW_LIFT = {
  angry: (u) => -0.002 - 0.012 * (1 - u) / 2,
  sad: (u) => 0.01 * (1 - u) / 2 - 0.004 * (1 + u) / 2,
  surprised: (u) => 0.014 + 0.004 * (1 - u * u),
  happy: () => 0.004,
  relaxed: () => -0.003,
};

function addBrow(mesh, sx) {
  // u runs from the inner end (-1) to the outer end (+1).
  const layout = (shape, [v, s]) => {
    const u = 2 * s - 1;
    const lift = BROW_LIFT[shape]?.(u) ?? 0;
    const mid = EYE.ry + 0.03 + 0.006 * (1 - u * u) + lift;
    const thick = 0.012 * (1 - 0.6 * u * u);
    return toFace(sx, [0.002 + 0.032 * u, mid + (v - 0.5) * thick]);
  };
  addDecal(mesh, 'Brow', band(2, 16), 0.0008, layout);
}

function addBlush(mesh, sx) {
  const layout = (shape, [r, theta]) => {
    const k = shape === 'happy' ? 1.2 : 1;
    return [sx * 0.138 + 0.03 * k * r * Math.cos(theta), 1.078 + 0.015 * k * r * Math.sin(theta)];
  };
  addDecal(mesh, 'Blush', disc(4, 28), 0.0006, layout);
}

// ---- mouth: width, top edge and depth below it, across u in [-1, 1] ----

const round = (u) => Math.sqrt(Math.max(0, 1 - u * u));
const MOUTHS = {
  neutral: { w: 0.024, top: (u) => -0.002 + 0.007 * u * u, depth: (u) => 0.004 * round(u), tongue: 0 },
  aa: { w: 0.026, top: (u) => 0.007 + 0.002 * u * u, depth: (u) => 0.03 * round(u) ** 1.4, tongue: 0.4 },
  ih: { w: 0.028, top: (u) => 0.003 + 0.003 * u * u, depth: (u) => 0.009 * round(u) ** 1.2, tongue: 0 },
  ou: { w: 0.011, top: (u) => 0.007 * round(u), depth: (u) => 0.016 * round(u), tongue: 0.15 },
  ee: { w: 0.03, top: (u) => 0.004 + 0.004 * u * u, depth: (u) => 0.015 * round(u) ** 1.2, tongue: 0.2 },
  oh: { w: 0.017, top: (u) => 0.01 * round(u), depth: (u) => 0.027 * round(u), tongue: 0.3 },
  happy: { w: 0.03, top: (u) => 0.003 + 0.006 * u * u, depth: (u) => 0.02 * round(u) ** 1.2, tongue: 0.4 },
  angry: { w: 0.017, top: (u) => -0.004 + 0.007 * (1 - u * u), depth: (u) => 0.0035 * round(u), tongue: 0 },
  sad: { w: 0.016, top: (u) => -0.005 + 0.0065 * (1 - u * u), depth: (u) => 0.003 * round(u), tongue: 0 },
  relaxed: { w: 0.027, top: (u) => -0.002 + 0.008 * u * u, depth: (u) => 0.0045 * round(u), tongue: 0 },
  surprised: { w: 0.012, top: (u) => 0.008 * round(u), depth: (u) => 0.02 * round(u), tongue: 0 },
};

// v runs from the top edge (0) to the bottom edge (1).
function mouthPoint(shape, u, v) {
  const m = MOUTHS[shape] ?? MOUTHS.neutral;
  return [m.w * u, MOUTH_Y + m.top(u) - v * m.depth(u)];
}

function addMouth(mesh) {
  addDecal(mesh, 'Mouth', band(6, 24), 0.0006, (shape, [v, s]) => mouthPoint(shape, 2 * s - 1, v));
  // The tongue rises from the bottom edge; with the mouth closed it is a line of no area.
  const tongue = (shape, [v, s]) => {
    const u = 2 * s - 1;
    const height = (MOUTHS[shape] ?? MOUTHS.neutral).tongue * round(u);
    return mouthPoint(shape, 0.6 * u, 1 - height * v);
  };
  addDecal(mesh, 'Tongue', band(4, 16), 0.0012, tongue);
}

export function addFace(faceMesh) {
  const mesh = onNeck(faceMesh);
  for (const sx of [1, -1]) {
    addEye(mesh, sx);
    addBrow(mesh, sx);
    addBlush(mesh, sx);
  }
  addMouth(mesh);
}
