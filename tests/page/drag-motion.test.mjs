import { test } from 'node:test';
import assert from 'node:assert/strict';
import { createDragMotion } from '../../page/drag-motion.js';
import { createRecordingPose, frame } from './recording-pose.mjs';

const FRAME_S = 1 / 60;

// A drag motion on a hand-driven clock, with a pointer that moves at a set velocity.
function rig() {
  let ms = 0;
  const motion = createDragMotion({ now: () => ms });
  const pose = createRecordingPose();
  const pointer = { x: 500, y: 300 };
  const frames = [];
  const r = {
    motion,
    pose,
    frames,
    wait(seconds) {
      ms += seconds * 1000;
    },
    start() {
      motion.start(pointer.x, pointer.y);
    },
    // One frame; the clock is moved by the caller.
    step(dt) {
      const f = frame(motion, pose, dt);
      frames.push({ f, state: motion.state, busy: motion.busy });
      return f;
    },
    // One pointer sample and one frame every stepS, the pointer moving at (vx, vy) px/s.
    carry(vx, vy, seconds, stepS = 0.01) {
      for (let i = 0; i < Math.round(seconds / stepS); i++) {
        r.wait(stepS);
        pointer.x += vx * stepS;
        pointer.y += vy * stepS;
        motion.move(pointer.x, pointer.y);
        r.step(stepS);
      }
    },
    // Frames without pointer samples.
    hold(seconds, dt = FRAME_S) {
      for (let i = 0; i < Math.round(seconds / dt); i++) {
        r.wait(dt);
        r.step(dt);
      }
    },
  };
  return r;
}

test('pointer samples closer than 4 ms count as one', async (t) => {
  const cases = [
    { gapMs: 0, counted: false },
    { gapMs: 3.9, counted: false },
    { gapMs: -5, counted: false }, // a clock that stepped back
    { gapMs: 4, counted: true },
    { gapMs: 20, counted: true },
  ];
  for (const { gapMs, counted } of cases) {
    await t.test(`${gapMs} ms apart`, () => {
      let ms = 0;
      const motion = createDragMotion({ now: () => ms });
      motion.start(0, 0);
      ms += gapMs;
      motion.move(10, 0);
      const s = motion.state;
      if (counted) {
        const dt = gapMs / 1000;
        assert.deepEqual(s.last, { x: 10, y: 0, at: ms / 1000 });
        assert.ok(Math.abs(s.vx - (10 / dt) * (1 - Math.exp(-10 * dt))) < 1e-6);
      } else {
        assert.deepEqual(s.last, { x: 0, y: 0, at: 0 });
        assert.equal(s.vx, 0);
      }
    });
  }
});

test('pointer samples are ignored and the drag does not end unless held', () => {
  const r = rig();
  r.motion.move(10, 10);
  r.motion.end();
  assert.equal(r.motion.state.last, null);
  assert.equal(r.motion.state.land, -1);
  assert.equal(r.motion.busy, false);
});

test('the carried pose follows the drag direction and speed', async (t) => {
  const cases = [
    { name: 'held still', vx: 0, vy: 0, pose: 'hang' },
    { name: 'slow sideways', vx: 80, vy: 0, pose: 'hang' },
    { name: 'slow down', vx: 0, vy: 80, pose: 'hang' },
    { name: 'fast up', vx: 0, vy: -400, pose: 'hang' },
    { name: 'fast up, a little sideways', vx: 300, vy: -200, pose: 'hang' },
    { name: 'fast right', vx: 300, vy: 0, pose: 'run', dir: 1 },
    { name: 'fast left', vx: -300, vy: 0, pose: 'run', dir: -1 },
    { name: 'fast right, rising a little', vx: 300, vy: -100, pose: 'run', dir: 1 },
    { name: 'fast left, falling a little', vx: -300, vy: 120, pose: 'run', dir: -1 },
    { name: 'fast down', vx: 0, vy: 300, pose: 'slide' },
    { name: 'fast down-left, steep', vx: -300, vy: 150, pose: 'slide' },
  ];
  for (const c of cases) {
    await t.test(c.name, () => {
      const r = rig();
      r.start();
      r.carry(c.vx, c.vy, 1);
      const s = r.motion.state;
      for (const name of ['hang', 'run', 'slide']) {
        if (name === c.pose) assert.ok(s[name] > 0.95, `${name} = ${s[name]}`);
        else assert.ok(s[name] < 0.05, `${name} = ${s[name]}`);
      }
      assert.equal(s.dir, c.dir ?? 1);
      const turn = r.frames.at(-1).f.turn;
      if (c.pose === 'run') assert.ok(Math.abs(turn - c.dir * 0.9 * s.run) < 1e-9);
      else assert.ok(Math.abs(turn) < 0.05);
    });
  }
});

test('a pointer that stops moving slows the motion down to hanging', () => {
  const r = rig();
  r.start();
  r.carry(400, 0, 0.5);
  assert.ok(r.motion.state.run > 0.9);
  const vx = r.motion.state.vx;
  r.hold(0.07);
  assert.equal(r.motion.state.vx, vx, 'still counts only after 0.08 s without samples');
  r.hold(1);
  const s = r.motion.state;
  assert.ok(Math.abs(s.vx) < 1 && s.hang > 0.95 && s.run < 0.05, JSON.stringify(s));
});

