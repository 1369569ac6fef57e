// Measures the head of a loaded model for the face view: the box of everything at or above a
// cut line just below the neck, and a face point the camera can follow however the head turns.
import * as THREE from 'three';
import { forEachDrawnVertex } from './skinned-vertices.js';

// The body is cut away from this fraction of the head size below the neck.
export const FACE_CUT = 0.08;

// Height of the cut line for a neck at neckY.
export function cutLineY(head, neckY = head.restNeck.y) {
  return neckY - head.size * FACE_CUT;
}

// Uses the model's raw skeleton bones; `box` is the model's bounding box in its starting pose.
export function measureHead(vrm, box) {
  const raw = (name) => vrm.humanoid?.getRawBoneNode(name) ?? null;
  const neck = raw('neck') ?? raw('head');
  const headBone = raw('head') ?? neck;
  if (!neck) return null;

  vrm.scene.updateMatrixWorld(true);
  const restNeck = neck.getWorldPosition(new THREE.Vector3());
  const size = box.max.y - restNeck.y;
  if (!(size > 0)) return null;
  const cut = restNeck.y - size * FACE_CUT;

  // Every vertex above the cut, skinned: ears, whiskers and hair that stick out sideways count.
  const headBox = new THREE.Box3();
  forEachDrawnVertex(vrm.scene, (v) => {
    if (v.y >= cut) headBox.expandByPoint(v);
  });
  if (headBox.isEmpty()) return null;

  const center = headBox.getCenter(new THREE.Vector3());
  const centerY = (cut + headBox.max.y) / 2;
  const restFace = new THREE.Vector3(center.x, centerY, center.z);
  return {
    neck,
    headBone,
    restNeck,
    size,
    width: headBox.max.x - headBox.min.x,
    height: headBox.max.y - cut,
    centerY,
    x: center.x,
    z: center.z,
    restFace,
    faceLocal: headBone.worldToLocal(restFace.clone()),
  };
}
