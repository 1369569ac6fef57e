// Waits for the GPU without making the page wait: a fence behind everything drawn so far, looked
// at once an animation frame (the page wakes for those anyway). All characters share one GPU
// thread, so a blocking wait would hold up every page's script until every window had drawn.

// The promise of the GPU having done all commands given so far; null where there is no fence to
// wait for (WebGL 1, a lost context). A context lost meanwhile keeps the promise too.
export function gpuDone(gl) {
  if (typeof gl.fenceSync !== 'function' || gl.isContextLost()) return null;
  const sync = gl.fenceSync(gl.SYNC_GPU_COMMANDS_COMPLETE, 0);
  if (!sync) return null;
  gl.flush();
  return new Promise((resolve) => {
    const look = () => {
      if (!gl.isContextLost() && gl.getSyncParameter(sync, gl.SYNC_STATUS) !== gl.SIGNALED) {
        requestAnimationFrame(look);
        return;
      }
      gl.deleteSync(sync);
      resolve();
    };
    requestAnimationFrame(look);
  });
}
