// The frame loop: every step starts from the base pose and adds the layers in order (idle motion
// or breathing, gaze, blink, then exactly one motion layer), then draws if the picture changed
// visibly. Steps come every animation frame while something moves, at the rest rate otherwise.
import * as THREE from 'three';
import { createFramePacer, REST_FPS_GPU, REST_FPS_SOFTWARE } from './frame-pacing.js';
import { gpuDone } from './gpu-fence.js';
import { breathTolerance, createHeldBreath } from './held-breath.js';
import { applyBreath, breathAt, updateBlink, updateLook } from './idle-life.js';
import { createPicture, createPictureMemory, metresPerPixel } from './picture.js';

// A long stall (hidden window, busy machine) advances time-based motion by at most this much.
const MAX_DT_S = 0.1;
// Spring bones integrate step by step: at the rest rate a stiff one overshoots and flips back and
// forth on every step, and never settles. Steps of at most this much keep them as calm as at 60 fps.
const SPRING_STEP_S = 1 / 60;
// The canvas's opacity fade (hover reveal, opacity changes) in the style sheet.
const FADE_MS = 250;

// The page's own clock: animation frames, with their time in ms. Animation frames also at rest:
// the hit test's fence is looked at once a frame, and after a pause without frames the first one
// comes late, which would leave the window click-through under the pointer for that long.
const pageClock = { frame: (run) => requestAnimationFrame(run) };

// onShown() runs once, when the GPU has finished the first frame with a model. Answers the
// loop's counts.
export function startFrameLoop({ stage, character, idle, player, dragMotion, walkMotion, pointer, onShown, clock = pageClock }) {
  const timer = new THREE.Timer();
  const pacer = createFramePacer(stage.software ? REST_FPS_SOFTWARE : REST_FPS_GPU);
  const pictureOf = createPicture();
  const drawnPicture = createPictureMemory();
  const breath = createHeldBreath();
  const canvas = stage.renderer.domElement;
  canvas.addEventListener('webglcontextrestored', drawnPicture.forget);
  let opacity = canvas.style.opacity;
  let fadingUntil = -Infinity;
  // Read by the page's tests and the benchmark: animation frames seen, steps taken, frames drawn,
  // the last frame's time and when the model was first drawn (ms since the epoch).
  const stats = { frames: 0, steps: 0, drawn: 0, at: 0, shownAt: null };

  function moving(now) {
    if (canvas.style.opacity !== opacity) {
      opacity = canvas.style.opacity;
      fadingUntil = now + FADE_MS;
    }
    return dragMotion.busy || walkMotion.busy || player.state.action != null || pointer.press != null || now < fadingUntil;
  }

  function moveLayer(ctx, dt) {
    if (dragMotion.busy) dragMotion.update(ctx, dt);
    else if (walkMotion.busy) walkMotion.update(ctx, dt);
    else player.update(ctx, dt, pointer.press != null);
  }

  function step(timestamp) {
    timer.update(timestamp);
    const dt = Math.min(timer.getDelta(), MAX_DT_S);
    const model = character.current;
    if (model) {
      const { vrm } = model;
      const live = breathAt(timer.getElapsed());
      model.resetPose();
      if (model.playIdle) model.playIdle(dt);
      else applyBreath(vrm, live);
      updateLook(idle, model, stage.lookTarget);
      updateBlink(idle, vrm, dt);
      moveLayer(model.ctx, dt);
      const parts = Math.max(1, Math.ceil(dt / SPRING_STEP_S - 1e-6));
      for (let i = 0; i < parts; i++) vrm.update(dt / parts);
      if (!model.playIdle) {
        // The spring bones swung with the live sway; the body shows the held one, so that a held
        // pose moving on does not set them swinging every time.
        const held = breath.at(timer.getElapsed(), breathTolerance(model.height, metresPerPixel(stage, model)));
        applyBreath(vrm, { spine: held.spine - live.spine, chest: held.chest - live.chest });
        vrm.humanoid.update();
      }
      character.followFace();
    }
    return model;
  }

  function draw(model) {
    stage.renderer.render(stage.scene, stage.camera);
    stats.drawn++;
    pointer.redrawn();
    if (model && stats.shownAt == null) {
      stats.shownAt = performance.timeOrigin + performance.now();
      // Drawing it (shaders compiled first) may take long after render() has returned.
      const drawn = gpuDone(stage.renderer.getContext());
      if (drawn) drawn.then(onShown);
      else onShown();
    }
  }

  function tick(timestamp) {
    clock.frame(tick);
    stats.frames++;
    stats.at = timestamp;
    if (!pacer.due(timestamp, moving(timestamp))) return;
    stats.steps++;
    const model = step(timestamp);
    if (drawnPicture.changed(pictureOf(stage, model))) draw(model);
  }

  clock.frame(tick);
  return stats;
}
