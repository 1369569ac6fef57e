import { test } from "node:test";
import assert from "node:assert/strict";

import {
  ACTIONS, ACTION_MENU, ACTION_BONES, ACTION_EXPRESSIONS, pickRandomAction,
} from "../../page/actions.js";
import {
  TAU, createActionCtx, captureBasePose, resetPose,
  smooth, envelope, pulse, armsUp, armsForward, armsOut, rightHandToFace,
} from "../../page/action-utils.js";
import { createRecordingPose } from "./recording-pose.mjs";

const EPS = 1e-9;

// The catalogue in menu order: group, then [key, label, seconds].
const CATALOGUE = [
  ["인사·감정", [
    ["wave", "손 흔들기", 2.6], ["bothWave", "양손 흔들기", 2.6], ["bow", "꾸벅 인사", 2.2],
    ["salute", "경례", 2.4], ["nod", "끄덕끄덕", 1.6], ["shakeHead", "도리도리", 1.8],
    ["laugh", "깔깔 웃기", 2.4], ["shy", "부끄부끄", 2.8], ["angry", "삐짐", 2.6],
    ["sad", "시무룩", 3], ["surprised", "깜짝", 1.6], ["heart", "머리 위 하트", 2.6],
  ]],
  ["몸짓", [
    ["tilt", "갸웃", 2.2], ["lookAround", "두리번", 3.2], ["lookUp", "하늘 보기", 3],
    ["think", "음… 생각", 3.2], ["scratchHead", "머리 긁적", 2.6], ["point", "저기 가리키기", 2.4],
    ["peek", "빼꼼", 2.6], ["clap", "박수", 2.4], ["shiver", "덜덜 추워", 2.4], ["sneeze", "에취", 2.2],
  ]],
  ["운동·춤", [
    ["stretch", "기지개", 3.4], ["sideStretch", "옆구리 스트레칭", 4], ["hooray", "만세", 2.4],
    ["hop", "깡충", 1.2], ["bigJump", "높이 점프", 1.6], ["spin", "한 바퀴", 1.8],
    ["dance", "흔들흔들 춤", 4], ["robotDance", "로봇 춤", 4], ["march", "제자리 행진", 3.6],
    ["squat", "스쿼트", 3.6], ["hula", "훌라", 4],
  ]],
  ["휴식", [
    ["sleepy", "꾸벅꾸벅", 4.5], ["yawn", "하품", 3.2], ["breathe", "심호흡", 4], ["hum", "콧노래", 3.6],
  ]],
  ["인사·감정", [
    ["wink", "윙크", 1.6], ["blowKiss", "쪽 손키스", 2.4], ["fighting", "파이팅!", 1.8],
    ["thumbsUp", "엄지척", 2], ["please", "부탁해요", 2.6], ["byeBye", "빠이빠이", 2.8],
  ]],
  ["몸짓", [
    ["lookBack", "뒤돌아보기", 2.6], ["sniff", "킁킁", 2.2], ["rubEyes", "눈 비비기", 2.4],
    ["fanSelf", "덥다 부채질", 2.6], ["shakeOff", "부르르 털기", 1.6],
  ]],
  ["운동·춤", [
    ["tripleHop", "폴짝폴짝", 2], ["sideStep", "옆걸음 스텝", 3.2], ["footTap", "박자 타기", 3.2],
    ["doubleSpin", "빙글빙글 어질", 3.4],
  ]],
  ["장난", [
    ["wiggle", "엉덩이 흔들기", 2.6], ["boo", "왁! 놀래키기", 2], ["hideSeek", "까꿍", 2.6],
    ["sneakyPeek", "살금살금", 3.4],
  ]],
].flatMap(([group, rows]) => rows.map(([key, label, duration]) => ({ key, label, group, duration })));

// One frame of an action on a fresh recording pose.
function sample(key, p, t = p * ACTIONS[key].duration) {
  const pose = createRecordingPose();
  ACTIONS[key].apply(pose.ctx, p, t);
  return pose.frame;
}

