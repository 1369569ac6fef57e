// Nimbi's body below the head: coat, neck, arms with small hands, legs with socks and shoes,
// and a little cloud tail. Each part is skinned so it bends round its joints.
import { blob, ellipsoid, tube } from './shapes.mjs';
import { profile } from './profile.mjs';
import { boneAt, FINGERS, TAIL } from './skeleton.mjs';
import { alongChain, alongPath, rigid } from './skinning.mjs';
import { lerp, mirrorX, normalize, smooth, sub } from './vec.mjs';

// Bones up the middle of the body, each taking over at its own height.
const upwards = (first, ...rest) => [{ bone: first }, ...rest.map((bone) => ({ bone, from: boneAt(bone)[1] }))];
const TORSO_CHAIN = upwards('hips', 'spine', 'chest', 'neck');
const HIPS_Y = boneAt('hips')[1];
const NECK_Y = boneAt('neck')[1];
const HEAD_Y = boneAt('head')[1];
// The coat runs from below the hips to the collar, just above the shoulders.
const HEM_Y = HIPS_Y - 0.11;
const COLLAR_Y = boneAt('leftUpperArm')[1] + 0.05;

// Below the hips the coat's hem follows each leg part of the way, like a skirt, so that the
// legs do not poke through it when they swing.
function coatWeights(p) {
  const legShare = 0.6 * smooth(HIPS_Y, HIPS_Y - 0.12, p[1]) * smooth(0.01, 0.09, Math.abs(p[0]));
  const leg = p[0] > 0 ? 'leftUpperLeg' : 'rightUpperLeg';
  const body = alongChain(p[1], TORSO_CHAIN, 0.05).map(([bone, w]) => [bone, w * (1 - legShare)]);
  return [...body, [leg, legShare]];
}

const SHOULDER_X = Math.abs(boneAt('leftUpperArm')[0]);
const SHOULDER_Y = boneAt('leftUpperArm')[1];

// An A-line coat with a yoke across to the shoulders, where the arms sit in round puff sleeves.
function addTorso(mesh) {
  const coat = profile([
    [0, 0.2, 0.158],
    [0.32, 0.148, 0.12],
    [0.72, 0.158, 0.122],
    [0.9, 0.15, 0.112],
    [1, 0.1, 0.088],
  ]);
  const [bottom, top] = [HEM_Y - 0.025, COLLAR_Y + 0.025];
  mesh.add('Coat', blob({ center: [0, (bottom + top) / 2, 0], half: (top - bottom) / 2, radius: coat, exponent: 2.6, lat: 40, lon: 48 }), coatWeights);
  mesh.add('Trim', blob({ center: [0, HEM_Y, 0], half: 0.022, radius: () => [0.198, 0.157], exponent: 4, lat: 12, lon: 48 }), coatWeights);
  const yoke = profile([
    [0, 0.052, 0.07],
    [0.5, 0.062, 0.095],
    [1, 0.052, 0.07],
  ]);
  const shoulderChain = (p) => {
    const side = p[0] > 0 ? 'left' : 'right';
    return alongChain(Math.abs(p[0]), [{ bone: 'chest' }, { bone: `${side}Shoulder`, from: 0.12 }], 0.05);
  };
  const reach = SHOULDER_X - 0.03;
  mesh.add('Coat', blob({ center: [0, SHOULDER_Y - 0.01, 0], axis: 'x', half: reach, radius: yoke, exponent: 2.4, lat: 40, lon: 28 }), shoulderChain);
  const neckChain = upwards('chest', 'neck', 'head');
  const neckMid = (NECK_Y + HEAD_Y) / 2 + 0.02;
  mesh.add('Skin', blob({ center: [0, neckMid, 0], half: (HEAD_Y - NECK_Y) / 2 + 0.03, radius: () => [0.042, 0.04], exponent: 3, lat: 12, lon: 20 }), (p) =>
    alongChain(p[1], neckChain, 0.03),
  );
  addCloudCollar(mesh);
}

