// The built-in character: generated fresh into a temporary folder and read back with three-vrm,
// the way the page reads it.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import * as THREE from 'three';
import { loadVrm, modelFolder, skinnedMeshes } from './generated-model.mjs';

const BONES = [
  'hips', 'spine', 'chest', 'neck', 'head',
  ...['Shoulder', 'UpperArm', 'LowerArm', 'Hand', 'UpperLeg', 'LowerLeg', 'Foot', 'Eye'].flatMap((b) => [`left${b}`, `right${b}`]),
];
const EXPRESSIONS = ['happy', 'angry', 'sad', 'relaxed', 'surprised', 'aa', 'ih', 'ou', 'ee', 'oh', 'blink', 'blinkLeft', 'blinkRight'];

const folder = modelFolder();
after(() => folder.remove());
const generate = (name) => folder.generate(name);

// World positions of every vertex of the meshes, with morphs and skinning applied.
function vertexPositions(vrm, meshes) {
  vrm.scene.updateMatrixWorld(true);
  return meshes.map((mesh) => {
    const v = new THREE.Vector3();
    const out = [];
    for (let i = 0; i < mesh.geometry.attributes.position.count; i++) out.push(mesh.getVertexPosition(i, v).clone().applyMatrix4(mesh.matrixWorld));
    return out;
  });
}

function resetPose(vrm) {
  vrm.humanoid.resetNormalizedPose();
  for (const e of vrm.expressionManager.expressions) e.weight = 0;
  vrm.update(0);
}

let bytes;
let vrm;
before(async () => {
  bytes = generate('nimbi.vrm');
  vrm = await loadVrm(bytes);
});

describe('nimbi.vrm file', () => {
  test('two runs of the generator give the same bytes', () => {
    assert.ok(bytes.equals(generate('again.vrm')));
  });

  test('is a binary glTF 2.0 file under 3 MB', () => {
    assert.equal(bytes.toString('latin1', 0, 4), 'glTF');
    assert.equal(bytes.readUInt32LE(4), 2);
    assert.equal(bytes.readUInt32LE(8), bytes.length);
    assert.ok(bytes.length < 3 * 1024 * 1024, `${bytes.length} bytes`);
  });
});

describe('Nimbi read by three-vrm', () => {
  test('is a VRM 1.0 avatar that anyone may use, change and pass on', () => {
    const { meta } = vrm;
    assert.equal(meta.metaVersion, '1');
    assert.equal(meta.name, 'Nimbi');
    assert.ok(meta.authors.length > 0);
    assert.ok(meta.version);
    assert.equal(meta.licenseUrl, 'https://vrm.dev/licenses/1.0/');
    assert.equal(meta.avatarPermission, 'everyone');
    assert.equal(meta.commercialUsage, 'corporation');
    assert.equal(meta.allowRedistribution, true);
    assert.equal(meta.modification, 'allowModificationRedistribution');
    assert.equal(meta.creditNotation, 'unnecessary');
    for (const use of ['Violent', 'Sexual']) assert.equal(meta[`allowExcessively${use}Usage`], true, use);
    assert.equal(meta.allowPoliticalOrReligiousUsage, true);
    assert.equal(meta.allowAntisocialOrHateUsage, true);
    assert.equal(meta.otherLicenseUrl, 'https://creativecommons.org/publicdomain/zero/1.0/');
  });

  test('has every bone the page moves', () => {
    const missing = BONES.filter((b) => !vrm.humanoid.getRawBoneNode(b) || !vrm.humanoid.getNormalizedBoneNode(b));
    assert.deepEqual(missing, []);
  });

  test('stands about 1.6 m tall on the floor, looking towards +Z', () => {
    resetPose(vrm);
    const box = new THREE.Box3().setFromObject(vrm.scene);
    const height = box.max.y - box.min.y;
    assert.ok(height > 1.5 && height < 1.7, `height ${height}`);
    assert.ok(Math.abs(box.min.y) < 0.01, `feet at ${box.min.y}`);
    const face = vrm.humanoid.getRawBoneNode('leftEye').getWorldPosition(new THREE.Vector3());
    assert.ok(face.z > 0.1, `eyes at z ${face.z}`);
  });

  test('every skin weight set sums to one', () => {
    for (const mesh of skinnedMeshes(vrm)) {
      const w = mesh.geometry.attributes.skinWeight;
      for (let i = 0; i < w.count; i++) {
        const sum = w.getX(i) + w.getY(i) + w.getZ(i) + w.getW(i);
        assert.ok(Math.abs(sum - 1) < 1e-3, `${mesh.name} vertex ${i}: ${sum}`);
      }
    }
  });

  test('bending an elbow moves the hand and leaves the shoulder', () => {
    resetPose(vrm);
    const meshes = skinnedMeshes(vrm);
    const worldX = (bone) => vrm.humanoid.getRawBoneNode(bone).getWorldPosition(new THREE.Vector3()).x;
    const [wrist, shoulder] = [worldX('leftHand'), worldX('leftUpperArm')];
    const rest = vertexPositions(vrm, meshes).flat();
    vrm.humanoid.getNormalizedBoneNode('leftLowerArm').rotation.z = 1.2;
    vrm.update(0);
    const bent = vertexPositions(vrm, meshes).flat();
    const moved = rest.map((p, i) => p.distanceTo(bent[i]));
    const handMoved = Math.min(...moved.filter((_, i) => rest[i].x > wrist));
    const shoulderMoved = Math.max(...moved.filter((_, i) => rest[i].x < shoulder));
    assert.ok(handMoved > 0.1, `hand moved at least ${handMoved}`);
    assert.ok(shoulderMoved < 1e-6, `shoulder moved up to ${shoulderMoved}`);
  });

  const FINGERS = [
    ['Thumb', ['Metacarpal', 'Proximal', 'Distal']],
    ...['Index', 'Middle', 'Ring', 'Little'].map((f) => [f, ['Proximal', 'Intermediate', 'Distal']]),
  ];

  test('each hand has a thumb and four fingers, three bones each', () => {
    const names = ['left', 'right'].flatMap((side) => FINGERS.flatMap(([f, parts]) => parts.map((p) => `${side}${f}${p}`)));
    assert.deepEqual(names.filter((b) => !vrm.humanoid.getRawBoneNode(b)), []);
  });

  test('curling a finger moves that finger alone', () => {
    resetPose(vrm);
    const meshes = skinnedMeshes(vrm);
    const rest = vertexPositions(vrm, meshes).flat();
    vrm.humanoid.getNormalizedBoneNode('leftIndexProximal').rotation.z = -1;
    vrm.update(0);
    const bent = vertexPositions(vrm, meshes).flat();
    const bone = (b) => vrm.humanoid.getRawBoneNode(b).getWorldPosition(new THREE.Vector3());
    const [knuckle, thumb, middle] = [bone('leftIndexProximal'), bone('leftThumbDistal'), bone('leftMiddleDistal')];
    const moved = rest.filter((p, i) => p.distanceTo(bent[i]) > 1e-4);
    vrm.humanoid.getNormalizedBoneNode('leftIndexProximal').rotation.z = 0;
    assert.ok(moved.length > 20, `${moved.length} vertices moved`);
    // Everything that moved lies beyond the knuckle and nearer the index finger than the others.
    for (const p of moved) {
      assert.ok(p.x > knuckle.x - 0.012, `moved at x ${p.x}, knuckle at ${knuckle.x}`);
      assert.ok(p.distanceTo(thumb) > 0.01 && p.distanceTo(middle) > 0.005, `a vertex near another finger moved: ${p.toArray()}`);
    }
  });

  test('has spring bones on the head and on the hips (the tuft and the tail)', () => {
    const ancestors = (node) => {
      const out = [];
      for (let n = node.parent; n; n = n.parent) out.push(n);
      return out;
    };
    const chains = [...vrm.springBoneManager.joints].map((joint) => ancestors(joint.bone));
    const [head, spine, hips] = ['head', 'spine', 'hips'].map((b) => vrm.humanoid.getRawBoneNode(b));
    assert.ok(chains.some((up) => up.includes(head)), 'nothing swings on the head');
    assert.ok(chains.some((up) => up.includes(hips) && !up.includes(spine)), 'nothing swings on the hips');
  });
});