// A model as the page's rig sees it: plain rotations, a weight table, a scene root.
function fakeRig({ bones = ACTION_BONES, expressions = [...ACTION_EXPRESSIONS, "blink"], height = 2 } = {}) {
  const rotations = new Map(bones.map((name) => [name, { x: 0.1, y: -0.2, z: 0.3 }]));
  const weights = new Map(expressions.map((name) => [name, 0]));
  return {
    rotations,
    weights,
    bone: (name) => rotations.get(name) ?? null,
    expressions: {
      getValue: (name) => weights.get(name) ?? null,
      setValue: (name, w) => { if (weights.has(name)) weights.set(name, w); },
    },
    scene: { position: { y: 0 }, rotation: { y: 0 } },
    height,
  };
}

test("the page registers the showcase entry and then the 56 actions in catalogue order", () => {
  const count = Object.keys(ACTIONS).length;
  const showcase = { key: "all", label: `모든 동작 차례로 보기 (${count}개)`, group: "전체 보기" };
  const sent = JSON.parse(JSON.stringify([showcase, ...ACTION_MENU]));

  assert.equal(sent.length, 57);
  assert.equal(sent[0].label, "모든 동작 차례로 보기 (56개)");
  assert.deepEqual(sent.slice(1), CATALOGUE.map(({ key, label, group }) => ({ key, label, group })));
  for (const record of ACTION_MENU) assert.deepEqual(Object.keys(record), ["key", "label", "group"]);
  for (const { key, duration } of CATALOGUE) assert.equal(ACTIONS[key].duration, duration, key);

  const perGroup = {};
  for (const { group } of ACTION_MENU) perGroup[group] = (perGroup[group] ?? 0) + 1;
  assert.deepEqual(perGroup, { "인사·감정": 18, "몸짓": 15, "운동·춤": 15, "휴식": 4, "장난": 4 });
});

// What an action may still add at its very first and last frame; everything else must be 0.
const END_EXCEPTIONS = {
  spin: { end: { turn: TAU } },
  doubleSpin: { start: { expr: { happy: 1 } }, end: { turn: 2 * TAU } },
};

test("every action starts and ends at rest", () => {
  for (const key of Object.keys(ACTIONS)) {
    for (const [moment, p] of [["start", 0], ["end", 1]]) {
      const rec = sample(key, p);
      const allowed = END_EXCEPTIONS[key]?.[moment] ?? {};
      const where = `${key} at ${moment}`;
      for (const [bone, xyz] of Object.entries(rec.rot)) {
        for (const v of xyz) assert.ok(Math.abs(v) < EPS, `${where}: ${bone} ${xyz}`);
      }
      for (const [name, w] of Object.entries(rec.expr)) {
        assert.ok(Math.abs(w - (allowed.expr?.[name] ?? 0)) < EPS, `${where}: ${name} ${w}`);
      }
      assert.ok(Math.abs(rec.lift) < EPS, `${where}: lift ${rec.lift}`);
      assert.ok(Math.abs(rec.turn - (allowed.turn ?? 0)) < EPS, `${where}: turn ${rec.turn}`);
    }
  }
});

test("spins turn steadily one way and end facing the way they started", () => {
  for (const [key, turns] of [["spin", 1], ["doubleSpin", 2]]) {
    let previous = 0;
    for (let i = 0; i <= 200; i++) {
      const { turn } = sample(key, i / 200);
      assert.ok(turn >= previous - EPS, `${key} turns back at p=${i / 200}`);
      previous = turn;
    }
    assert.ok(Math.abs(previous - turns * TAU) < EPS, `${key} ends at ${previous}`);
  }
});

test("robotDance holds one of its four poses at a time, in order, with no in-between frames", () => {
  // At full strength the six touched values are exactly these, for (a, b) in order.
  const pose = ([a, b]) => [0.8 + 0.6 * a, 1.0 * b, -0.8 + 0.6 * b, 1.0 * a, 0.3 * a, 0.2 * b];
  const poses = [[1, 0], [0, 1], [-1, 0], [0, -1]].map(pose);
  const { duration } = ACTIONS.robotDance;
  const seen = new Set();
  for (let t = 0.1 * duration; t < 0.88 * duration; t += 1 / 120) {
    const { rot } = sample("robotDance", t / duration, t);
    const got = [
      rot.leftUpperArm[2], rot.leftLowerArm[2], rot.rightUpperArm[2], rot.rightLowerArm[2],
      rot.head[1], rot.chest[1],
    ];
    const index = poses.findIndex((want) => want.every((v, i) => Math.abs(v - got[i]) < EPS));
    assert.equal(index, Math.floor(4 * t) % 4, `pose at t=${t.toFixed(3)}: ${got}`);
    seen.add(index);
  }
  assert.equal(seen.size, 4);
});

