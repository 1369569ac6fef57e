// The page's frame pacing: every frame while something moves, the rest rate otherwise.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { createFramePacer, REST_FPS_GPU, REST_FPS_SOFTWARE, YIELD_FPS_SOFTWARE } from '../../page/frame-pacing.js';

// Animation frames of a 60 Hz display over one second, with up to 1 ms of jitter.
const frames60 = Array.from({ length: 60 }, (_, i) => i * (1000 / 60) + ((i * 7) % 3) * 0.5);

const cases = [
  { name: 'at rest on a software renderer', fps: REST_FPS_SOFTWARE, moving: () => false, steps: 12 },
  { name: 'at rest on a GPU', fps: REST_FPS_GPU, moving: () => false, steps: 30 },
  { name: 'moving', fps: REST_FPS_SOFTWARE, moving: () => true, steps: 60 },
  { name: 'moving for the first half second, then at rest', fps: REST_FPS_SOFTWARE, moving: (t) => t < 500, steps: 30 + 6 },
  { name: 'yielding', fps: REST_FPS_SOFTWARE, moving: () => false, yielding: () => true, steps: YIELD_FPS_SOFTWARE },
  { name: 'yielding for the first half second, then at rest', fps: REST_FPS_SOFTWARE, moving: () => false, yielding: (t) => t < 500,
    steps: YIELD_FPS_SOFTWARE / 2 + 6 },
];
for (const { name, fps, moving, yielding = () => false, steps } of cases) {
  test(`${name}: ${steps} steps in a second of 60 frames`, () => {
    const pacer = createFramePacer(fps, YIELD_FPS_SOFTWARE);
    const taken = frames60.filter((t) => pacer.due(t, moving(t), yielding(t))).length;
    assert.ok(Math.abs(taken - steps) <= 1, `${taken} steps`);
  });
}

test('after a stall the rest rate counts again from the next frame, without a burst', () => {
  const pacer = createFramePacer(REST_FPS_SOFTWARE, YIELD_FPS_SOFTWARE);
  assert.equal(pacer.due(0, false), true);
  assert.equal(pacer.due(2000, false), true);
  assert.equal(pacer.due(2017, false), false);
  assert.equal(pacer.due(2034, false), false);
  assert.equal(pacer.due(2084, false), true);
});
