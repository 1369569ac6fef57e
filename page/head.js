// Measures the head of a loaded model for the face view: the box of everything at or above a
// cut line just below the neck, and a face point the camera can follow however the head turns.
import * as THREE from 'three';

// The body is cut away from this fraction of the head size below the neck.
export const FACE_CUT = 0.08;

// Height of the cut line for a neck at neckY.
export function cutLineY(head, neckY = head.restNeck.y) {
  return neckY - head.size * FACE_CUT;
}

// Starts measuring the head of a model in its starting pose: null without a neck or head bone,
// else `visit` takes every drawn vertex (skinned, in world space) and `record` answers the head
// record, or null when nothing lies above the cut. `box` is the model's bounding box.
export function headMeasure(vrm, box) {
  const raw = (name) => vrm.humanoid?.getRawBoneNode(name) ?? null;
  const neck = raw('neck') ?? raw('head');
  const headBone = raw('head') ?? neck;
  if (!neck) return null;

  vrm.scene.updateMatrixWorld(true);
  const restNeck = neck.getWorldPosition(new THREE.Vector3());
  const size = box.max.y - restNeck.y;
  if (!(size > 0)) return null;
  const cut = restNeck.y - size * FACE_CUT;

  // Every vertex above the cut counts: ears, whiskers and hair that stick out sideways.
  const headBox = new THREE.Box3();
  return {
    visit(v) {
      if (v.y >= cut) headBox.expandByPoint(v);
    },
    record() {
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
    },
  };
}