// A ring of white cloud puffs round the neck, over where the coat meets the yoke.
function addCloudCollar(mesh) {
  const count = 12;
  for (let i = 0; i < count; i++) {
    const a = (2 * Math.PI * (i + 0.5)) / count;
    const front = Math.cos(a);
    const r = 0.038 + 0.008 * front;
    const center = [0.1 * Math.sin(a), COLLAR_Y - 0.004 - 0.008 * front, 0.082 * front];
    mesh.add('Trim', ellipsoid({ center, radii: [r, r * 0.8, r], lat: 10, lon: 14 }), (p) => alongChain(p[1], TORSO_CHAIN, 0.02));
  }
}

// A little white cloud on the chest: Nimbi's emblem.
const EMBLEM = [
  [[-0.032, 0.655], [0.028, 0.026]],
  [[0, 0.672], [0.036, 0.034]],
  [[0.033, 0.657], [0.026, 0.024]],
  [[0, 0.645], [0.056, 0.02]],
];

function addEmblem(mesh) {
  const dy = boneAt('chest')[1] - 0.69;
  for (const [[x, y], [rx, ry]] of EMBLEM) {
    mesh.add('Trim', ellipsoid({ center: [x, y + dy, 0.108], radii: [rx, ry, 0.018], lat: 12, lon: 20 }), coatWeights);
  }
}

// One arm per side: sx is +1 for the left side (+X), -1 for the right.
function addArm(mesh, side, sx) {
  const [shoulder, upper, lower, hand] = ['Shoulder', 'UpperArm', 'LowerArm', 'Hand'].map((b) => `${side}${b}`);
  const x = (bone) => Math.abs(boneAt(bone)[0]);
  const y = boneAt(upper)[1];
  // Wide blends at the elbow keep its outer side round when it bends.
  const chain = [{ bone: shoulder }, ...[[upper, 0.04], [lower, 0.065], [hand, 0.03]].map(([bone, blend]) => ({ bone, from: x(bone), blend }))];
  const weigh = (p) => alongChain(Math.abs(p[0]), chain);
  // Profiles run outwards from the shoulder; blob's t runs along +X, so flip it on the right.
  const outward = (f) => (t) => f(sx > 0 ? t : 1 - t);
  const along = (from, to, options) => ({ center: [(sx * (from + to)) / 2, y, 0], axis: 'x', half: (to - from) / 2, ...options });
  const arm = profile([
    [0, 0.046, 0.044],
    [0.55, 0.041, 0.039],
    [1, 0.036, 0.035],
  ]);
  mesh.add('Skin', blob(along(x(upper) - 0.02, x(hand) + 0.012, { radius: outward(arm), exponent: 3, lat: 36, lon: 20 })), weigh);
  // A round puff sleeve: its ball sits on the shoulder joint, so it looks the same however the arm turns.
  mesh.add('Coat', ellipsoid({ center: [sx * x(upper), y, 0], radii: [0.07, 0.066, 0.07], lat: 18, lon: 24 }), rigid(upper));
  const sleeve = profile([
    [0, 0.062, 0.062],
    [0.7, 0.055, 0.054],
    [1, 0.052, 0.051],
  ]);
  const cuff = x(upper) + 0.45 * (x(lower) - x(upper));
  mesh.add('Coat', blob(along(x(upper), cuff, { radius: outward(sleeve), exponent: 3, lat: 20, lon: 24 })), weigh);
  mesh.add('Trim', blob(along(cuff - 0.022, cuff + 0.002, { radius: () => [0.054, 0.053], exponent: 4, lat: 8, lon: 24 })), weigh);
  addHand(mesh, side, sx);
}

