// The pixel probe against a fake WebGL 2 context whose fences the test signals: answers come in
// the order they were asked even when the GPU is seen done with a later read first.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { createPixelProbe } from '../../page/pixel-probe.js';

// A 4×1 drawing buffer with the given alpha per column; each fence stays unsignalled until
// `signal(i)` (fences numbered from 0 in the order made).
function fakeRenderer(alphas) {
  const fences = [];
  const buffers = new Map();
  let bound = null;
  const gl = {
    PIXEL_PACK_BUFFER: 1, STREAM_READ: 2, RGBA: 3, UNSIGNED_BYTE: 4, SYNC_GPU_COMMANDS_COMPLETE: 5,
    SYNC_STATUS: 6, SIGNALED: 7, UNSIGNALED: 8,
    drawingBufferWidth: alphas.length,
    drawingBufferHeight: 1,
    isContextLost: () => false,
    createBuffer: () => ({}),
    bindBuffer: (_, b) => (bound = b),
    bufferData: () => {},
    readPixels: (col) => buffers.set(bound, alphas[col]),
    getBufferSubData: (_, __, out) => out.fill(buffers.get(bound)),
    fenceSync: () => {
      const sync = { signaled: false };
      fences.push(sync);
      return sync;
    },
    flush: () => {},
    getSyncParameter: (sync) => (sync.signaled ? gl.SIGNALED : gl.UNSIGNALED),
    deleteSync: () => {},
  };
  const renderer = { getContext: () => gl, getPixelRatio: () => 1, domElement: { addEventListener: () => {} } };
  return { renderer, signal: (i) => (fences[i].signaled = true) };
}

// Animation frames the test runs one at a time.
function fakeFrames() {
  let queue = [];
  globalThis.requestAnimationFrame = (run) => queue.push(run);
  return async () => {
    const due = queue;
    queue = [];
    for (const run of due) run(0);
    await new Promise((r) => setImmediate(r));
  };
}

test('a read the GPU finishes first is answered after the reads asked before it', async () => {
  const frame = fakeFrames();
  const { renderer, signal } = fakeRenderer([255, 0, 128, 0]);
  const alphaAt = createPixelProbe(renderer);
  const answered = [];
  const reads = [0, 1, 2].map((col) => alphaAt(col + 0.5, 0.5).then((alpha) => answered.push({ col, alpha })));
  signal(2);
  await frame();
  assert.deepEqual(answered, []);
  signal(0);
  signal(1);
  await frame();
  await Promise.all(reads);
  assert.deepEqual(answered, [{ col: 0, alpha: 255 }, { col: 1, alpha: 0 }, { col: 2, alpha: 128 }]);
});

test('a point outside the drawing buffer is answered 0, in its turn', async () => {
  const frame = fakeFrames();
  const { renderer, signal } = fakeRenderer([255, 0, 0, 0]);
  const alphaAt = createPixelProbe(renderer);
  const answered = [];
  const inside = alphaAt(0.5, 0.5).then((alpha) => answered.push(alpha));
  const outside = alphaAt(-1, 0.5).then((alpha) => answered.push(alpha));
  await frame();
  assert.deepEqual(answered, []);
  signal(0);
  await frame();
  await Promise.all([inside, outside]);
  assert.deepEqual(answered, [255, 0]);
});
