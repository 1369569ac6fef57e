// Reads the alpha of one pixel of the last drawn frame without making the page wait for it: the
// copy goes into a pixel buffer and is picked up once the GPU has done it. Answers come in the
// order they were asked.
import { gpuDone } from './gpu-fence.js';

// The crash stress benchmark loads the page with ?plainRead to compare with a read that blocks.
const PLAIN_READ = new URLSearchParams(globalThis.location?.search ?? '').has('plainRead');

export function createPixelProbe(renderer) {
  const pixel = new Uint8Array(4);
  const spare = []; // pixel buffers no read is using
  // Buffers of a lost context are gone with it.
  renderer.domElement.addEventListener('webglcontextrestored', () => {
    spare.length = 0;
  });

  // The pixel under a point given in CSS pixels, or null when it lies outside the drawing buffer.
  function place(gl, clientX, clientY) {
    const ratio = renderer.getPixelRatio();
    const col = Math.floor(clientX * ratio);
    const rowFromTop = Math.floor(clientY * ratio);
    if (col < 0 || rowFromTop < 0 || col >= gl.drawingBufferWidth || rowFromTop >= gl.drawingBufferHeight) return null;
    return { col, row: gl.drawingBufferHeight - 1 - rowFromTop };
  }

  function pixelBuffer(gl) {
    const reused = spare.pop();
    if (reused) {
      gl.bindBuffer(gl.PIXEL_PACK_BUFFER, reused);
      return reused;
    }
    const buffer = gl.createBuffer();
    gl.bindBuffer(gl.PIXEL_PACK_BUFFER, buffer);
    gl.bufferData(gl.PIXEL_PACK_BUFFER, 4, gl.STREAM_READ);
    return buffer;
  }

  async function readLater(gl, { col, row }) {
    const buffer = pixelBuffer(gl);
    gl.readPixels(col, row, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, 0);
    gl.bindBuffer(gl.PIXEL_PACK_BUFFER, null);
    try {
      const done = gpuDone(gl);
      if (!done) return 0;
      await done;
      if (gl.isContextLost()) return 0; // a lost context shows nothing
      gl.bindBuffer(gl.PIXEL_PACK_BUFFER, buffer);
      gl.getBufferSubData(gl.PIXEL_PACK_BUFFER, 0, pixel);
      gl.bindBuffer(gl.PIXEL_PACK_BUFFER, null);
      return pixel[3];
    } finally {
      spare.push(buffer);
    }
  }

  // Each read's fence is looked at on its own, and the GPU can finish a later read between two
  // looks at an earlier one: a stale pixel answered last would undo the newer answer. So every
  // answer waits for the one asked before it.
  let previous = Promise.resolve();
  function inTurn(answer) {
    const turn = previous.then(() => answer);
    previous = turn.catch(() => {});
    return turn;
  }

  function read(clientX, clientY) {
    const gl = renderer.getContext();
    const at = place(gl, clientX, clientY);
    if (!at || gl.isContextLost()) return 0;
    if (typeof gl.fenceSync === 'function' && !PLAIN_READ) return readLater(gl, at);
    // WebGL 1 has no fences: the read blocks.
    gl.readPixels(at.col, at.row, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, pixel);
    return pixel[3];
  }

  // alphaAt(x, y): the promise of the pixel's alpha (0–255); 0 outside the picture.
  return (clientX, clientY) => inTurn(read(clientX, clientY));
}