test("sneeze shuts the eyes by the maximum rule and keeps a natural blink", () => {
  // [progress, blinker's own weight, blink after the action]
  const cases = [
    [0.6, 0, 1],      // the sneeze itself: fully shut even though the blinker wrote 0
    [0.3, 0.7, 0.7],  // a natural blink during the inhale still shows
    [0.3, 0, 0],      // inhale: no blink asked for
  ];
  for (const [p, blinker, want] of cases) {
    const rig = fakeRig();
    rig.weights.set("blink", blinker);
    ACTIONS.sneeze.apply(createActionCtx(rig), p, p * ACTIONS.sneeze.duration);
    assert.ok(Math.abs(rig.weights.get("blink") - want) < EPS, `p=${p}: ${rig.weights.get("blink")}`);
  }
});

test("pickRandomAction never repeats the previous key and reaches every other one", () => {
  const keys = Object.keys(ACTIONS);
  // [previous key, how many keys it can return]
  for (const [previous, count] of [["hop", 55], [undefined, 56], ["noSuchAction", 56]]) {
    const picked = [];
    for (let i = 0; i < count; i++) picked.push(pickRandomAction(previous, () => (i + 0.5) / count));
    picked.push(pickRandomAction(previous, () => 0), pickRandomAction(previous, () => 1 - 1e-15));
    assert.ok(!picked.includes(previous), `${previous} was picked again`);
    assert.ok(picked.every((key) => keys.includes(key)), `${previous}: ${picked}`);
    assert.equal(new Set(picked).size, count, `${previous}: ${picked.length} picks`);
    assert.deepEqual(picked.slice(0, count), keys.filter((key) => key !== previous));
  }
});

test("actions touch only bones and expressions that the frame reset covers", () => {
  assert.deepEqual(ACTION_BONES, [
    "hips", "spine", "chest", "neck", "head", "leftShoulder", "rightShoulder",
    "leftUpperArm", "rightUpperArm", "leftLowerArm", "rightLowerArm",
    "leftUpperLeg", "rightUpperLeg", "leftLowerLeg", "rightLowerLeg",
  ]);
  assert.deepEqual(ACTION_EXPRESSIONS, [
    "happy", "relaxed", "surprised", "angry", "sad", "aa", "oh", "ou", "blinkLeft", "blinkRight",
  ]);
  const bones = new Set(ACTION_BONES);
  const expressions = new Set([...ACTION_EXPRESSIONS, "blink"]);
  for (const key of Object.keys(ACTIONS)) {
    for (let i = 0; i < 100; i++) {
      const rec = sample(key, i / 100);
      for (const [bone, xyz] of Object.entries(rec.rot)) {
        assert.ok(bones.has(bone), `${key} moves ${bone}`);
        assert.ok(xyz.every(Number.isFinite), `${key}: ${bone} ${xyz}`);
      }
      for (const [name, w] of Object.entries(rec.expr)) {
        assert.ok(expressions.has(name), `${key} sets ${name}`);
        assert.ok(Number.isFinite(w), `${key}: ${name} ${w}`);
      }
      assert.ok(Number.isFinite(rec.lift) && Number.isFinite(rec.turn), key);
    }
  }
});

test("wave at full strength raises the right arm, swings the forearm and smiles", () => {
  const t = 1.3;
  const { rot, expr } = sample("wave", t / 2.6, t);
  assert.deepEqual(rot.rightUpperArm, [0, 0, -1.9]);
  assert.ok(Math.abs(rot.rightLowerArm[2] - (-0.9 + 0.45 * Math.sin(9 * t))) < EPS);
  assert.deepEqual(rot.head, [0, 0, 0.12]);
  assert.equal(expr.happy, 0.8);
});

