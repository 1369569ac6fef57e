// The frame loop on a clock the test drives: that it steps every animation frame at rest, motion
// every frame on a GPU and at the motion rate on a software renderer, that a frame a little early
// still steps, and that a resting picture is drawn when the model would move by more than half a
// pixel or something else the picture shows changed, and not before.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import * as THREE from 'three';
import { startFrameLoop } from '../../page/frame-loop.js';
import { MOTION_FPS_SOFTWARE, YIELD_FPS_SOFTWARE } from '../../page/frame-pacing.js';
import { createIdleState } from '../../page/idle-life.js';
import { measureReach } from '../../page/model-reach.js';
import { metresPerPixel } from '../../page/picture.js';
import { createPoseGuard } from '../../page/pose-guard.js';
import { drawnVertices } from '../../page/skinned-vertices.js';

const FRAME_MS = 1000 / 60;

// Animation frames on a 60 Hz display. Every fourth frame comes `early` ms ahead of the beat, as
// frames jitter.
function fakeClock({ early = 0 } = {}) {
  let now = 0;
  let beat = 0;
  let queue = [];
  const isEarly = (b) => b % 4 === 3;
  return {
    frame(run) {
      queue.push(run);
    },
    get beat() {
      return beat;
    },
    // Whether the last frame run was an early one.
    get lastEarly() {
      return isEarly(beat);
    },
    // Runs the frames of the next `ms`.
    advance(ms) {
      const end = now + ms;
      for (;;) {
        const at = (beat + 1) * FRAME_MS - (isEarly(beat + 1) ? early : 0);
        if (at > end) break;
        beat++;
        now = at;
        const due = queue;
        queue = [];
        for (const run of due) run(now);
      }
      now = end;
    },
  };
}

// A model with the bones breathing and gaze move (without spine and chest it does not breathe),
// a blink expression, and nothing else.
function fakeModel(bones = ['hips', 'spine', 'chest', 'head']) {
  const scene = new THREE.Object3D();
  // A chain, each bone 0.3 m above the one before, up to the top of the head.
  const nodes = new Map([...bones, 'top'].map((name) => [name, new THREE.Bone()]));
  let parent = scene;
  for (const bone of nodes.values()) {
    parent.add(bone);
    if (parent !== scene) bone.position.y = 0.3;
    parent = bone;
  }
  // What is drawn: a point at the top of the head, and the tip of the nose 0.1 m in front of it.
  const face = new THREE.BufferGeometry().setAttribute('position', new THREE.Float32BufferAttribute([0, 0, 0, 0, 0, 0.1], 3));
  nodes.get('top').add(new THREE.Mesh(face));
  const blink = { weight: 0 };
  const bone = (name) => nodes.get(name) ?? null;
  const vrm = {
    scene,
    meta: { metaVersion: '1' },
    humanoid: { getNormalizedBoneNode: bone, getRawBoneNode: bone, update() {} },
    expressionManager: { expressions: [blink], setValue: (name, w) => { if (name === 'blink') blink.weight = w; } },
    update() {},
  };
  return {
    vrm,
    center: new THREE.Vector3(0, 0.8, 0),
    height: 1.6,
    width: 0.4,
    ctx: {},
    resetPose: () => nodes.forEach((bone) => bone.rotation.set(0, 0, 0)),
    reach: measureReach(scene, drawnVertices(scene)),
    keepGoodPose: createPoseGuard(vrm).keep,
  };
}

