// The frame loop: every step starts from the base pose and adds the layers in order (idle motion
// or breathing, gaze, blink, then exactly one motion layer). A moving character is drawn at every
// step; a resting one when some point of it would otherwise be more than half a physical pixel
// from where the live pose has it, or when what it shows changed otherwise (a blink, the lights,
// the view). Steps come every animation frame, at the motion rate while it moves on a software
// renderer, and at the yield rate while another character moves (on a software renderer).
import * as THREE from 'three';
import { createFramePacer, MOTION_FPS_SOFTWARE, YIELD_FPS_SOFTWARE } from './frame-pacing.js';
import { gpuDone } from './gpu-fence.js';
import { breathShift, createHeldBreath } from './held-breath.js';
import { applyBreath, breathAt, gazeSettled, updateBlink, updateLook } from './idle-life.js';
import { createNeighbourMotion } from './neighbour-motion.js';
import { createPicture, metresPerPixel, perspectiveOf } from './picture.js';

// A resting picture stands while no point of the model lies farther than this (physical pixels)
// from where the live pose would draw it.
export const SHOWN_PX = 0.5;

// A long stall (hidden window, busy machine) advances time-based motion by at most this much.
const MAX_DT_S = 0.1;
// A step held back on purpose is no stall: it advances by the time it waited.
const YIELD_MAX_DT_S = 1.5 / YIELD_FPS_SOFTWARE;
// The head still turning towards the pointer by more than this (radians) keeps the page from
// yielding: the gaze eases by steps, and at the yield rate it would lag for seconds.
const GAZE_SETTLED_RAD = 0.01;
// Spring bones integrate step by step: in long steps (yielding, motion on a software renderer) a
// stiff one overshoots and flips back and forth on every step, and never settles. Steps of at most this much keep them as calm as at 60 fps.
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
  const pacer = createFramePacer(stage.software ? MOTION_FPS_SOFTWARE : Infinity, YIELD_FPS_SOFTWARE);
  const picture = createPicture();
  const breath = createHeldBreath();
  const canvas = stage.renderer.domElement;
  canvas.addEventListener('webglcontextrestored', picture.forget);
  let opacity = canvas.style.opacity;
  let fadingUntil = -Infinity;
  // Read by the page's tests and the benchmark: animation frames seen, steps taken, frames drawn,
  // the last frame's time, when the model was first drawn (ms since the epoch), and how far at
  // most (physical pixels) the picture on screen lay from the live pose at the last step.
  const stats = { frames: 0, steps: 0, drawn: 0, at: 0, shownAt: null, off: 0 };
  let steppedFrame = 0;
  let lastOff = 0; // how far the picture on screen lay from the live pose at the step before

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

  // How far across the view (physical pixels per radian) the breathing bones move what they
  // carry: the spine turns sideways, about the view's axis; the chest bends forward, across it
  // (on a model without a chest, the spine does both).
  function breathReach(model) {
    const { across, deep, indexOf } = model.reach;
    const pixel = metresPerPixel(stage, model);
    const { humanoid } = model.vrm;
    const spine = indexOf(humanoid.getRawBoneNode('spine'));
    const chest = humanoid.getRawBoneNode('chest') ? indexOf(humanoid.getRawBoneNode('chest')) : spine;
    if (spine < 0 || chest < 0) return { spine: 0, chest: 0 };
    return { spine: across[spine] / pixel, chest: (deep[chest] + perspectiveOf(stage.camera) * across[chest]) / pixel };
  }

  // Poses the model for `timestamp`, with smoothing over `frames` animation frames. Answers how
  // far (physical pixels) the held breathing puts it from the live one, or null for a pose not
  // to be drawn.
  function step(timestamp, maxDt, frames) {
    timer.update(timestamp);
    const dt = Math.min(timer.getDelta(), maxDt);
    const model = character.current;
    steppedCursor = idle.cursor;
    let heldOff = 0;
    if (model) {
      const { vrm } = model;
      const live = breathAt(timer.getElapsed());
      model.resetPose();
      if (model.playIdle) model.playIdle(dt);
      else applyBreath(vrm, live);
      updateLook(idle, model, stage.lookTarget, frames);
      updateBlink(idle, vrm, dt, random);
      moveLayer(model.ctx, dt);
      const parts = Math.max(1, Math.ceil(dt / SPRING_STEP_S - 1e-6));
      for (let i = 0; i < parts; i++) vrm.update(dt / parts);
      if (!model.playIdle) {
        // The spring bones swung with the live sway; the body shows the held one, so that a held
        // pose moving on does not set them swinging every time.
        const reach = breathReach(model);
        const held = breath.at(timer.getElapsed(), reach);
        applyBreath(vrm, { spine: held.spine - live.spine, chest: held.chest - live.chest });
        vrm.humanoid.update();
        heldOff = breathShift(held, live, reach);
      }
      // A pose that is not all finite numbers is never drawn: the last good one stays.
      if (!model.keepGoodPose()) return null;
      character.followFace(frames);
    }
    return heldOff;
  }

  function draw(model) {
    stage.renderer.render(stage.scene, stage.camera);
    picture.shown(stage, model);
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
    const heldOff = step(timestamp, yields ? YIELD_MAX_DT_S : MAX_DT_S, stats.frames - steppedFrame);
    steppedFrame = stats.frames;
    if (heldOff == null) return;
    const model = character.current;
    const off = picture.moved(stage, model) + heldOff;
    // At rest the picture is drawn anew before the next step would find it too far, at the pace
    // the last step moved; a moving character wherever it moved at all.
    const limit = self ? 0 : SHOWN_PX;
    if (off > limit || off + (off - lastOff) > limit) {
      draw(model);
      stats.off = heldOff;
    } else stats.off = off;
    lastOff = stats.off;
  }

  clock.frame(tick);
  return stats;
}
