// Reads the alpha of one pixel of the last drawn frame without making the page wait for it. All
// characters share one GPU thread: a blocking read would wait for every window's drawing, and
// with it every page's script. The copy goes into a pixel buffer behind a fence and is picked up
// once the GPU has passed the fence, looked for once an animation frame (the page wakes for those
// anyway); answers come in the order they were asked.

export function createPixelProbe(renderer) {
  const pixel = new Uint8Array(4);
  const spare = []; // pixel buffers no read is using
  const pending = []; // { buffer, sync, resolve }, oldest first

  // The pixel under a point given in CSS pixels, or null when it lies outside the drawing buffer.
  function place(gl, clientX, clientY) {
    const ratio = renderer.getPixelRatio();
    const col = Math.floor(clientX * ratio);
    const rowFromTop = Math.floor(clientY * ratio);
    if (col < 0 || rowFromTop < 0 || col >= gl.drawingBufferWidth || rowFromTop >= gl.drawingBufferHeight) return null;
    return { col, row: gl.drawingBufferHeight - 1 - rowFromTop };
  }

  function collect() {
    const gl = renderer.getContext();
    while (pending.length > 0) {
      const read = pending[0];
      if (!gl.isContextLost() && gl.getSyncParameter(read.sync, gl.SYNC_STATUS) !== gl.SIGNALED) break;
      pending.shift();
      gl.deleteSync(read.sync);
      let alpha = 0; // a lost context shows nothing
      if (!gl.isContextLost()) {
        gl.bindBuffer(gl.PIXEL_PACK_BUFFER, read.buffer);
        gl.getBufferSubData(gl.PIXEL_PACK_BUFFER, 0, pixel);
        gl.bindBuffer(gl.PIXEL_PACK_BUFFER, null);
        alpha = pixel[3];
      }
      spare.push(read.buffer);
      read.resolve(alpha);
    }
    if (pending.length > 0) requestAnimationFrame(collect);
  }

  function readLater(gl, { col, row }) {
    let buffer = spare.pop();
    if (buffer) {
      gl.bindBuffer(gl.PIXEL_PACK_BUFFER, buffer);
    } else {
      buffer = gl.createBuffer();
      gl.bindBuffer(gl.PIXEL_PACK_BUFFER, buffer);
      gl.bufferData(gl.PIXEL_PACK_BUFFER, 4, gl.STREAM_READ);
    }
    gl.readPixels(col, row, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, 0);
    gl.bindBuffer(gl.PIXEL_PACK_BUFFER, null);
    const sync = gl.fenceSync(gl.SYNC_GPU_COMMANDS_COMPLETE, 0);
    if (!sync) {
      spare.push(buffer);
      return Promise.resolve(0);
    }
    gl.flush();
    return new Promise((resolve) => {
      pending.push({ buffer, sync, resolve });
      if (pending.length === 1) requestAnimationFrame(collect);
    });
  }

  // alphaAt(x, y): the promise of the pixel's alpha (0–255); 0 outside the picture.
  return function alphaAt(clientX, clientY) {
    const gl = renderer.getContext();
    const at = place(gl, clientX, clientY);
    if (!at || gl.isContextLost()) return Promise.resolve(0);
    if (typeof gl.fenceSync === 'function') return readLater(gl, at);
    // WebGL 1 has no fences: the read blocks.
    gl.readPixels(at.col, at.row, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, pixel);
    return Promise.resolve(pixel[3]);
  };
}