// The page's parts the loop reads, on a fake renderer that counts draws.
function setup({ software = true, model = fakeModel(), early = 0 } = {}) {
  const clock = fakeClock({ early });
  const stage = {
    software,
    renderer: {
      domElement: Object.assign(new EventTarget(), { width: 288, height: 384, style: { opacity: '1' } }),
      clippingPlanes: [],
      render() {},
      getContext: () => ({}),
    },
    camera: new THREE.PerspectiveCamera(25, 288 / 384, 0.05, 50),
    scene: new THREE.Scene(),
    cutPlane: new THREE.Plane(new THREE.Vector3(0, 1, 0), 0),
    ambient: { intensity: 0.8 },
    keyLight: { intensity: 1.9 },
    lookTarget: new THREE.Object3D(),
  };
  stage.camera.position.set(0, 0.8, 6);
  const parts = {
    stage,
    character: { current: model, followFace() {} },
    // The pointer in the middle of the window: the gaze has nowhere to go.
    idle: { ...createIdleState(), cursor: { x: 144, y: 192, w: 288, h: 384 } },
    player: { state: { action: null }, update() {} },
    dragMotion: { busy: false, update() {} },
    walkMotion: { busy: false, update() {} },
    pointer: { press: null, redrawn() {} },
    // Other characters' pages: `heard` while one of them moves; `told` counts this page's words.
    neighbours: { heard: false, told: 0, tell() { this.told++; }, moving() { return this.heard; } },
  };
  // Blinks every 4.25 s, so that no test meets one by chance.
  const stats = startFrameLoop({ ...parts, onShown() {}, clock, random: () => 0.5 });
  // The loop's counts over the next `ms`.
  const over = (ms) => {
    const from = { ...stats };
    clock.advance(ms);
    return Object.fromEntries(['frames', 'steps', 'drawn'].map((k) => [k, stats[k] - from[k]]));
  };
  over(1000); // settled: the first frames and the first blink are past
  return { ...parts, clock, over };
}

// Moves the clock on to just after the next step.
function justStepped({ over }) {
  for (let ms = 0; ms < 1000; ms++) if (over(1).steps > 0) return;
  throw new Error('no step in a second');
}

describe('pacing', () => {
  for (const software of [true, false]) {
    test(`at rest on ${software ? 'a software renderer' : 'a GPU'} every animation frame is a step`, () => {
      const { over } = setup({ software });
      const second = over(1000);
      assert.ok(second.steps >= 59, JSON.stringify(second));
      assert.equal(second.steps, second.frames, JSON.stringify(second));
    });
  }

  const motions = [
    { name: 'walking', start: (p) => { p.walkMotion.busy = true; } },
    { name: 'being dragged', start: (p) => { p.dragMotion.busy = true; } },
    { name: 'playing an action', start: (p) => { p.player.state.action = { key: 'wave', t: 0 }; } },
    { name: 'held down by the mouse', start: (p) => { p.pointer.press = { x: 0, y: 0, dragging: false }; } },
  ];
  const renderers = [
    { software: true, steps: MOTION_FPS_SOFTWARE, what: `at most ${MOTION_FPS_SOFTWARE} steps a second on a software renderer` },
    { software: false, steps: 60, what: 'every animation frame a step on a GPU' },
  ];
  for (const { name, start } of motions) {
    for (const { software, steps, what } of renderers) {
      test(`${name}: ${what}, from the next frame on`, () => {
        const parts = setup({ software });
        start(parts);
        const first = parts.over(FRAME_MS);
        assert.equal(first.steps, 1, `the next animation frame steps: ${JSON.stringify(first)}`);
        const second = parts.over(1000);
        assert.ok(second.steps <= steps && second.steps >= steps - 1, JSON.stringify(second));
        assert.ok(second.drawn <= second.steps, JSON.stringify(second));
      });
    }
  }

  test('back at rest after moving, every frame is a step again', () => {
    const parts = setup();
    parts.walkMotion.busy = true;
    parts.over(500);
    parts.walkMotion.busy = false;
    parts.over(200);
    const second = parts.over(1000);
    assert.ok(second.steps >= 59, JSON.stringify(second));
  });

  const early = [
    { early: 1, onTheEarlyFrame: true },
    { early: 3, onTheEarlyFrame: false },
  ];
  for (const { early: ms, onTheEarlyFrame } of early) {
    test(`moving, a frame ${ms} ms before the step is due ${onTheEarlyFrame ? 'steps' : 'leaves it to the next frame'}`, () => {
      const parts = setup({ early: ms });
      const nextFrame = () => {
        for (;;) {
          const frame = parts.over(1);
          if (frame.frames) return frame;
        }
      };
      // The walk starts on a frame after which every other one is due, half of them early ones.
      while (parts.clock.beat % 4 !== 0) nextFrame();
      parts.walkMotion.busy = true;
      nextFrame();
      let onEarly = 0;
      let steps = 0;
      for (let i = 0; i < 60; i++) {
        const frame = nextFrame();
        steps += frame.steps;
        if (frame.steps && parts.clock.lastEarly) onEarly++;
      }
      assert.ok(Math.abs(steps - MOTION_FPS_SOFTWARE) <= 1, `${steps} steps`);
      assert.ok(onTheEarlyFrame ? Math.abs(onEarly - steps / 2) <= 1 : onEarly === 0, `${onEarly} of ${steps} steps on the early frames`);
    });
  }
});

