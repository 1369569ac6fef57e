// A VRM 0.x copy of Nimbi beside its VRM 1.0 original, both prepared and posed the way the page
// does it: every pose layer must put hands and head in the same place on both.
import assert from 'node:assert/strict';
import { before, describe, test } from 'node:test';
import * as THREE from 'three';
import { GLTFLoader } from 'three/examples/jsm/loaders/GLTFLoader.js';
import { VRMLoaderPlugin } from '@pixiv/three-vrm';
import { toGlb } from '../../tools/model-gen/glb.mjs';
import { buildNimbi } from '../../tools/model-gen/nimbi.mjs';
import { toVrm0 } from '../../tools/model-gen/vrm0.mjs';
import { ACTIONS } from '../../page/actions.js';
import { createDragMotion } from '../../page/drag-motion.js';
import { createIdleState, setCursor, updateIdle, updateLook } from '../../page/idle-life.js';
import { measureModel, prepareModel } from '../../page/model-loader.js';
import { createWanderMotion } from '../../page/wander-motion.js';
import { createRecordingPose } from './recording-pose.mjs';

const TOLERANCE_M = 1e-3;
const POINTS = ['leftHand', 'rightHand', 'head', 'leftEye'];

function parse({ json, bin }) {
  const bytes = toGlb(json, bin);
  const loader = new GLTFLoader();
  loader.register((parser) => new VRMLoaderPlugin(parser));
  const buffer = bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength);
  return new Promise((resolve, reject) => loader.parse(buffer, '', resolve, reject));
}

async function loadPrepared(doc) {
  const gltf = await parse(doc);
  const { vrm } = gltf.userData;
  prepareModel(gltf, vrm);
  return measureModel(vrm, null);
}

// One page frame on a model: reset, breathing at time t, gaze towards the cursor, then the
// motion layer (a function of the pose context).
function pose(model, { t = 1.3, cursor = { x: 150, y: 200, w: 300, h: 400 }, layer = () => {} } = {}) {
  const idle = createIdleState();
  setCursor(idle, cursor);
  const target = new THREE.Object3D();
  // The gaze eases in over many frames.
  for (let i = 0; i < 120; i++) {
    model.resetPose();
    updateLook(idle, model, target);
  }
  model.resetPose();
  updateIdle(model.vrm, t);
  updateLook(idle, model, target);
  layer(model.ctx);
  model.vrm.update(0);
  model.vrm.scene.updateMatrixWorld(true);
  return Object.fromEntries(POINTS.map((b) => [b, model.vrm.humanoid.getRawBoneNode(b).getWorldPosition(new THREE.Vector3())]));
}

// Plays a recorded frame of a motion into a model's pose context.
const replay = (frame) => (ctx) => {
  for (const [bone, [x, y, z]] of Object.entries(frame.rot)) ctx.rot(bone, x, y, z);
  ctx.lift(frame.lift);
  ctx.turn(frame.turn);
};

function recorded(motion, drive, frames) {
  const recording = createRecordingPose();
  for (let i = 0; i < frames; i++) {
    drive(i);
    recording.reset();
    motion.update(recording.ctx, 1 / 60);
  }
  return recording.frame;
}

let v1;
let v0;
before(async () => {
  const doc = buildNimbi();
  v1 = await loadPrepared(doc);
  v0 = await loadPrepared(toVrm0(doc));
});

describe('the VRM 0.x copy of Nimbi', () => {
  test('is read by three-vrm as a 0.x avatar facing -Z, with its expressions and look-at', () => {
    assert.equal(v0.vrm.meta.metaVersion, '0');
    assert.equal(v0.vrm.meta.title, 'Nimbi');
    assert.equal(v0.vrm.meta.licenseName, 'CC0');
    assert.ok(Math.abs(v0.baseTurn - Math.PI) < 1e-9, 'turned to face the viewer');
    assert.ok(v0.vrm.lookAt, 'no look-at');
    for (const name of ['happy', 'blink', 'blinkLeft', 'aa', 'surprised']) assert.ok(v0.vrm.expressionManager.getExpression(name), name);
    assert.ok(Math.abs(v0.height - v1.height) < TOLERANCE_M && Math.abs(v0.width - v1.width) < TOLERANCE_M);
  });

  const drag = createDragMotion({ now: () => dragMs });
  let dragMs = 0;
  const walk = createWanderMotion();
  const MOMENTS = [
    ['at rest', {}],
    ['bowing', { layer: (c) => ACTIONS.bow.apply(c, 0.5, 1.1) }],
    ['waving', { layer: (c) => ACTIONS.wave.apply(c, 0.5, 1.3) }],
    ['waving, late', { layer: (c) => ACTIONS.wave.apply(c, 0.8, 2.08) }],
    ['hooray', { layer: (c) => ACTIONS.hooray.apply(c, 0.3, 0.72) }],
    ['hooray, later', { layer: (c) => ACTIONS.hooray.apply(c, 0.6, 1.44) }],
    ['looking up and to the right', { cursor: { x: 300, y: 0, w: 300, h: 400 } }],
    ['looking down and to the left', { cursor: { x: 0, y: 400, w: 300, h: 400 } }],
    ['carried sideways', {
      layer: replay(recorded(drag, (i) => {
        if (i === 0) drag.start(0, 0);
        dragMs += 1000 / 60;
        drag.move(i * 8, i * 2);
      }, 40)),
    }],
    ['walking', { layer: replay(recorded(walk, (i) => i === 0 && walk.set({ walking: true, dir: 1 }), 50)) }],
  ];
  for (const [name, moment] of MOMENTS) {
    test(`puts hands and head where the 1.0 original has them: ${name}`, () => {
      const a = pose(v1, moment);
      const b = pose(v0, moment);
      for (const point of POINTS) {
        const off = a[point].distanceTo(b[point]);
        assert.ok(off < TOLERANCE_M, `${point}: 1.0 ${a[point].toArray()} 0.x ${b[point].toArray()}`);
      }
    });
  }

  test('at rest the arms hang down on both', () => {
    for (const model of [v1, v0]) {
      const at = pose(model);
      assert.ok(at.leftHand.y < at.head.y - 0.3 && at.rightHand.y < at.head.y - 0.3, `${model.vrm.meta.metaVersion}: ${at.leftHand.y}`);
    }
  });

  test('the gaze turns the head towards the pointer on both', () => {
    for (const model of [v1, v0]) {
      const ahead = pose(model).leftEye;
      const upRight = pose(model, { cursor: { x: 300, y: 0, w: 300, h: 400 } }).leftEye;
      const downLeft = pose(model, { cursor: { x: 0, y: 400, w: 300, h: 400 } }).leftEye;
      const v = model.vrm.meta.metaVersion;
      assert.ok(upRight.x > ahead.x + 0.01 && upRight.y > ahead.y + 0.005, `${v}: up and right ${upRight.toArray()}`);
      assert.ok(downLeft.x < ahead.x - 0.01 && downLeft.y < ahead.y - 0.005, `${v}: down and left ${downLeft.toArray()}`);
    }
  });
});
