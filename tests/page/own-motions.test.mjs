// A model's own motions: the menu entries made from list_motions, loading them, and playing the
// generated wave on Nimbi (VRM 1.0 and its 0.x copy) over the rest pose.
import assert from 'node:assert/strict';
import { before, describe, test } from 'node:test';
import * as THREE from 'three';
import { GLTFLoader } from 'three/examples/jsm/loaders/GLTFLoader.js';
import { VRMLoaderPlugin } from '@pixiv/three-vrm';
import { VRMAnimationLoaderPlugin } from '@pixiv/three-vrm-animation';
import { toGlb } from '../../tools/model-gen/glb.mjs';
import { buildNimbi } from '../../tools/model-gen/nimbi.mjs';
import { toVrm0 } from '../../tools/model-gen/vrm0.mjs';
import { buildWaveVrma, WAVE_SECONDS } from '../../tools/model-gen/vrma.mjs';
import { createIdleMotion } from '../../page/idle-motion.js';
import { measureModel, prepareModel } from '../../page/model-loader.js';
import {
  clipFromVrma, createOwnMotion, cutToBytes, loadOwnMotions, ownActions, ownMotionEntries, OWN_GROUP,
} from '../../page/own-motions.js';

function parse({ json, bin }) {
  const bytes = toGlb(json, bin);
  const loader = new GLTFLoader();
  loader.register((parser) => new VRMLoaderPlugin(parser));
  loader.register((parser) => new VRMAnimationLoaderPlugin(parser));
  const buffer = bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength);
  return new Promise((resolve, reject) => loader.parse(buffer, '', resolve, reject));
}

// The wave with one rotation number of its last track made NaN, as a damaged file may hold.
function waveWithNaN() {
  const { json, bin } = buildWaveVrma();
  const view = json.bufferViews[json.accessors.at(-1).bufferView];
  new DataView(bin.buffer, bin.byteOffset).setFloat32((view.byteOffset ?? 0) + 4 * 5, NaN, true);
  return { json, bin };
}

async function nimbi(doc) {
  const gltf = await parse(doc);
  prepareModel(gltf, gltf.userData.vrm);
  return gltf.userData.vrm;
}

describe('menu entries from list_motions', () => {
  const long = 'L'.repeat(100);
  const korean = '춤'.repeat(30); // 3 bytes each
  const CASES = [
    ['the idle motion is left out', { idle: '/m/idle.vrma', Wave: '/m/Wave.vrma' }, [['vrma:Wave', 'Wave', '/m/Wave.vrma']]],
    ['in name order', { b: '/m/b.vrma', a: '/m/a.vrma' }, [['vrma:a', 'a', '/m/a.vrma'], ['vrma:b', 'b', '/m/b.vrma']]],
    ['long names cut to what the host keeps', { [long]: '/m/long.vrma' }, [['vrma:' + 'L'.repeat(75), 'L'.repeat(80), '/m/long.vrma']]],
    ['never inside a character', { [korean]: '/m/k.vrma' }, [['vrma:' + '춤'.repeat(25), '춤'.repeat(26), '/m/k.vrma']]],
    ['a name whose cut key is taken is left out', { [long]: '/m/1.vrma', [long + 'x']: '/m/2.vrma' }, [['vrma:' + 'L'.repeat(75), 'L'.repeat(80), '/m/1.vrma']]],
    ['no motions at all', {}, []],
    ['a broken answer', null, []],
    ['an entry without a path', { Wave: 3 }, []],
  ];
  for (const [name, motions, expected] of CASES) {
    test(name, () => {
      const entries = ownMotionEntries(motions);
      assert.deepEqual(entries.map((e) => [e.key, e.label, e.path]), expected);
      for (const e of entries) {
        assert.equal(e.group, OWN_GROUP);
        assert.ok(Buffer.byteLength(e.key) <= 80 && Buffer.byteLength(e.label) <= 80);
      }
    });
  }

  test('cutting keeps whole characters', () => {
    assert.equal(cutToBytes('가나다', 7), '가나');
    assert.equal(cutToBytes('abc', 3), 'abc');
    assert.equal(cutToBytes('a😀', 4), 'a');
  });
});

