// Nimbi's body below the head: coat, neck, arms with mitten hands, legs with socks and shoes,
// and a little cloud tail. Each part is skinned so it bends round its joints.
import { blob, ellipsoid } from './shapes.mjs';
import { profile } from './profile.mjs';
import { TAIL } from './skeleton.mjs';
import { alongChain, rigid } from './skinning.mjs';
import { lerp, smooth } from './vec.mjs';

const TORSO_CHAIN = [{ bone: 'hips' }, { bone: 'spine', from: 0.58 }, { bone: 'chest', from: 0.69 }, { bone: 'neck', from: 0.86 }];

// Below the hips the coat's hem follows each leg part of the way, like a skirt, so that the
// legs do not poke through it when they swing.
function coatWeights(p) {
  const legShare = 0.6 * smooth(0.5, 0.41, p[1]) * smooth(0.01, 0.09, Math.abs(p[0]));
  const leg = p[0] > 0 ? 'leftUpperLeg' : 'rightUpperLeg';
  const body = alongChain(p[1], TORSO_CHAIN, 0.05).map(([bone, w]) => [bone, w * (1 - legShare)]);
  return [...body, [leg, legShare]];
}

function addTorso(mesh) {
  const coat = profile([
    [0, 0.168, 0.14],
    [0.35, 0.127, 0.108],
    [0.7, 0.133, 0.112],
    [1, 0.1, 0.085],
  ]);
  mesh.add('Coat', blob({ center: [0, 0.64, 0], half: 0.25, radius: coat, exponent: 2.6, lat: 40, lon: 48 }), coatWeights);
  mesh.add('Trim', blob({ center: [0, 0.415, 0], half: 0.022, radius: () => [0.166, 0.138], exponent: 4, lat: 12, lon: 48 }), coatWeights);
  mesh.add('Trim', blob({ center: [0, 0.865, 0], half: 0.026, radius: () => [0.09, 0.08], exponent: 3, lat: 12, lon: 32 }), (p) =>
    alongChain(p[1], TORSO_CHAIN, 0.02),
  );
  const neckChain = [{ bone: 'chest' }, { bone: 'neck', from: 0.86 }, { bone: 'head', from: 0.94 }];
  mesh.add('Skin', blob({ center: [0, 0.92, 0], half: 0.07, radius: () => [0.042, 0.04], exponent: 3, lat: 12, lon: 20 }), (p) =>
    alongChain(p[1], neckChain, 0.03),
  );
}

// One arm or leg per side: sx is +1 for the left side (+X), -1 for the right.
function addArm(mesh, side, sx) {
  const chain = [
    { bone: `${side}Shoulder` },
    { bone: `${side}UpperArm`, from: 0.11 },
    { bone: `${side}LowerArm`, from: 0.31 },
    { bone: `${side}Hand`, from: 0.49 },
  ];
  const weigh = (p) => alongChain(Math.abs(p[0]), chain, 0.035);
  // Profiles run outwards from the shoulder; blob's t runs along +X, so flip it on the right.
  const outward = (f) => (t) => f(sx > 0 ? t : 1 - t);
  const arm = profile([
    [0, 0.041, 0.039],
    [0.45, 0.036, 0.034],
    [1, 0.031, 0.03],
  ]);
  mesh.add('Skin', blob({ center: [sx * 0.285, 0.8, 0], axis: 'x', half: 0.215, radius: outward(arm), exponent: 3, lat: 36, lon: 20 }), weigh);
  const sleeve = profile([
    [0, 0.05, 0.05],
    [0.6, 0.058, 0.056],
    [1, 0.054, 0.052],
  ]);
  mesh.add('Coat', blob({ center: [sx * 0.14, 0.8, 0], axis: 'x', half: 0.09, radius: outward(sleeve), exponent: 3, lat: 20, lon: 24 }), weigh);
  mesh.add('Trim', blob({ center: [sx * 0.225, 0.8, 0], axis: 'x', half: 0.014, radius: () => [0.054, 0.052], exponent: 4, lat: 8, lon: 24 }), weigh);
  mesh.add('Skin', ellipsoid({ center: [sx * 0.548, 0.8, 0], radii: [0.056, 0.043, 0.05], lat: 16, lon: 20 }), rigid(`${side}Hand`));
  mesh.add('Skin', ellipsoid({ center: [sx * 0.522, 0.806, 0.043], radii: [0.022, 0.02, 0.027], lat: 10, lon: 12 }), rigid(`${side}Hand`));
}

function addLeg(mesh, side, sx) {
  const chain = [
    { bone: 'hips' },
    { bone: `${side}UpperLeg`, from: -0.45 },
    { bone: `${side}LowerLeg`, from: -0.25 },
    { bone: `${side}Foot`, from: -0.08 },
  ];
  const weigh = (p) => alongChain(-p[1], chain, 0.035);
  const x = sx * 0.075;
  const leg = profile([
    [0, 0.037, 0.037],
    [0.4, 0.043, 0.044],
    [0.8, 0.049, 0.05],
    [1, 0.05, 0.05],
  ]);
  mesh.add('Skin', blob({ center: [x, 0.27, 0], half: 0.2, radius: leg, exponent: 3, lat: 36, lon: 20 }), weigh);
  mesh.add('Trim', blob({ center: [x, 0.12, 0], half: 0.055, radius: () => [0.043, 0.044], exponent: 4, lat: 12, lon: 20 }), weigh);
  // A rounded shoe with a flat sole at the floor.
  const shoe = ellipsoid({
    center: [x, 0.05, 0.028],
    radii: [0.058, 0.056, 0.09],
    lat: 20,
    lon: 24,
    reshape: (p) => [p[0], Math.max(p[1], 0), p[2]],
  });
  mesh.add('Shoe', shoe, (p) => alongChain(-p[1], chain, 0.02));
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
  for (const [side, sx] of [['left', 1], ['right', -1]]) {
    addArm(mesh, side, sx);
    addLeg(mesh, side, sx);
  }
  addTail(mesh);
}