// A small palm with a thumb and four short, round fingers, each riding its own finger bones.
function addHand(mesh, side, sx) {
  const hand = `${side}Hand`;
  const [wrist, y] = [Math.abs(boneAt(hand)[0]), boneAt(hand)[1]];
  const palm = profile([
    [0, 0.021, 0.031],
    [0.55, 0.023, 0.038],
    [1, 0.018, 0.036],
  ]);
  const [from, to] = [wrist - 0.008, wrist + 0.058];
  const flip = (f) => (t) => f(sx > 0 ? t : 1 - t);
  mesh.add('Skin', blob({ center: [(sx * (from + to)) / 2, y, 0], axis: 'x', half: (to - from) / 2, radius: flip(palm), exponent: 2.6, lat: 16, lon: 20 }), rigid(hand));
  for (const { name, bones, joints } of FINGERS) {
    const place = (p) => (sx > 0 ? p : mirrorX(p));
    const points = joints.map(place);
    // The tube starts a little inside the palm so the knuckle joins it smoothly.
    const inward = sub(points[0], normalize(sub(points[1], points[0])).map((c) => c * 0.01));
    const path = [inward, ...points];
    const thick = name === 'Thumb' ? 0.012 : name === 'Little' ? 0.0088 : 0.0102;
    const radius = (s) => thick * Math.pow(Math.sin(Math.PI * s), 0.2) + 0.0004;
    const chain = [{ bone: hand }, ...bones.map((b, i) => ({ bone: `${side}${name}${b}`, from: i + 1 }))];
    mesh.add('Skin', tube({ points: path, radius, lat: 16, lon: 10 }), (p) => alongChain(alongPath(path, p), chain, 0.25));
  }
}

// One leg per side, placed where the skeleton puts its bones.
function addLeg(mesh, side) {
  const [upper, lower, foot] = ['UpperLeg', 'LowerLeg', 'Foot'].map((b) => `${side}${b}`);
  const chain = [{ bone: 'hips' }, ...[[upper, 0.04], [lower, 0.07], [foot, 0.03]].map(([bone, blend]) => ({ bone, from: -boneAt(bone)[1], blend }))];
  const weigh = (p) => alongChain(-p[1], chain);
  const x = boneAt(upper)[0];
  const ankle = boneAt(foot)[1];
  const top = boneAt(upper)[1] + 0.02;
  const leg = profile([
    [0, 0.046, 0.047],
    [0.3, 0.054, 0.056],
    [0.5, 0.049, 0.05],
    [0.75, 0.06, 0.062],
    [1, 0.064, 0.064],
  ]);
  const bottom = ankle - 0.01;
  mesh.add('Skin', blob({ center: [x, (top + bottom) / 2, 0], half: (top - bottom) / 2, radius: leg, exponent: 3, lat: 36, lon: 20 }), weigh);
  mesh.add('Trim', blob({ center: [x, ankle + 0.04, 0], half: 0.055, radius: () => [0.048, 0.049], exponent: 4, lat: 12, lon: 20 }), weigh);
  // A round-toed shoe, longer in front than behind, on a white sole that sits on the floor.
  const length = 0.092;
  const outline = profile([
    [0, 0.046, 0.044],
    [0.35, 0.057, 0.056],
    [0.78, 0.06, 0.046],
    [1, 0.052, 0.034],
  ]);
  const SOLE = 0.014;
  const shoe = blob({
    center: [x, ankle - 0.026, 0.03],
    axis: 'z',
    half: length,
    radius: outline,
    exponent: 2.4,
    lat: 28,
    lon: 24,
    reshape: (p) => [p[0], Math.max(p[1], SOLE), p[2]],
  });
  mesh.add('Shoe', shoe, weigh);
  const sole = blob({
    center: [x, SOLE / 2, 0.03],
    axis: 'z',
    half: length + 0.004,
    radius: (t) => [outline(t)[0] + 0.004, SOLE / 2],
    exponent: 3,
    lat: 24,
    lon: 20,
  });
  mesh.add('Trim', sole, weigh);
}

// Three puffs of cloud, each riding one bone of the springy tail.
function addTail(mesh) {
  [0.06, 0.066, 0.054].forEach((r, i) => {
    const [a, b] = [TAIL[i], TAIL[i + 1]];
    const center = a.map((v, k) => lerp(v, b[k], 0.6));
    mesh.add('Trim', ellipsoid({ center, radii: [r, r * 0.92, r], lat: 14, lon: 18 }), rigid(`tail${i + 1}`));
  });
}

export function addBody(mesh) {
  addTorso(mesh);
  addEmblem(mesh);
  for (const [side, sx] of [['left', 1], ['right', -1]]) {
    addArm(mesh, side, sx);
    addLeg(mesh, side);
  }
  addTail(mesh);
}
