// What keeps an untouched character alive, frame by frame on a clock the test drives: blinking,
// the breathing sway and the gaze that follows the pointer.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import * as THREE from 'three';
import { createIdleState, setCursor, updateBlink, updateIdle, updateLook } from '../../page/idle-life.js';

const FRAME_S = 1 / 60;

// The parts of a three-vrm model idle life touches: normalised bones and the expression manager.
function fakeVrm({ bones = ['spine', 'chest', 'head'], expressions = true } = {}) {
  const nodes = new Map(bones.map((name) => [name, { rotation: new THREE.Euler() }]));
  const weights = {};
  return {
    meta: { metaVersion: '1' },
    humanoid: { getNormalizedBoneNode: (name) => nodes.get(name) ?? null },
    expressionManager: expressions ? { setValue: (name, weight) => { weights[name] = weight; } } : undefined,
    rotation: (name) => nodes.get(name)?.rotation,
    // The page's per-frame reset to the rest pose.
    reset: () => nodes.forEach((node) => node.rotation.set(0, 0, 0)),
    weights,
  };
}

describe('blinking', () => {
  // The blink expression over `seconds` of 60 Hz frames: the times (s) at which the eyes start to
  // close and open again, and the strongest weight seen.
  function blinks(seconds, random) {
    const vrm = fakeVrm();
    const state = createIdleState();
    const closes = [];
    const opens = [];
    let shut = false;
    let strongest = 0;
    for (let i = 1; i * FRAME_S <= seconds; i++) {
      updateBlink(state, vrm, FRAME_S, random);
      const weight = vrm.weights.blink;
      assert.ok(weight >= 0 && weight <= 1, `weight ${weight}`);
      strongest = Math.max(strongest, weight);
      if (weight > 0 !== shut) (shut ? opens : closes).push(i * FRAME_S);
      shut = weight > 0;
    }
    return { closes, opens, strongest };
  }

  test('the first blink comes 2 s after the first frame, shuts the eyes and opens them 0.15 s later', () => {
    const { closes, opens, strongest } = blinks(3, () => 0);
    assert.equal(closes.length, 1);
    assert.ok(Math.abs(closes[0] - 2) <= 2 * FRAME_S, `closes at ${closes[0]} s`);
    assert.ok(Math.abs(opens[0] - closes[0] - 0.15) <= 1.5 * FRAME_S, `shut for ${opens[0] - closes[0]} s`);
    assert.ok(strongest > 0.98, `shut only to ${strongest}`);
  });

  // The pause runs from the end of one blink to the start of the next: 2.5 s plus up to 3.5 s.
  // Seen in whole frames, a frame that ends a blink and one that starts the next show open eyes too.
  for (const [random, pause] of [[0, 2.5], [0.5, 4.25], [0.9999, 6]]) {
    test(`with the random number at ${random} the eyes stay open ${pause} s between blinks`, () => {
      const { closes, opens } = blinks(30, () => random);
      assert.ok(closes.length >= 4, `${closes.length} blinks`);
      for (let k = 1; k < closes.length; k++) {
        const open = closes[k] - opens[k - 1];
        assert.ok(Math.abs(open - pause) <= 3 * FRAME_S, `open for ${open} s before blink ${k + 1}`);
      }
    });
  }

  test('a model without expressions is left alone', () => {
    const state = createIdleState();
    const before = JSON.stringify(state);
    for (let i = 0; i < 300; i++) updateBlink(state, fakeVrm({ expressions: false }), FRAME_S, () => 0);
    assert.equal(JSON.stringify(state), before);
  });
});

describe('the breathing sway', () => {
  // The bones' rotations on a fresh pose at every 60 Hz frame time in (0, seconds].
  function sway(seconds, bones, name, axis) {
    const vrm = fakeVrm({ bones });
    const out = [];
    for (let i = 1; i * FRAME_S <= seconds; i++) {
      vrm.reset();
      updateIdle(vrm, i * FRAME_S);
      out.push({ t: i * FRAME_S, v: vrm.rotation(name)[axis] });
    }
    return out;
  }

  // The times at which the value changes sign, and its largest size.
  function wave(samples) {
    const crossings = samples.filter((s, i) => i > 0 && Math.sign(s.v) !== Math.sign(samples[i - 1].v)).map((s) => s.t);
    return { crossings, peak: Math.max(...samples.map((s) => Math.abs(s.v))) };
  }

  const cases = [
    { name: 'the spine sways sideways', bones: ['spine', 'chest'], bone: 'spine', axis: 'z', peak: 0.02, period: 2 * Math.PI / 0.8 },
    { name: 'the chest breathes', bones: ['spine', 'chest'], bone: 'chest', axis: 'x', peak: 0.015, period: 2 * Math.PI / 2.2 },
    { name: 'without a chest the spine breathes', bones: ['spine'], bone: 'spine', axis: 'x', peak: 0.015, period: 2 * Math.PI / 2.2 },
  ];
  for (const { name, bones, bone, axis, peak, period } of cases) {
    test(`${name} by up to ${peak} rad, once every ${period.toFixed(2)} s`, () => {
      const found = wave(sway(30, bones, bone, axis));
      assert.ok(found.peak <= peak && found.peak > peak * 0.99, `peak ${found.peak}`);
      assert.ok(found.crossings.length >= 6, `${found.crossings.length} crossings`);
      for (let k = 1; k < found.crossings.length; k++) {
        const half = found.crossings[k] - found.crossings[k - 1];
        assert.ok(Math.abs(half - period / 2) <= FRAME_S, `half a period of ${half} s`);
      }
    });
  }

  test('adds to the pose and moves nothing else', () => {
    const vrm = fakeVrm({ bones: ['spine', 'chest', 'head'] });
    vrm.rotation('spine').set(0.1, 0.2, 0.3);
    updateIdle(vrm, 1.5);
    const expected = { spine: [0.1, 0.2, 0.3 + Math.sin(1.2) * 0.02], chest: [Math.sin(3.3) * 0.015, 0, 0], head: [0, 0, 0] };
    for (const [bone, xyz] of Object.entries(expected)) {
      const got = vrm.rotation(bone).toArray().slice(0, 3);
      assert.ok(got.every((v, i) => Math.abs(v - xyz[i]) < 1e-12), `${bone}: ${got} not ${xyz}`);
    }
  });

  test('a model without spine and chest is left alone', () => {
    const vrm = fakeVrm({ bones: ['head'] });
    updateIdle(vrm, 2);
    assert.deepEqual(vrm.rotation('head').toArray().slice(0, 3), [0, 0, 0]);
  });
});