describe('loading the motions', () => {
  test('a file that fails or moves nothing of the model is left out with one console line each', async () => {
    const entries = ownMotionEntries({ Bad: '/m/Bad.vrma', Empty: '/m/Empty.vrma', Wave: '/m/Wave.vrma' });
    const clips = { '/m/Wave.vrma': { tracks: [{}], duration: 2 }, '/m/Empty.vrma': { tracks: [], duration: 1 } };
    const warnings = [];
    const loaded = await loadOwnMotions(entries, async (path) => {
      if (!clips[path]) throw new Error('VRMA 애니메이션이 없습니다');
      return clips[path];
    }, (line) => warnings.push(line));
    assert.deepEqual(loaded.map((m) => m.key), ['vrma:Wave']);
    assert.equal(warnings.length, 2);
    assert.ok(warnings.some((w) => w.includes('/m/Bad.vrma')) && warnings.some((w) => w.includes('/m/Empty.vrma')));
  });

  test('a motion with a number that is not finite is refused as an action and left out as the idle motion', async () => {
    const vrm = await nimbi(buildNimbi());
    const broken = await parse(waveWithNaN());
    assert.throws(() => clipFromVrma(broken, vrm), /수가 아닌 값/);
    assert.equal(createIdleMotion(vrm, broken.userData.vrmAnimations[0]), null);
    assert.ok(createIdleMotion(vrm, (await parse(buildWaveVrma())).userData.vrmAnimations[0]));
  });

  test('a glTF without a VRM animation makes no clip', async () => {
    const vrm = await nimbi(buildNimbi());
    const plain = await parse(buildNimbi());
    assert.throws(() => clipFromVrma(plain, vrm));
  });
});

describe('the generated wave on Nimbi', () => {
  let v1;
  let v0;
  let wave;
  before(async () => {
    const doc = buildNimbi();
    v1 = await nimbi(doc);
    v0 = await nimbi(toVrm0(doc));
    wave = await parse(buildWaveVrma());
  });

  test('loads with three-vrm-animation and makes a two-second clip of the right arm', () => {
    const clip = clipFromVrma(wave, v1);
    assert.ok(Math.abs(clip.duration - WAVE_SECONDS) < 1e-6);
    const driven = clip.tracks.map((t) => t.name.split('.')[0]).sort();
    const names = ['rightLowerArm', 'rightUpperArm'].map((b) => v1.humanoid.getNormalizedBoneNode(b).name).sort();
    assert.deepEqual(driven, names);
  });

  // Plays the wave once as the page does, one frame at `t`: the pose layers below it first.
  function frame(record, motion, t) {
    record.resetPose();
    record.ctx.rot('head', 0, 0.3, 0); // the gaze, which the wave leaves alone
    motion.apply(t);
    record.vrm.update(0);
    record.vrm.scene.updateMatrixWorld(true);
    const at = (bone) => record.vrm.humanoid.getRawBoneNode(bone).getWorldPosition(new THREE.Vector3());
    return { hand: at('rightHand'), shoulder: at('rightUpperArm'), head: at('leftEye') };
  }

  test('raises the right hand above the shoulder, then gives the rest pose back, the same on 1.0 and 0.x', () => {
    const records = [v1, v0].map((vrm) => measureModel(vrm, null));
    const motions = records.map((r) => createOwnMotion(r.vrm, clipFromVrma(wave, r.vrm)));
    const frames = (t) => records.map((r, i) => frame(r, motions[i], t));
    const [restA, restB] = frames(0);
    const [upA, upB] = frames(1);
    const [endA, endB] = frames(WAVE_SECONDS);
    assert.ok(upA.hand.y > upA.shoulder.y + 0.1, `hand at ${upA.hand.y}, shoulder at ${upA.shoulder.y}`);
    assert.ok(restA.hand.y < restA.shoulder.y - 0.1, `hand at ${restA.hand.y} at the start`);
    assert.ok(endA.hand.distanceTo(restA.hand) < 1e-3, 'the end is the rest pose');
    for (const [a, b] of [[restA, restB], [upA, upB], [endA, endB]]) {
      assert.ok(a.hand.distanceTo(b.hand) < 1e-3, `0.x hand ${b.hand.toArray()} against ${a.hand.toArray()}`);
    }
    // The head keeps the lower layer's turn throughout.
    assert.ok(upA.head.distanceTo(restA.head) < 1e-3);
  });

  test('becomes an action of the catalogue that lasts as long as the clip', () => {
    const record = measureModel(v1, null, [{ key: 'vrma:Wave', label: 'Wave', group: OWN_GROUP, clip: clipFromVrma(wave, v1) }]);
    const { catalogue, menu } = ownActions(record.ownMotions);
    assert.deepEqual(menu, [{ key: 'vrma:Wave', label: 'Wave', group: '내 동작' }]);
    assert.equal(catalogue['vrma:Wave'].label, 'Wave');
    assert.ok(Math.abs(catalogue['vrma:Wave'].duration - WAVE_SECONDS) < 1e-6);
  });
});
