// Places the camera so that the whole body or only the head fills the window, and answers the
// foot ratio: how high above the window's bottom edge the feet (or the chin cut) are, as a
// fraction of the window height.
import * as THREE from 'three';
import { followOver } from './follow.js';
import { cutLineY } from './head.js';

// Full view: room around the body for big actions such as hooray, jumps and spins.
export const FRAME_PADDING = 1.6;
// Full view: aim above the centre, which leaves more room above the head.
export const FRAME_LIFT = 0.15;
export const FACE_PADDING = 1.4;
// Per-frame smoothing with which the face camera follows the face.
export const FACE_FOLLOW = 0.12;

function distanceFor(camera, needed) {
  return needed / 2 / Math.tan(THREE.MathUtils.degToRad(camera.fov) / 2);
}

// Near and far follow the framing distance, so that a model of any size that frames is drawn:
// nothing of a posed body comes nearer than this part of the distance, nor farther than this
// many times it.
const NEAR_PART = 0.01;
const FAR_TIMES = 10;

function placeCamera(camera, position, aim) {
  const distance = position.distanceTo(aim);
  camera.near = distance * NEAR_PART;
  camera.far = distance * FAR_TIMES;
  camera.updateProjectionMatrix();
  camera.position.copy(position);
  camera.lookAt(aim);
  camera.updateMatrixWorld();
}

function heightRatio(camera, point) {
  return (point.clone().project(camera).y + 1) / 2;
}

export function createFaceCam() {
  return { pos: new THREE.Vector3(), aim: new THREE.Vector3(), offset: new THREE.Vector3() };
}

export function frameFull(camera, model) {
  const needed = Math.max(model.height, model.width / camera.aspect) * FRAME_PADDING;
  const aim = model.center.clone();
  aim.y += model.height * FRAME_LIFT;
  placeCamera(camera, new THREE.Vector3(aim.x, aim.y, aim.z + distanceFor(camera, needed)), aim);
  const feet = new THREE.Vector3(model.center.x, model.center.y - model.height / 2, model.solesZ);
  return heightRatio(camera, feet);
}

export function frameFace(camera, model, faceCam) {
  const { head } = model;
  const needed = Math.max(head.height, head.width / camera.aspect) * FACE_PADDING;
  faceCam.aim.set(head.x, head.centerY, head.z);
  faceCam.pos.set(head.x, head.centerY, head.z + distanceFor(camera, needed));
  faceCam.offset.set(0, 0, 0);
  placeCamera(camera, faceCam.pos, faceCam.aim);
  const chin = new THREE.Vector3(head.x, cutLineY(head), head.z);
  return Math.max(0, heightRatio(camera, chin));
}

const neckNow = new THREE.Vector3();
const faceNow = new THREE.Vector3();
const target = new THREE.Vector3();

// Every frame in face view, once the pose is final: the cut rides with the neck at once, and the
// camera follows the face sideways and up and down (never in depth, so the face keeps its size).
export function updateFaceCamera(camera, model, faceCam, cutPlane, frames = 1) {
  const { head } = model;
  cutPlane.constant = -cutLineY(head, head.neck.getWorldPosition(neckNow).y);
  head.headBone.updateWorldMatrix(true, false);
  faceNow.copy(head.faceLocal).applyMatrix4(head.headBone.matrixWorld);
  target.set(faceNow.x - head.restFace.x, faceNow.y - head.restFace.y, 0);
  faceCam.offset.lerp(target, followOver(FACE_FOLLOW, frames));
  camera.position.copy(faceCam.pos).add(faceCam.offset);
  camera.lookAt(target.copy(faceCam.aim).add(faceCam.offset));
  camera.updateMatrixWorld();
}
