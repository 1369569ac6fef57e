// The frame loop: every step starts from the base pose and adds the layers in order (idle motion
// or breathing, gaze, blink, then exactly one motion layer), then draws if the picture changed
// visibly. Steps come every animation frame while something moves, at the rest rate otherwise,
// and at the yield rate while another character moves (on a software renderer).
import * as THREE from 'three';
import { createFramePacer, REST_FPS_GPU, REST_FPS_SOFTWARE, YIELD_FPS_SOFTWARE } from './frame-pacing.js';
import { gpuDone } from './gpu-fence.js';
import { breathTolerance, createHeldBreath } from './held-breath.js';
import { applyBreath, breathAt, gazeSettled, updateBlink, updateLook } from './idle-life.js';
import { createNeighbourMotion } from './neighbour-motion.js';
import { createPicture, createPictureMemory, metresPerPixel } from './picture.js';

// A long stall (hidden window, busy machine) advances time-based motion by at most this much.
const MAX_DT_S = 0.1;
// A step held back on purpose is no stall: it advances by the time it waited.
const YIELD_MAX_DT_S = 1.5 / YIELD_FPS_SOFTWARE;
// The head still turning towards the pointer by more than this (radians) keeps the rest rate:
// the gaze eases by steps, and at the yield rate it would lag for seconds.
const GAZE_SETTLED_RAD = 0.01;
// Spring bones integrate step by step: at the rest rate a stiff one overshoots and flips back and
// forth on every step, and never settles. Steps of at most this much keep them as calm as at 60 fps.
const SPRING_STEP_S = 1 / 60;
// The canvas's opacity fade (hover reveal, opacity changes) in the style sheet.
const FADE_MS = 250;

// The page's own clock: animation frames, with their time in ms. Animation frames also at rest:
// the hit test's fence is looked at once a frame, and after a pause without frames the first one
// comes late, which would leave the window click-through under the pointer for that long.
const pageClock = { frame: (run) => requestAnimationFrame(run) };

// onShown() runs once, when the GPU has finished the first frame with a model. `neighbours`
// hears whether another character moves (neighbour-motion.js); `random` spaces the blinks.
// Answers the loop's counts.
export function startFrameLoop({ stage, character, idle, player, dragMotion, walkMotion, pointer, onShown, clock = pageClock,
                                 neighbours = createNeighbourMotion(), random = Math.random }) {
  const timer = new THREE.Timer();
  const pacer = createFramePacer(stage.software ? REST_FPS_SOFTWARE : REST_FPS_GPU, YIELD_FPS_SOFTWARE);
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

  // Whether this resting page leaves the drawing to a moving neighbour. Not before its first
  // picture, nor during a blink, which is shorter than a yield step and would be missed, nor
  // while the pointer moves or the gaze still turns after it.
  let steppedCursor = null;
  function yielding(now, self) {
    if (!neighbours.moving(now) || !stage.software || self || stats.shownAt == null || idle.blinkT >= 0) return false;
    return idle.cursor === steppedCursor && gazeSettled(idle, GAZE_SETTLED_RAD);
  }

  function step(timestamp, maxDt) {
    timer.update(timestamp);
    const dt = Math.min(timer.getDelta(), maxDt);
    const model = character.current;
    steppedCursor = idle.cursor;
    if (model) {
      const { vrm } = model;
      const live = breathAt(timer.getElapsed());
      model.resetPose();
      if (model.playIdle) model.playIdle(dt);
      else applyBreath(vrm, live);
      updateLook(idle, model, stage.lookTarget);
      updateBlink(idle, vrm, dt, random);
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
      // A pose that is not all finite numbers is never drawn: the last good one stays.
      if (!model.keepGoodPose()) return null;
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
    const self = moving(timestamp);
    if (self) neighbours.tell(timestamp);
    const yields = yielding(timestamp, self);
    if (!pacer.due(timestamp, self, yields)) return;
    stats.steps++;
    const model = step(timestamp, yields ? YIELD_MAX_DT_S : MAX_DT_S);
    if (drawnPicture.changed(pictureOf(stage, model))) draw(model);
  }

  clock.frame(tick);
  return stats;
}
