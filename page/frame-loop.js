// The frame loop: every animation frame starts from the base pose and adds the layers in order
// (idle motion or breathing, gaze, blink, then exactly one motion layer), then draws.
import * as THREE from 'three';
import { updateBlink, updateIdle, updateLook } from './idle-life.js';

// A long stall (hidden window, busy machine) advances time-based motion by at most this much.
const MAX_DT_S = 0.1;

export function startFrameLoop({ stage, character, idle, player, dragMotion, walkMotion, pointer }) {
  const timer = new THREE.Timer();

  function moveLayer(ctx, dt) {
    if (dragMotion.busy) dragMotion.update(ctx, dt);
    else if (walkMotion.busy) walkMotion.update(ctx, dt);
    else player.update(ctx, dt, pointer.press != null);
  }

  function tick(timestamp) {
    requestAnimationFrame(tick);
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
    stage.renderer.render(stage.scene, stage.camera);
  }

  requestAnimationFrame(tick);
}
