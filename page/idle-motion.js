// A looping idle motion from a VRMA animation. three.js's mixer writes a property only when its
// value differs from what it wrote last, so a part the motion holds still would keep whatever the
// per-frame pose reset put there. Each frame therefore puts back the motion's last values before
// the mixer runs, and the pose layers then add on top of the motion as intended.
import * as THREE from 'three';
import { createVRMAnimationClip, VRMLookAtQuaternionProxy } from '@pixiv/three-vrm-animation';

const LOOK_AT_PROXY = 'VRMLookAtQuaternionProxy';

// A clip of a VRM animation for this model. A clip may turn the eyes through a proxy object on
// the model; made here once, so the library has no reason to warn that it is missing.
export function clipFor(vrm, animation) {
  if (vrm.lookAt && !vrm.scene.getObjectByName(LOOK_AT_PROXY)) {
    const proxy = new VRMLookAtQuaternionProxy(vrm.lookAt);
    proxy.name = LOOK_AT_PROXY;
    vrm.scene.add(proxy);
  }
  return createVRMAnimationClip(animation, vrm);
}

// Whether every time and value of the clip is a finite number: a motion file with one NaN in it
// would carry it into the pose, and a body with one NaN bone draws nothing at all.
export function isFiniteClip(clip) {
  return clip.tracks.every((track) => track.times.every(Number.isFinite) && track.values.every(Number.isFinite));
}

// The property one track writes: read(into) answers its value (an array, filled into `into` when
// given, or a number), write(value) puts one in.
export function trackTarget(root, track) {
  const { nodeName, propertyName } = THREE.PropertyBinding.parseTrackName(track.name);
  const node = THREE.PropertyBinding.findNode(root, nodeName);
  if (!node || node[propertyName] === undefined) return null;
  const target = node[propertyName];
  if (typeof target?.toArray === 'function') {
    return { read: (into) => target.toArray(into), write: (value) => target.fromArray(value) };
  }
  return { read: () => node[propertyName], write: (value) => (node[propertyName] = value) };
}

// Null for a clip that is not all finite numbers: such an idle motion is left out, as a broken one is.
export function createIdleMotion(vrm, animation) {
  const clip = clipFor(vrm, animation);
  if (!isFiniteClip(clip)) return null;
  const mixer = new THREE.AnimationMixer(vrm.scene);
  mixer.clipAction(clip).play(); // repeats forever, the mixer's default loop
  const targets = clip.tracks.map((track) => trackTarget(vrm.scene, track)).filter(Boolean);
  let held = null;
  const driven = new Set(clip.tracks.map((track) => THREE.PropertyBinding.parseTrackName(track.name).nodeName));

  return {
    mixer,
    // Whether the motion moves this node (a normalised bone).
    drives: (node) => node != null && driven.has(node.name),
    update(dt) {
      if (held) targets.forEach((target, i) => target.write(held[i]));
      mixer.update(dt);
      held = targets.map((target, i) => target.read(held?.[i]));
    },
  };
}
