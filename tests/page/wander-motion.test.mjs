import { test } from 'node:test';
import assert from 'node:assert/strict';
import { createWanderMotion, handleWanderEvent } from '../../page/wander-motion.js';
import { createRecordingPose, frame } from './recording-pose.mjs';

const FRAME_S = 1 / 60;

function run(walk, pose, seconds) {
  const frames = [];
  for (let i = 0; i < Math.round(seconds / FRAME_S); i++) {
    frames.push({ f: frame(walk, pose, FRAME_S), busy: walk.busy });
  }
  return frames;
}

test('wander payloads set walking, facing and hop', async (t) => {
  const cases = [
    { name: 'fresh', events: [], walking: false, dir: 1, hop: null },
    { name: 'walk right', events: [{ walking: true, dir: 1, hop: null }], walking: true, dir: 1, hop: null },
    { name: 'any negative dir faces left', events: [{ walking: true, dir: -3 }], walking: true, dir: -1, hop: null },
    { name: 'any positive dir faces right', events: [{ dir: -1 }, { dir: 0.25 }], walking: false, dir: 1, hop: null },
    { name: 'dir 0 keeps facing', events: [{ dir: -1 }, { dir: 1 }, { dir: 0 }], walking: false, dir: 1, hop: null },
    { name: 'missing dir keeps facing', events: [{ dir: -1 }, { walking: true }], walking: true, dir: -1, hop: null },
    { name: 'dir that is no number keeps facing', events: [{ dir: -1 }, { dir: '1' }, { dir: NaN }], walking: false, dir: -1, hop: null },
    { name: 'walking taken as a boolean', events: [{ walking: 1 }], walking: true, dir: 1, hop: null },
    { name: 'walking ends', events: [{ walking: true }, { walking: false }], walking: false, dir: 1, hop: null },
    { name: 'hop up', events: [{ hop: 'up' }], walking: false, dir: 1, hop: 'up' },
    { name: 'hop down', events: [{ walking: true, hop: 'down' }], walking: true, dir: 1, hop: 'down' },
    { name: 'unknown hop is no hop', events: [{ hop: 'sideways' }], walking: false, dir: 1, hop: null },
    { name: 'hop ends', events: [{ hop: 'up' }, { hop: null }], walking: false, dir: 1, hop: null },
    { name: 'empty payload stops all', events: [{ walking: true, dir: -1, hop: 'up' }, null], walking: false, dir: -1, hop: null },
  ];
  for (const c of cases) {
    await t.test(c.name, () => {
      const walk = createWanderMotion();
      for (const e of c.events) walk.set(e);
      const s = walk.state;
      assert.deepEqual({ walking: s.walking, dir: s.dir, hop: s.hop }, { walking: c.walking, dir: c.dir, hop: c.hop });
      assert.equal(walk.busy, c.walking || c.hop !== null);
    });
  }
});

test('the wander event cuts short what the character does only when it walks or hops', async (t) => {
  const cases = [
    { payload: { walking: true, dir: 1, hop: null }, cuts: true },
    { payload: { walking: false, dir: -1, hop: 'up' }, cuts: true },
    { payload: { walking: false, dir: 1, hop: 'down' }, cuts: true },
    { payload: { walking: false, dir: 1, hop: null }, cuts: false },
    { payload: { walking: false, dir: 1, hop: 'jump' }, cuts: false },
  ];
  for (const { payload, cuts } of cases) {
    await t.test(JSON.stringify(payload), () => {
      const walk = createWanderMotion();
      let interrupted = 0;
      handleWanderEvent(walk, payload, () => interrupted++);
      assert.equal(interrupted, cuts ? 1 : 0);
      assert.equal(walk.state.walking, payload.walking);
      assert.equal(walk.state.dir, payload.dir);
    });
  }
});