describe('drawing', () => {
  test('a breathing character at rest is drawn, but far less often than it steps', () => {
    const { over } = setup();
    const tenSeconds = over(10000);
    assert.ok(tenSeconds.drawn >= 5, JSON.stringify(tenSeconds));
    assert.ok(tenSeconds.drawn < tenSeconds.steps / 4, JSON.stringify(tenSeconds));
  });

  test('without a model nothing is drawn after the first frame', () => {
    const { over } = setup({ model: null });
    const second = over(1000);
    assert.equal(second.drawn, 0, JSON.stringify(second));
    assert.ok(second.steps >= 59, JSON.stringify(second));
  });

  test('a resting model turning slowly is drawn when it would move by more than half a pixel, and not before', () => {
    const model = fakeModel(['hips', 'head']);
    const head = model.vrm.humanoid.getNormalizedBoneNode('head');
    const RATE = 0.01; // radians a second, about the view's axis
    let turned = 0;
    model.playIdle = (dt) => {
      turned += RATE * dt;
      head.rotation.z = turned;
    };
    const parts = setup({ model });
    parts.over(5000);
    parts.idle.blinkIn = Infinity;
    // The top of the head lies 0.3 m from the head's joint, across the view.
    const pixelsMoved = () => (turned * 0.3) / metresPerPixel(parts.stage, model);
    const drawnAt = [];
    let from = turned;
    for (let i = 0; i < 600; i++) {
      if (parts.over(FRAME_MS).drawn) {
        drawnAt.push((turned - from) * 0.3 / metresPerPixel(parts.stage, model));
        from = turned;
      }
    }
    assert.ok(pixelsMoved() > 1, 'it moved');
    assert.ok(drawnAt.length >= 2, JSON.stringify(drawnAt));
    // Drawn on the step before it would pass half a pixel.
    const perFrame = (RATE * FRAME_MS * 0.3) / 1000 / metresPerPixel(parts.stage, model);
    for (const moved of drawnAt.slice(1)) assert.ok(moved <= 0.5 && moved > 0.5 - 2 * perFrame, JSON.stringify({ drawnAt, perFrame }));
  });

  test('a pose that is not all finite numbers is never drawn: the last good pose stays', () => {
    const parts = setup({ software: false, model: fakeModel(['hips', 'head']) });
    parts.over(5000);
    parts.idle.blinkIn = Infinity;
    const head = parts.character.current.vrm.humanoid.getNormalizedBoneNode('head');
    // A moving layer that turns the head a little on every step, and once by NaN.
    let steps = 0;
    let bad = false;
    parts.player.state.action = { key: 'nod', t: 0 };
    parts.player.update = () => {
      steps++;
      head.rotation.x = bad ? NaN : steps * 0.01;
    };
    parts.over(200);
    const good = head.quaternion.toArray();
    bad = true;
    const next = parts.over(1000 / 60);
    assert.equal(next.steps, 1, JSON.stringify(next));
    assert.equal(next.drawn, 0, JSON.stringify(next));
    assert.deepEqual(head.quaternion.toArray(), good);
    bad = false;
    assert.equal(parts.over(1000 / 60).drawn, 1);
  });

  // Each change to what the picture shows is drawn at the next animation frame. The model does
  // not breathe, so that nothing else changes the picture meanwhile.
  const changes = [
    { name: 'nothing', change: () => {}, drawn: 0 },
    { name: 'brightness', change: (p) => { p.stage.ambient.intensity *= 1.01; } },
    { name: 'the drawing size', change: (p) => { p.stage.renderer.domElement.width += 1; } },
    { name: 'the face view', change: (p) => { p.stage.renderer.clippingPlanes = [p.stage.cutPlane]; } },
    { name: 'the camera', change: (p) => { p.stage.camera.position.z += 0.01; } },
    { name: 'another model', change: (p) => { p.character.current = fakeModel(['hips', 'head']); } },
    { name: 'the gaze (the pointer far to one side)', change: (p) => { p.idle.cursor = { x: 5000, y: 0, w: 288, h: 384 }; } },
    { name: 'the pointer (moved to the window\'s edge)', change: (p) => { p.idle.cursor = { x: 0, y: 192, w: 288, h: 384 }; } },
    { name: 'the pointer beyond where the gaze follows', change: (p) => { p.idle.cursor = { x: 5000, y: 192, w: 288, h: 384 }; },
      before: (p) => { p.idle.cursor = { x: 4000, y: 192, w: 288, h: 384 }; p.over(10000); }, drawn: 0 },
    { name: 'an expression (a blink)', change: (p) => { p.idle.blinkT = 0; } },
    { name: 'the drawing surface (lost and back)', change: (p) => p.stage.renderer.domElement.dispatchEvent(new Event('webglcontextrestored')) },
  ];
  for (const { name, change, before = () => {}, drawn = 1 } of changes) {
    test(`a change of ${name} is drawn at the next animation frame${drawn ? '' : ' (none)'}`, () => {
      const parts = setup({ model: fakeModel(['hips', 'head']) });
      parts.over(5000); // the first blink is over
      parts.idle.blinkIn = Infinity;
      before(parts);
      parts.over(FRAME_MS);
      change(parts);
      const next = parts.over(FRAME_MS);
      assert.equal(next.steps, 1, JSON.stringify(next));
      assert.equal(next.drawn, drawn, JSON.stringify(next));
    });
  }
});