describe('the gaze', () => {
  const W = 300;
  const H = 400;
  const HEIGHT = 1.5;
  const CENTER = new THREE.Vector3(0.1, 0.8, -0.2);

  // `frames` page frames with the pointer at (x, y) of a W × H window: where the eyes look and how
  // far the head has turned, frame by frame.
  function follow(x, y, frames, state = createIdleState()) {
    const vrm = fakeVrm();
    const model = { vrm, center: CENTER, height: HEIGHT };
    const target = new THREE.Object3D();
    setCursor(state, { x, y, w: W, h: H });
    const heads = [];
    for (let i = 0; i < frames; i++) {
      vrm.reset();
      updateLook(state, model, target);
      heads.push({ yaw: vrm.rotation('head').y, pitch: vrm.rotation('head').x });
    }
    return { target: target.position.clone(), heads, state };
  }

  // The eyes' target, in body heights from the model's centre: one body height in front, a little
  // above the centre, and up to three half-windows beyond the window's edges.
  const targets = [
    { at: 'the window centre', x: W / 2, y: H / 2, side: 0, up: 0.3 },
    { at: 'the right edge', x: W, y: H / 2, side: 0.6, up: 0.3 },
    { at: 'the top left corner', x: 0, y: 0, side: -0.6, up: 0.8 },
    { at: 'three half-windows right of the window', x: W * 2, y: H / 2, side: 1.8, up: 0.3 },
    { at: 'far right of the window', x: W * 10, y: H / 2, side: 1.8, up: 0.3 },
    { at: 'far below the window', x: W / 2, y: H * 10, side: 0, up: 0.3 - 1.5 },
  ];
  for (const { at, x, y, side, up } of targets) {
    test(`with the pointer at ${at} the eyes look at once to ${side} heights aside and ${up} up`, () => {
      const { target } = follow(x, y, 1);
      const expected = new THREE.Vector3(CENTER.x + side * HEIGHT, CENTER.y + up * HEIGHT, CENTER.z + HEIGHT);
      assert.ok(target.distanceTo(expected) < 1e-9, `${target.toArray()} not ${expected.toArray()}`);
    });
  }

  // The head follows per frame, 8 % of the way that is left: half-way in 9 frames.
  const turns = [
    { at: 'right of the window', x: W * 10, y: H / 2, yaw: 0.35, pitch: 0 },
    { at: 'left of the window', x: -W * 10, y: H / 2, yaw: -0.35, pitch: 0 },
    { at: 'above the window', x: W / 2, y: -H * 10, yaw: 0, pitch: -0.2 },
    { at: 'at the bottom right corner', x: W, y: H, yaw: 0.35, pitch: 0.2 },
  ];
  for (const { at, x, y, yaw, pitch } of turns) {
    test(`with the pointer ${at} the head eases to a turn of ${yaw} rad and a nod of ${pitch} rad, and no further`, () => {
      const { heads } = follow(x, y, 400);
      for (const key of ['yaw', 'pitch']) {
        const limit = { yaw, pitch }[key];
        const seen = heads.map((h) => h[key]);
        assert.ok(seen.every((v) => Math.abs(v) <= Math.abs(limit) + 1e-12), `${key} beyond ${limit}`);
        if (limit === 0) continue;
        assert.ok(Math.abs(seen[7]) < Math.abs(limit) / 2 && Math.abs(seen[8]) >= Math.abs(limit) / 2, `${key} half-way: ${seen.slice(6, 10)}`);
        assert.ok(Math.abs(seen.at(-1) - limit) < 1e-9, `${key} ends at ${seen.at(-1)}`);
      }
    });
  }

  test('when the pointer comes back to the window centre the head eases back to rest', () => {
    const turned = follow(W, 0, 400);
    const { heads } = follow(W / 2, H / 2, 400, turned.state);
    assert.ok(heads[0].yaw > 0.3 && heads[0].pitch < -0.18, JSON.stringify(heads[0]));
    assert.ok(Math.abs(heads.at(-1).yaw) < 1e-9 && Math.abs(heads.at(-1).pitch) < 1e-9, JSON.stringify(heads.at(-1)));
  });
});