test('the walk eases in turned to its side, then fades out back to the front within a second', async (t) => {
  for (const dir of [1, -1]) {
    await t.test(`dir ${dir}`, () => {
      const walk = createWanderMotion();
      const pose = createRecordingPose();
      walk.set({ walking: true, dir, hop: null });
      const easing = run(walk, pose, 1.5).map((x) => x.f.turn);
      assert.ok(easing.every((turn, i) => i === 0 || dir * turn >= dir * easing[i - 1]));
      assert.ok(Math.abs(easing.at(-1) - dir * 0.9) < 1e-3);

      walk.set({ walking: false, dir, hop: null });
      const fading = run(walk, pose, 1.5);
      const rest = fading.findIndex((x) => !x.busy);
      assert.ok(rest > 0 && rest * FRAME_S < 1, `at rest after ${rest} frames`);
      const turns = fading.slice(0, rest).map((x) => Math.abs(x.f.turn));
      assert.ok(turns.every((turn, i) => i === 0 || turn <= turns[i - 1]));
      assert.ok(turns.at(-1) < 0.01);
      assert.ok(fading.slice(rest).every((x) => x.f.turn === 0 && !x.busy));
      assert.equal(pose.touched(), false, 'a resting walk draws nothing');
    });
  }
});

test('walking bobs twice per cycle, 3.2 times a second', () => {
  const walk = createWanderMotion();
  const pose = createRecordingPose();
  walk.set({ walking: true, dir: 1, hop: null });
  run(walk, pose, 2);
  const lifts = run(walk, pose, 5).map((x) => x.f.lift);
  const peaks = lifts.filter((l, i) => i > 0 && i < lifts.length - 1 && l > lifts[i - 1] && l >= lifts[i + 1]);
  assert.ok(Math.abs(peaks.length - 16) <= 1, `${peaks.length} peaks in 5 s`);
  assert.ok(Math.max(...lifts) <= 0.012 && Math.max(...lifts) > 0.0115);
});

test('a new walk continues the old step cycle', () => {
  const walk = createWanderMotion();
  const pose = createRecordingPose();
  walk.set({ walking: true });
  run(walk, pose, 1);
  walk.set({ walking: false });
  run(walk, pose, 2);
  const stopped = walk.state.phase;
  assert.ok(stopped > 0);
  walk.set({ walking: true });
  run(walk, pose, FRAME_S);
  assert.ok(Math.abs(walk.state.phase - (stopped + FRAME_S * 1.6 * 2 * Math.PI)) < 1e-9);
});

test('a hop pose blends in and fades out at the blend rate', async (t) => {
  const cases = [
    { hop: 'up', weight: 'up', legX: -0.7, expr: 'happy' },
    { hop: 'down', weight: 'down', legX: -0.5, expr: 'aa' },
  ];
  for (const { hop, weight, legX, expr } of cases) {
    await t.test(hop, () => {
      const walk = createWanderMotion();
      const pose = createRecordingPose();
      walk.set({ hop });
      run(walk, pose, 1);
      const full = walk.state[weight];
      assert.ok(full > 0.99);
      assert.ok(Math.abs(pose.rot('leftUpperLeg')[0] - legX * full) < 1e-9);
      assert.ok(pose.frame.expr[expr] > 0);

      walk.set({ hop: null });
      const fading = run(walk, pose, 1);
      const leg = (i) => fading[i].f.rot.leftUpperLeg?.[0] ?? 0;
      assert.ok(Math.abs(leg(9) - legX * full * 0.9 ** 10) < 1e-9);
      const rest = fading.findIndex((x) => !x.busy);
      assert.ok(rest > 0 && rest * FRAME_S < 1);
      assert.equal(pose.touched(), false);
    });
  }
});

test('switching from hop up to hop down shows both poses while they cross', () => {
  const walk = createWanderMotion();
  const pose = createRecordingPose();
  walk.set({ hop: 'up' });
  run(walk, pose, 1);
  walk.set({ hop: 'down' });
  run(walk, pose, 0.1);
  assert.ok(pose.frame.expr.happy > 0.3 && pose.frame.expr.aa > 0.1, JSON.stringify(pose.frame.expr));
});
