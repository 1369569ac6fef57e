// The page's frame pacing: every frame at rest, the motion rate while it moves on a software
// renderer, every frame on a GPU, the yield rate while it leaves the drawing to another page.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { createFramePacer, MOTION_FPS_SOFTWARE, YIELD_FPS_SOFTWARE } from '../../page/frame-pacing.js';

// Animation frames of a 60 Hz display over one second, with up to 1 ms of jitter.
const frames60 = Array.from({ length: 60 }, (_, i) => i * (1000 / 60) + ((i * 7) % 3) * 0.5);

const cases = [
  { name: 'at rest', fps: MOTION_FPS_SOFTWARE, moving: () => false, steps: 60 },
  { name: 'moving on a software renderer', fps: MOTION_FPS_SOFTWARE, moving: () => true, steps: 30 },
  { name: 'moving on a GPU', fps: Infinity, moving: () => true, steps: 60 },
  { name: 'moving for the first half second, then at rest', fps: MOTION_FPS_SOFTWARE, moving: (t) => t < 500, steps: 15 + 30 },
  { name: 'yielding', fps: MOTION_FPS_SOFTWARE, moving: () => false, yielding: () => true, steps: YIELD_FPS_SOFTWARE },
  { name: 'yielding for the first half second, then at rest', fps: MOTION_FPS_SOFTWARE, moving: () => false, yielding: (t) => t < 500,
    steps: YIELD_FPS_SOFTWARE / 2 + 30 },
];
for (const { name, fps, moving, yielding = () => false, steps } of cases) {
  test(`${name}: ${steps} steps in a second of 60 frames`, () => {
    const pacer = createFramePacer(fps, YIELD_FPS_SOFTWARE);
    const taken = frames60.filter((t) => pacer.due(t, moving(t), yielding(t))).length;
    assert.ok(Math.abs(taken - steps) <= 1, `${taken} steps`);
  });
}

test('motion starts on the first frame, and after a stall counts again from the next frame, without a burst', () => {
  const pacer = createFramePacer(MOTION_FPS_SOFTWARE, YIELD_FPS_SOFTWARE);
  assert.equal(pacer.due(0, false), true);
  assert.equal(pacer.due(17, true), true);
  assert.equal(pacer.due(34, true), false);
  assert.equal(pacer.due(2000, true), true);
  assert.equal(pacer.due(2017, true), false);
  assert.equal(pacer.due(2034, true), true);
});
