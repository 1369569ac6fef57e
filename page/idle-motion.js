// A looping idle motion from a VRMA animation. three.js's mixer writes a property only when its
// value differs from what it wrote last, so a part the motion holds still would keep whatever the
// per-frame pose reset put there. Each frame therefore puts back the motion's last values before
// the mixer runs, and the pose layers then add on top of the motion as intended.
import * as THREE from 'three';
import { createVRMAnimationClip } from '@pixiv/three-vrm-animation';

// Saves and puts back the value one track writes, so that the mixer's write is never skipped.
export function heldProperty(root, track) {
  const { nodeName, propertyName } = THREE.PropertyBinding.parseTrackName(track.name);
  const node = THREE.PropertyBinding.findNode(root, nodeName);
  if (!node || node[propertyName] === undefined) return null;
  const target = node[propertyName];
  if (typeof target?.toArray === 'function') {
    const value = target.toArray();
    return { save: () => target.toArray(value), restore: () => target.fromArray(value) };
  }
  let value = target;
  return {
    save: () => (value = node[propertyName]),
    restore: () => (node[propertyName] = value),
  };
}

export function createIdleMotion(vrm, animation) {
  const mixer = new THREE.AnimationMixer(vrm.scene);
  const clip = createVRMAnimationClip(animation, vrm);
  mixer.clipAction(clip).play(); // repeats forever, the mixer's default loop
  const held = clip.tracks.map((track) => heldProperty(vrm.scene, track)).filter(Boolean);
  let started = false;
  const driven = new Set(clip.tracks.map((track) => THREE.PropertyBinding.parseTrackName(track.name).nodeName));

  return {
    mixer,
    // Whether the motion moves this node (a normalised bone).
    drives: (node) => node != null && driven.has(node.name),
    update(dt) {
      if (started) for (const h of held) h.restore();
      mixer.update(dt);
      for (const h of held) h.save();
      started = true;
    },
  };
}
