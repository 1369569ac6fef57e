// The character on screen: swaps a loaded model in, frames the camera for the current view and
// reports the foot ratio to the host (and to onFramed) after every framing.
import { VRMUtils } from '@pixiv/three-vrm';
import { createFaceCam, frameFace, frameFull, updateFaceCamera } from './framing.js';
import { cutLineY } from './head.js';
import { sendInTurn } from './in-turn.js';

export function createCharacter({ stage, fenn, view, onFramed = () => {} }) {
  let current = null;
  const faceCam = createFaceCam();
  // A resize and a view change frame it twice at once: the host must keep the later ratio. Each
  // framing is reported, the same ratio too.
  const tellFootRatio = sendInTurn((ratio) => fenn.setFootRatio(ratio), { repeats: true });

  const isFaceMode = (model) => view.mode === 'face' && model.head != null;

  function frameCamera(model) {
    const face = isFaceMode(model);
    const ratio = face ? frameFace(stage.camera, model, faceCam) : frameFull(stage.camera, model);
    // The cut is in place from the first face frame on; the frame loop then moves it with the neck.
    if (face) stage.cutPlane.constant = -cutLineY(model.head);
    stage.renderer.clippingPlanes = face ? [stage.cutPlane] : [];
    tellFootRatio(ratio);
    onFramed(ratio);
  }

  function dispose(model) {
    model.mixer?.stopAllAction();
    model.mixer?.uncacheRoot(model.mixer.getRoot());
    stage.scene.remove(model.vrm.scene);
    VRMUtils.deepDispose(model.vrm.scene);
  }

  // All at once, so there is never a frame with both models or with neither.
  function swapIn(model, brightness) {
    if (current) dispose(current);
    if (model.vrm.lookAt) model.vrm.lookAt.target = stage.lookTarget;
    current = model;
    stage.scene.add(model.vrm.scene);
    stage.applyBrightness(brightness);
    frameCamera(model);
  }

  return {
    get current() {
      return current;
    },
    isFaceMode,
    swapIn,
    reframe() {
      if (current) frameCamera(current);
    },
    // `frames`: animation frames since the last step.
    followFace(frames = 1) {
      if (current && isFaceMode(current)) updateFaceCamera(stage.camera, current, faceCam, stage.cutPlane, frames);
    },
  };
}