test("hop bounces twice, the second lower, never above 5 % of the body's height", () => {
  const lifts = Array.from({ length: 121 }, (_, i) => sample("hop", i / 120).lift);
  const peaks = lifts.filter((v, i) => i > 0 && i < 120 && v > lifts[i - 1] && v >= lifts[i + 1]);
  assert.equal(peaks.length, 2, `peaks ${peaks}`);
  assert.ok(peaks[0] > peaks[1] && peaks[1] > 0.01, `peaks ${peaks}`);
  assert.ok(lifts.every((v) => v >= 0 && v <= 0.05), `lifts up to ${Math.max(...lifts)}`);
});

test("actions move the body the way the bones' directions say", () => {
  // [action, seconds in, bone or "lift", axis, sign]: forward bends and raised arms and legs.
  const X = 0, Z = 2;
  const cases = [
    ["bow", 1.1, "spine", X, +1],            // bends forward
    ["sad", 1.5, "head", X, +1],             // hangs the head
    ["lookUp", 1.5, "head", X, -1],          // looks up
    ["wave", 1.3, "rightUpperArm", Z, -1],   // right arm up
    ["point", 1.2, "leftUpperArm", Z, +1],   // left arm up
    ["stretch", 1.7, "leftUpperArm", Z, +1],
    ["stretch", 1.7, "rightUpperArm", Z, -1],
    ["march", Math.PI / 14 + 6 * Math.PI / 7, "leftUpperLeg", X, -1],  // left leg lifted forward
    ["march", Math.PI / 14 + 6 * Math.PI / 7, "leftLowerLeg", X, +1],  // its knee bent
    ["squat", Math.PI / 7, "rightUpperLeg", X, -1],
    ["squat", Math.PI / 7, "rightLowerLeg", X, +1],
    ["squat", Math.PI / 7, "lift", X, -1],   // goes down
    ["bigJump", 0.88, "lift", X, +1],        // in the air
  ];
  for (const [key, t, part, axis, sign] of cases) {
    const rec = sample(key, t / ACTIONS[key].duration, t);
    const value = part === "lift" ? rec.lift : rec.rot[part]?.[axis] ?? 0;
    assert.ok(Math.sign(value) === sign && Math.abs(value) > 0.01, `${key} ${part}[${axis}] at ${t}: ${value}`);
  }
});

test("shared curves", () => {
  const cases = [
    ["smooth below a", smooth(0.2, 0.4, 0.1), 0],
    ["smooth midway", smooth(0.2, 0.4, 0.3), 0.5],
    ["smooth above b", smooth(0.2, 0.4, 0.9), 1],
    ["envelope at start", envelope(0), 0],
    ["envelope in the middle", envelope(0.5), 1],
    ["envelope halfway in", envelope(0.1, 0.2, 0.2), 0.5],
    ["envelope halfway out", envelope(0.9, 0.2, 0.2), 0.5],
    ["envelope default fade-out", envelope(0.925), 0.5],
    ["pulse crest", pulse(Math.PI / 2), 1],
    ["pulse rest", pulse(-Math.PI / 2), 0],
  ];
  for (const [name, got, want] of cases) assert.ok(Math.abs(got - want) < EPS, `${name}: ${got}`);
});

test("shared arm poses", () => {
  // [pose, left upper arm, right upper arm, right lower arm]
  const cases = [
    // Straight forward, as the bones' directions define it.
    [(c) => armsForward(c, 1), [0, -1.4, 1.2], [0, 1.4, -1.2], undefined],
    [(c) => armsForward(c, 0.5, 0.6), [0, -1, 0.6], [0, 1, -0.6], undefined],
    [(c) => armsUp(c, 1, 0.6), [0, 0, 2], [0, 0, -2], undefined],
    [(c) => armsOut(c, 0.5), [0, 0, 0.45], [0, 0, -0.45], undefined],
    [(c) => rightHandToFace(c, 0.5), undefined, [0, 0.6, -0.5], [0, 1, -0.15]],
  ];
  for (const [apply, left, right, rightLower] of cases) {
    const pose = createRecordingPose();
    apply(pose.ctx);
    const { rot } = pose.frame;
    const close = (got, want) => (got === want) || got.every((v, i) => Math.abs(v - want[i]) < EPS);
    for (const [bone, want] of [["leftUpperArm", left], ["rightUpperArm", right], ["rightLowerArm", rightLower]]) {
      assert.ok(close(rot[bone], want), `${apply}: ${bone} ${rot[bone]}`);
    }
  }
});