describe('Nimbi face', () => {
  const face = () => skinnedMeshes(vrm).filter((m) => m.geometry.morphAttributes.position?.length);

  // The face vertices that a change moves: where they end up and how far they went.
  function faceChange(set) {
    resetPose(vrm);
    const meshes = face();
    const rest = vertexPositions(vrm, meshes).flat();
    set();
    vrm.update(0);
    const now = vertexPositions(vrm, meshes).flat();
    const moved = now.filter((p, i) => p.distanceTo(rest[i]) > 1e-4);
    const shifts = now.map((p, i) => p.clone().sub(rest[i])).filter((d) => d.length() > 1e-4);
    const mean = shifts.reduce((sum, d) => sum.add(d), new THREE.Vector3()).divideScalar(Math.max(shifts.length, 1));
    return { moved, mean, largest: Math.max(0, ...shifts.map((d) => d.length())) };
  }

  test('has morph targets', () => {
    assert.ok(face().length > 0);
  });

  for (const name of EXPRESSIONS) {
    test(`expression ${name} shows on the face`, () => {
      assert.ok(vrm.expressionManager.getExpression(name), 'missing');
      const { largest } = faceChange(() => vrm.expressionManager.setValue(name, 1));
      assert.ok(largest > 0.003, `moves the face by ${largest} m`);
    });
  }

  test('blinkLeft and blinkRight each close one eye: left is +X', () => {
    const left = faceChange(() => vrm.expressionManager.setValue('blinkLeft', 1)).moved;
    const right = faceChange(() => vrm.expressionManager.setValue('blinkRight', 1)).moved;
    assert.ok(left.length > 0 && left.every((p) => p.x > 0));
    assert.ok(right.length > 0 && right.every((p) => p.x < 0));
  });

  // Target positions relative to the eyes and the direction the irises must move.
  const GAZES = [
    ['to the left', [1, 0, 1], 'x', 1],
    ['to the right', [-1, 0, 1], 'x', -1],
    ['upwards', [0, 1, 1], 'y', 1],
    ['downwards', [0, -1, 1], 'y', -1],
  ];
  for (const [where, offset, axis, sign] of GAZES) {
    test(`the eyes follow a look target ${where}`, () => {
      assert.ok(vrm.lookAt, 'no look-at');
      const target = new THREE.Object3D();
      const { mean } = faceChange(() => {
        const eyes = vrm.humanoid.getRawBoneNode('head').getWorldPosition(new THREE.Vector3()).add(vrm.lookAt.offsetFromHeadBone);
        target.position.copy(eyes).add(new THREE.Vector3(...offset));
        target.updateMatrixWorld();
        vrm.lookAt.target = target;
      });
      vrm.lookAt.target = undefined;
      assert.ok(mean[axis] * sign > 0.002, `irises moved ${mean[axis]} along ${axis}`);
    });
  }
});
