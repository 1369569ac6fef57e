// The frame loop: every step starts from the base pose and adds the layers in order (idle motion
// or breathing, gaze, blink, then exactly one motion layer), then draws if the picture changed
// visibly. Steps come every animation frame while something moves, at the rest rate otherwise.
// At rest the breathing is taken at the moments of its cycle's grid, and a moment drawn before
// is shown again from what was kept of it while nothing else changed.
import * as THREE from 'three';
import { createFramePacer, REST_FPS_GPU, REST_FPS_SOFTWARE } from './frame-pacing.js';
import { gpuDone } from './gpu-fence.js';
import { applyBreath, breathAt, updateBlink, updateLook } from './idle-life.js';
import { createPicture, createPictureMemory } from './picture.js';
import { createRestCycle, pictureBox, restMoment } from './rest-cycle.js';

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

// onShown() runs once, when the GPU has finished the first frame with a model. `restLayers`
// holds kept resting pictures (page/rest-layers.js). Answers the loop's counts.
export function startFrameLoop({ stage, character, idle, player, dragMotion, walkMotion, pointer, restLayers, onShown, clock = pageClock }) {
  const timer = new THREE.Timer();
  const pacer = createFramePacer(stage.software ? REST_FPS_SOFTWARE : REST_FPS_GPU);
  const pictureOf = createPicture();
  const drawnPicture = createPictureMemory();
  const cycle = createRestCycle(restLayers);
  const canvas = stage.renderer.domElement;
  canvas.addEventListener('webglcontextrestored', () => {
    drawnPicture.forget();
    cycle.drop();
  });
  let opacity = canvas.style.opacity;
  let fadingUntil = -Infinity;
  // Read by the page's tests and the benchmark: animation frames seen, steps taken, frames drawn,
  // kept pictures shown again, pictures kept now, the last frame's time and when the model was
  // first drawn (ms since the epoch).
  const stats = { frames: 0, steps: 0, drawn: 0, reused: 0, kept: 0, at: 0, shownAt: null };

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

  // Answers the moment of the breathing cycle the step shows, or null when it shows none (moving,
  // an idle motion, no model).
  function step(timestamp, resting) {
    timer.update(timestamp);
    const dt = Math.min(timer.getDelta(), MAX_DT_S);
    const model = character.current;
    if (!model) return null;
    const { vrm } = model;
    const moment = resting && !model.playIdle ? restMoment(timer.getElapsed()) : null;
    model.resetPose();
    if (model.playIdle) model.playIdle(dt);
    else applyBreath(vrm, breathAt(moment ? moment.t : timer.getElapsed()));
    updateLook(idle, model, stage.lookTarget);
    updateBlink(idle, vrm, dt);
    moveLayer(model.ctx, dt);
    const parts = Math.max(1, Math.ceil(dt / SPRING_STEP_S - 1e-6));
    for (let i = 0; i < parts; i++) vrm.update(dt / parts);
    character.followFace();
    return moment;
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

  // Shows a kept picture for the moment if one looks the same as `picture`; else draws it, and
  // keeps it unless it shows a blink, which passes. Under the pointer the drawing buffer shows:
  // the hit test reads it.
  function showAtRest(model, moment, picture) {
    const box = pictureBox(stage, model);
    const kept = pointer.inside ? null : cycle.show(moment.slot, picture, box, model.vrm);
    if (kept) {
      drawnPicture.shown(kept);
      stats.reused++;
      return;
    }
    cycle.live();
    draw(model);
    if (idle.blinkT < 0 && !pointer.inside) cycle.keep(moment.slot, picture, box, model.vrm);
    stats.kept = cycle.size;
  }

  function tick(timestamp) {
    clock.frame(tick);
    stats.frames++;
    stats.at = timestamp;
    const resting = !moving(timestamp);
    if (!pacer.due(timestamp, !resting)) return;
    stats.steps++;
    const moment = step(timestamp, resting);
    const model = character.current;
    const picture = pictureOf(stage, model);
    // The pointer came over the window: the hit test needs the picture in the drawing buffer.
    if (pointer.inside && cycle.showing) drawnPicture.forget();
    if (!drawnPicture.changed(picture)) return;
    if (moment) {
      showAtRest(model, moment, picture);
      return;
    }
    cycle.live();
    draw(model);
  }

  clock.frame(tick);
  return stats;
}