test("the pose context adds rotations, lifts and turns and raises expressions by the maximum rule", () => {
  const rig = fakeRig({ height: 1.5 });
  const ctx = createActionCtx(rig);
  rig.weights.set("happy", 0.5);
  ctx.rot("head", 0.1, 0.2, 0.3);
  ctx.rot("head", 0.1, 0, 0);
  ctx.lift(0.1);
  ctx.lift(0.1);
  ctx.turn(1);
  const head = rig.rotations.get("head");
  assert.deepEqual([head.x, head.y, head.z].map((v) => +v.toFixed(9)), [0.3, 0, 0.6]);
  assert.ok(Math.abs(rig.scene.position.y - 0.3) < EPS);
  assert.equal(rig.scene.rotation.y, 1);

  // [requested weight, weight before, weight after]
  for (const [request, before, after] of [
    [0.3, 0.5, 0.5], [0.8, 0.5, 0.8], [1.7, 0.5, 1], [-1, 0, 0], [NaN, 0.2, 0.2],
  ]) {
    rig.weights.set("happy", before);
    ctx.expr("happy", request);
    assert.equal(rig.weights.get("happy"), after, `request ${request} over ${before}`);
  }
});

test("parts a model lacks are skipped and the rest of the action plays", () => {
  // [action, progress, the model's bones, the model's expressions, a part that must still move]
  const legs = ["leftUpperLeg", "rightUpperLeg", "leftLowerLeg", "rightLowerLeg"];
  const cases = [
    ["bigJump", 0.5, ACTION_BONES.filter((b) => !legs.includes(b)), ACTION_EXPRESSIONS, "leftUpperArm"],
    ["bigJump", 0.2, ACTION_BONES.filter((b) => !legs.includes(b)), ACTION_EXPRESSIONS, "spine"],
    ["wave", 0.5, ACTION_BONES, ["sad"], "rightUpperArm"],
  ];
  for (const [key, p, bones, expressions, moved] of cases) {
    const rig = fakeRig({ bones, expressions });
    ACTIONS[key].apply(createActionCtx(rig), p, p * ACTIONS[key].duration);
    assert.notDeepEqual(rig.rotations.get(moved), { x: 0.1, y: -0.2, z: 0.3 }, `${key}: ${moved}`);
    assert.deepEqual([...rig.weights.keys()], expressions, key);
  }
  const noFace = { ...fakeRig(), expressions: null };
  ACTIONS.wave.apply(createActionCtx(noFace), 0.5, 1.3);
  assert.equal(noFace.rotations.get("head").z, 0.3 + 0.12);
});

test("the frame reset restores the base pose and clears the action expressions but not blink", () => {
  const rig = fakeRig({ bones: ["head", "hips"] });
  const base = captureBasePose(rig);
  assert.deepEqual([...base.keys()], ["hips", "head"]);
  const ctx = createActionCtx(rig);
  ACTIONS.spin.apply(ctx, 0.5, 0.9);
  ACTIONS.wave.apply(ctx, 0.5, 1.3);
  ctx.lift(0.2);
  rig.weights.set("blink", 0.6);

  resetPose(rig, base, Math.PI);
  assert.deepEqual(rig.rotations.get("head"), { x: 0.1, y: -0.2, z: 0.3 });
  assert.equal(rig.scene.position.y, 0);
  assert.equal(rig.scene.rotation.y, Math.PI);
  for (const name of ACTION_EXPRESSIONS) assert.equal(rig.weights.get(name), 0, name);
  assert.equal(rig.weights.get("blink"), 0.6);
});