test('step rate follows the horizontal speed within 7 and 18 rad/s', async (t) => {
  const cases = [
    { speed: 200, rate: 7 },
    { speed: 1000, rate: 12 },
    { speed: 1500, rate: 18 },
    { speed: 4000, rate: 18 },
  ];
  for (const { speed, rate } of cases) {
    await t.test(`${speed} px/s`, () => {
      const r = rig();
      r.start();
      r.carry(speed, 0, 2);
      const before = r.motion.state.phase;
      r.carry(speed, 0, 0.01);
      const advanced = (r.motion.state.phase - before + 2 * Math.PI) % (2 * Math.PI);
      assert.ok(Math.abs(advanced / 0.01 - rate) < 0.01, `rate ${advanced / 0.01}`);
    });
  }
});

test('hanging legs kick and trail behind a vertical pull', async (t) => {
  const cases = [
    { name: 'held still', vy: 0, lag: 0 },
    { name: 'pulled up', vy: -500, lag: -0.2 },
    { name: 'pulled up fast', vy: -2000, lag: -0.3 },
  ];
  for (const { name, vy, lag } of cases) {
    await t.test(name, () => {
      const r = rig();
      r.start();
      r.carry(0, vy, 1.5);
      const { state: s, f } = r.frames.at(-1);
      const left = f.rot.leftUpperLeg[0];
      const right = f.rot.rightUpperLeg[0];
      assert.ok(Math.abs((left + right) / 2 - (-0.15 + lag) * s.hang) < 1e-3);
      assert.ok(Math.abs((left - right) / 2 - 0.18 * Math.sin(5.5 * s.t) * s.hang) < 1e-9);
    });
  }
});

test('a flick swings the body the other way, never beyond 0.6 rad, and it dies down', async (t) => {
  const cases = [
    { name: 'gentle flick right', vx: 300, clamped: false },
    { name: 'hard flick left', vx: -3000, clamped: true },
    { name: 'hard flick right', vx: 3000, clamped: true },
  ];
  for (const { name, vx, clamped } of cases) {
    await t.test(name, () => {
      const r = rig();
      r.start();
      r.carry(vx, 0, 0.15);
      r.hold(3);
      const swings = r.frames.map((x) => x.state.swing);
      const peak = Math.max(...swings.map(Math.abs));
      const first = swings.find((s) => Math.abs(s) > 0.01);
      assert.equal(Math.sign(first), -Math.sign(vx));
      assert.ok(peak <= 0.6, `peak ${peak}`);
      assert.equal(peak === 0.6, clamped, `peak ${peak}`);
      assert.ok(Math.abs(swings.at(-1)) < 0.01, `still swinging ${swings.at(-1)}`);
    });
  }
});

test('the landing lasts 0.7 s from the release', () => {
  const r = rig();
  const dt = 1 / 128;
  r.start();
  r.hold(0.5, dt);
  r.motion.end();
  const released = r.frames.length;
  r.hold(1, dt);
  const landing = r.frames.slice(released).map((x) => 'surprised' in x.f.expr);
  const frames = landing.indexOf(false);
  // Frame n of the landing is at n × dt seconds; the first at or past 0.7 s draws nothing.
  assert.equal(frames, Math.ceil(0.7 / dt) - 1);
  assert.ok(landing.slice(frames).every((shown) => !shown));
  assert.equal(r.motion.state.land, -1);
});

test('picking the character up during the landing cancels it at once', () => {
  const r = rig();
  r.start();
  r.carry(400, 0, 0.5);
  r.motion.end();
  r.hold(0.2);
  const before = r.motion.state;
  r.start();
  const after = r.motion.state;
  assert.equal(after.land, -1);
  assert.deepEqual([after.vx, after.vy], [0, 0]);
  for (const carried of ['run', 'hang', 'swing', 'phase', 't']) {
    assert.equal(after[carried], before[carried], `${carried} carries over`);
  }
  const f = r.step(FRAME_S);
  assert.equal('surprised' in f.expr, false);
  assert.equal(f.expr.happy, 0.85);
});

test('busy from the pick-up until the landing is over and the poses have faded', async (t) => {
  const cases = [
    { name: 'hanging', vx: 0, vy: 0 },
    { name: 'running', vx: 600, vy: 0 },
    { name: 'sliding', vx: 0, vy: 600 },
  ];
  for (const { name, vx, vy } of cases) {
    await t.test(name, () => {
      const r = rig();
      assert.equal(r.motion.busy, false);
      r.start();
      assert.equal(r.motion.busy, true);
      r.carry(vx, vy, 1);
      r.motion.end();
      const released = r.frames.length;
      r.hold(1.5);
      const after = r.frames.slice(released);
      const idle = after.findIndex((x) => !x.busy);
      assert.ok(idle > 0);
      const { state: s } = after[idle];
      assert.equal(s.land, -1);
      assert.ok(Math.max(s.hang, s.run, s.slide) <= 0.01);
      assert.ok(after.slice(0, idle).every((x) => x.state.land >= 0 ||
        Math.max(x.state.hang, x.state.run, x.state.slide) > 0.01));
      assert.ok(after.slice(idle + 1).every((x) => !x.busy));
      r.step(FRAME_S);
      assert.equal(r.pose.touched(), false, 'an idle motion draws nothing');
    });
  }
});
