// The frame loop: every step starts from the base pose and adds the layers in order (idle motion
// or breathing, gaze, blink, then exactly one motion layer), then draws if the picture changed.
// Steps come every animation frame while something moves, at the rest rate otherwise.
import * as THREE from 'three';
import { createFramePacer, REST_FPS_GPU, REST_FPS_SOFTWARE } from './frame-pacing.js';
import { gpuDone } from './gpu-fence.js';
import { updateBlink, updateIdle, updateLook } from './idle-life.js';

// A long stall (hidden window, busy machine) advances time-based motion by at most this much.
const MAX_DT_S = 0.1;
// The canvas's opacity fade (hover reveal, opacity changes) in the style sheet.
const FADE_MS = 250;

// The bones of a model, found once: the spring bones and the humanoid both move them.
const bonesOf = new WeakMap();
function bones(vrm) {
  if (!bonesOf.has(vrm)) {
    const found = [];
    vrm.scene.traverse((o) => {
      if (o.isBone) found.push(o);
    });
    bonesOf.set(vrm, found);
  }
  return bonesOf.get(vrm);
}

// Everything the drawn picture depends on that changes from frame to frame, as numbers, written
// into one buffer kept between frames: a fresh array of them every step would keep the garbage
// collector busy in a renderer every character shares.
function createPicture() {
  let values = new Float64Array(512);
  let n = 0;
  const add = (v) => {
    if (n === values.length) {
      const grown = new Float64Array(values.length * 2);
      grown.set(values);
      values = grown;
    }
    values[n++] = v;
  };
  const addVector = (v) => {
    add(v.x);
    add(v.y);
    add(v.z);
  };
  const addQuaternion = (q) => {
    addVector(q);
    add(q.w);
  };

  return function pictureOf(stage, model) {
    const { renderer, camera } = stage;
    n = 0;
    add(renderer.domElement.width);
    add(renderer.domElement.height);
    add(renderer.clippingPlanes.length);
    add(stage.cutPlane.constant);
    add(stage.ambient.intensity);
    add(stage.keyLight.intensity);
    addVector(camera.position);
    addQuaternion(camera.quaternion);
    for (const e of camera.projectionMatrix.elements) add(e);
    if (model) {
      const { scene } = model.vrm;
      addVector(scene.position);
      addQuaternion(scene.quaternion);
      addVector(scene.scale);
      for (const bone of bones(model.vrm)) {
        addQuaternion(bone.quaternion);
        addVector(bone.position);
      }
      for (const expression of model.vrm.expressionManager?.expressions ?? []) add(expression.weight);
    }
    return values.subarray(0, n);
  };
}

// onShown() runs once, when the GPU has finished the first frame with a model.
export function startFrameLoop({ stage, character, idle, player, dragMotion, walkMotion, pointer, onShown }) {
  const timer = new THREE.Timer();
  const pacer = createFramePacer(stage.software ? REST_FPS_SOFTWARE : REST_FPS_GPU);
  const pictureOf = createPicture();
  const canvas = stage.renderer.domElement;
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
      model.resetPose();
      if (model.playIdle) model.playIdle(dt);
      else updateIdle(vrm, timer.getElapsed());
      updateLook(idle, model, stage.lookTarget);
      updateBlink(idle, vrm, dt);
      moveLayer(model.ctx, dt);
      vrm.update(dt);
      character.followFace();
    }
    return model;
  }

  function tick(timestamp) {
    requestAnimationFrame(tick);
    stats.frames++;
    stats.at = timestamp;
    if (!pacer.due(timestamp, moving(timestamp))) return;
    stats.steps++;
    const model = step(timestamp);
    if (!pacer.changed(pictureOf(stage, model))) return;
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

  requestAnimationFrame(tick);
  return stats;
}