describe('beside a moving neighbour', () => {
  // Each from a settled rest, the neighbour moving from then on, no blink due unless one starts.
  const cases = [
    { name: 'a resting character on a software renderer yields', steps: YIELD_FPS_SOFTWARE },
    { name: 'on a GPU it steps every frame', software: false, steps: 60 },
    { name: 'moving itself, it steps at the motion rate', start: (p) => { p.walkMotion.busy = true; }, steps: MOTION_FPS_SOFTWARE },
    { name: 'blinking, it steps every frame', start: (p) => { p.idle.blinkT = 0; }, ms: 150, steps: 9 },
    // Far to the side the head has turned as far as it goes, and only the eyes follow.
    { name: 'while the pointer moves, it steps every frame',
      start: (p) => { p.idle.cursor = { x: 400, y: 192, w: 288, h: 384 }; p.over(10000); },
      everyFrame: (p) => { p.idle.cursor = { ...p.idle.cursor, x: p.idle.cursor.x + 1 }; }, steps: 60 },
    { name: 'while the gaze still turns, it steps every frame',
      start: (p) => { p.idle.cursor = { x: 5000, y: 192, w: 288, h: 384 }; }, ms: 500, steps: 30 },
  ];
  for (const { name, software = true, start = () => {}, everyFrame = () => {}, ms = 1000, steps } of cases) {
    test(`${name}: ${steps} steps in ${ms} ms`, () => {
      const parts = setup({ software });
      parts.idle.blinkIn = Infinity;
      justStepped(parts);
      parts.neighbours.heard = true;
      start(parts);
      let taken = 0;
      for (let t = 0; t < ms; t += FRAME_MS) {
        everyFrame(parts);
        taken += parts.over(FRAME_MS).steps;
      }
      assert.ok(Math.abs(taken - steps) <= 1, `${taken} steps`);
    });
  }

  test('a moving character tells its neighbours, a resting one does not', () => {
    const parts = setup();
    parts.over(1000);
    assert.equal(parts.neighbours.told, 0);
    parts.player.state.action = { key: 'wave', t: 0 };
    parts.over(1000);
    assert.ok(parts.neighbours.told >= 59, `${parts.neighbours.told} words`);
  });

  test('yielding, it blinks as often as at rest: a held-back step advances by the time it waited', () => {
    const blinksIn = (parts, seconds) => {
      let blinks = 0;
      let blinking = false;
      for (let t = 0; t < seconds * 1000; t += FRAME_MS) {
        parts.over(FRAME_MS);
        if (parts.idle.blinkT >= 0 && !blinking) blinks++;
        blinking = parts.idle.blinkT >= 0;
      }
      return blinks;
    };
    const parts = setup();
    parts.neighbours.heard = true;
    // One blink every 2.5 to 6 s.
    assert.ok(blinksIn(parts, 30) >= 5, 'blinks in 30 s');
  });
});
