// What the drawn picture depends on, as numbers, each with how far it may move before the
// picture changes visibly; and the memory of the last drawn picture that decides whether a step
// needs drawing.
//
// The values are written into buffers kept between frames: fresh arrays every step would keep
// the garbage collector busy in a renderer every character shares.
import * as THREE from 'three';

// How far (in drawn pixels) a part may move before the picture is drawn again. Rotations are
// allowed what moves the farthest part they carry this much, places this much at the model's
// distance from the camera: below a pixel, so that only few edge pixels change colour.
// Found by comparing pictures drawn with and without it (tools/bench/rest-fidelity.mjs).
export const SHIFT_PX = 0.012;
export const WEIGHT_TOLERANCE = 0.02;
const EXACT = 0;
// A bone carries at least this much (metres), so that tiny end bones are not let swing freely.
const MIN_REACH = 0.02;

// Model units (metres) one drawn pixel spans at the model's distance from the camera.
export function metresPerPixel(stage, model) {
  const { camera, renderer } = stage;
  const distance = Math.abs(camera.position.z - model.center.z);
  return (2 * distance * Math.tan(THREE.MathUtils.degToRad(camera.fov / 2))) / renderer.domElement.height;
}

// The bones of a model, each with how far its farthest descendant lies from it, found once: the
// spring bones and the humanoid both move them.
const bonesOf = new WeakMap();
export function boneReaches(vrm) {
  if (!bonesOf.has(vrm)) {
    vrm.scene.updateMatrixWorld(true);
    const found = [];
    const here = new THREE.Vector3();
    const there = new THREE.Vector3();
    vrm.scene.traverse((o) => {
      if (!o.isBone) return;
      o.getWorldPosition(here);
      let reach = MIN_REACH;
      o.traverse((d) => {
        if (d !== o && d.isBone) reach = Math.max(reach, d.getWorldPosition(there).distanceTo(here));
      });
      found.push({ bone: o, reach });
    });
    bonesOf.set(vrm, found);
  }
  return bonesOf.get(vrm);
}

// A number for each model shown, so that a new model is drawn even where it would look the same.
const ids = new WeakMap();
let lastId = 0;
function idOf(vrm) {
  if (!ids.has(vrm)) ids.set(vrm, ++lastId);
  return ids.get(vrm);
}

export function createPicture() {
  let values = new Float64Array(512);
  let tolerances = new Float64Array(512);
  let n = 0;
  const grow = (from) => {
    const grown = new Float64Array(from.length * 2);
    grown.set(from);
    return grown;
  };
  const add = (v, tolerance) => {
    if (n === values.length) {
      values = grow(values);
      tolerances = grow(tolerances);
    }
    values[n] = v;
    tolerances[n++] = tolerance;
  };
  const addVector = (v, tolerance) => {
    add(v.x, tolerance);
    add(v.y, tolerance);
    add(v.z, tolerance);
  };
  // Quaternion components change by about half the angle turned.
  const addQuaternion = (q, turn) => {
    addVector(q, turn / 2);
    add(q.w, turn / 2);
  };
  const answer = () => ({ values: values.subarray(0, n), tolerances: tolerances.subarray(0, n) });

  // { values, tolerances } of the picture the stage would draw now.
  return function pictureOf(stage, model) {
    const { renderer, camera } = stage;
    n = 0;
    add(renderer.domElement.width, EXACT);
    add(renderer.domElement.height, EXACT);
    add(renderer.clippingPlanes.length, EXACT);
    add(stage.ambient.intensity, EXACT);
    add(stage.keyLight.intensity, EXACT);
    for (const e of camera.projectionMatrix.elements) add(e, EXACT);
    if (!model) {
      addVector(camera.position, EXACT);
      addQuaternion(camera.quaternion, EXACT);
      return answer();
    }
    const pixel = metresPerPixel(stage, model);
    const shift = SHIFT_PX * pixel;
    add(stage.cutPlane.constant, shift);
    addVector(camera.position, shift);
    // Turning the camera moves everything by its distance times the angle.
    addQuaternion(camera.quaternion, SHIFT_PX / (renderer.domElement.height / 2 / Math.tan(THREE.MathUtils.degToRad(camera.fov / 2))));
    const { scene } = model.vrm;
    add(idOf(model.vrm), EXACT);
    addVector(scene.position, shift);
    addQuaternion(scene.quaternion, shift / Math.max(model.height, MIN_REACH));
    addVector(scene.scale, EXACT);
    for (const { bone, reach } of boneReaches(model.vrm)) {
      addQuaternion(bone.quaternion, shift / reach);
      addVector(bone.position, shift);
    }
    for (const expression of model.vrm.expressionManager?.expressions ?? []) add(expression.weight, WEIGHT_TOLERANCE);
    return answer();
  };
}

// Remembers the last drawn picture; a picture whose every value lies within its tolerance of
// that one shows the same, so it need not be drawn.
export function createPictureMemory() {
  let drawn = null;
  return {
    changed({ values, tolerances }) {
      const same =
        drawn &&
        drawn.length === values.length &&
        values.every((v, i) => Math.abs(v - drawn[i]) <= tolerances[i]);
      if (same) return false;
      drawn = Float64Array.from(values);
      return true;
    },
    // The drawn picture is gone (a lost drawing surface came back empty): draw the next step.
    forget() {
      drawn = null;
    },
  };
}
