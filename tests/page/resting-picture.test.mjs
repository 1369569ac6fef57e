// What decides that a resting character needs drawing: how far the model has moved from the
// picture on screen, bounded from its pose alone, and the breathing sway held while it stays
// within its share of half a pixel.
import { before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import * as THREE from 'three';
import { frameFull } from '../../page/framing.js';
import { BREATH_PX, breathShift, createHeldBreath } from '../../page/held-breath.js';
import { breathAt } from '../../page/idle-life.js';
import { measureModel } from '../../page/model-loader.js';
import { createPicture } from '../../page/picture.js';
import { drawnVertices } from '../../page/skinned-vertices.js';
import { loadVrm, modelFolder } from './generated-model.mjs';

const W = 288;
const H = 384;

let model;
let stage;
before(async () => {
  const folder = modelFolder();
  try {
    model = measureModel(await loadVrm(folder.generate('nimbi.vrm')), null);
  } finally {
    folder.remove();
  }
  stage = {
    renderer: { domElement: { width: W, height: H }, clippingPlanes: [] },
    camera: new THREE.PerspectiveCamera(25, W / H, 0.05, 50),
    cutPlane: new THREE.Plane(new THREE.Vector3(0, 1, 0), 0),
    ambient: { intensity: 0.8 },
    keyLight: { intensity: 1.9 },
  };
  frameFull(stage.camera, model);
  stage.camera.updateMatrixWorld();
});

// Every vertex where the camera draws it, in pixels.
function onScreen() {
  model.vrm.scene.updateMatrixWorld(true);
  const world = drawnVertices(model.vrm.scene);
  const out = new Float64Array((world.length / 3) * 2);
  const v = new THREE.Vector3();
  for (let i = 0, k = 0; i < world.length; i += 3, k += 2) {
    v.fromArray(world, i).project(stage.camera);
    out[k] = (v.x * W) / 2;
    out[k + 1] = (v.y * H) / 2;
  }
  return out;
}

const farthest = (a, b) => {
  let most = 0;
  for (let i = 0; i < a.length; i += 2) most = Math.max(most, Math.hypot(a[i] - b[i], a[i + 1] - b[i + 1]));
  return most;
};

describe('how far the model moved from the picture on screen', () => {
  const humanoid = () => model.vrm.humanoid;
  // Small turns of the kind a resting character makes, each on its own and all at once.
  const poses = [
    { name: 'nothing', pose: () => {} },
    { name: 'the spine sideways', pose: () => { humanoid().getNormalizedBoneNode('spine').rotation.z += 0.004; } },
    { name: 'the chest forward', pose: () => { humanoid().getNormalizedBoneNode('chest').rotation.x += 0.004; } },
    { name: 'the head turning', pose: () => { humanoid().getNormalizedBoneNode('head').rotation.y += 0.01; } },
    { name: 'an arm', pose: () => { humanoid().getNormalizedBoneNode('leftUpperArm').rotation.x += 0.01; } },
    { name: 'the whole model shifted', pose: () => { model.vrm.scene.position.x += 0.002; } },
    { name: 'all at once', pose: () => {
      humanoid().getNormalizedBoneNode('spine').rotation.z -= 0.003;
      humanoid().getNormalizedBoneNode('chest').rotation.x += 0.003;
      humanoid().getNormalizedBoneNode('head').rotation.x -= 0.01;
      humanoid().getNormalizedBoneNode('rightLowerArm').rotation.z += 0.01;
    } },
  ];
  for (const { name, pose } of poses) {
    test(`${name}: never less than the farthest vertex moved on screen, nor far more`, () => {
      model.resetPose();
      model.vrm.scene.position.set(0, 0, 0);
      model.vrm.update(0);
      const picture = createPicture();
      assert.equal(picture.moved(stage, model), Infinity, 'nothing on screen yet');
      picture.shown(stage, model);
      const shown = onScreen();
      pose();
      model.vrm.humanoid.update();
      const moved = farthest(shown, onScreen());
      const bound = picture.moved(stage, model);
      assert.ok(bound >= moved - 1e-9, `bound ${bound} px, moved ${moved} px`);
      assert.ok(bound <= Math.max(4 * moved, 1e-9), `bound ${bound} px, moved ${moved} px`);
    });
  }

  test('a change of the lights, the drawing size or an expression is a new picture', () => {
    const picture = createPicture();
    picture.shown(stage, model);
    const changes = [
      () => { stage.ambient.intensity += 0.01; },
      () => { stage.renderer.domElement.width += 1; },
      () => { model.vrm.expressionManager.setValue('blink', 0.5); model.vrm.expressionManager.update(); },
    ];
    for (const change of changes) {
      assert.equal(picture.moved(stage, model), 0);
      change();
      assert.equal(picture.moved(stage, model), Infinity);
      picture.shown(stage, model);
    }
  });
});

describe('the held breathing sway', () => {
  // Bones moving what they carry this many pixels a radian.
  const REACH = { spine: 60, chest: 40 };
  // The held and live sway at 60 steps a second over a minute.
  function sway() {
    const held = createHeldBreath();
    const steps = [];
    for (let i = 0; i < 3600; i++) {
      const t = 100 + i / 60;
      steps.push({ held: { ...held.at(t, REACH) }, live: breathAt(t) });
    }
    return steps;
  }

  test('never puts the model farther from the live sway than its share of a pixel', () => {
    for (const { held, live } of sway()) assert.ok(breathShift(held, live, REACH) <= BREATH_PX + 1e-9, JSON.stringify({ held, live }));
  });

  test('taking its pose from ahead, moves on less often than holding the present pose would', () => {
    const steps = sway();
    const changes = steps.filter((s, i) => i > 0 && s.held.chest !== steps[i - 1].held.chest).length;
    let present = null;
    let naive = 0;
    for (const { live } of steps) {
      if (present && breathShift(present, live, REACH) <= BREATH_PX) continue;
      if (present) naive++;
      present = live;
    }
    assert.ok(changes > 10 && changes < naive * 0.8, `${changes} changes, holding the present pose ${naive}`);
  });
});
