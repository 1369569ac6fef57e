// The catalogue of actions. Each action is a pure function of its progress p (0 to 1) and the
// seconds t since it started; it only adds through the pose context (see action-utils.js).
// Oscillations follow t, not p, so their speed does not depend on the duration.
import {
  TAU, GROUP, ACTION_BONES, ACTION_EXPRESSIONS,
  smooth as S, envelope as env, pulse, armsUp, armsForward, armsOut, rightHandToFace,
} from "./action-utils.js";
import { EXTRA_ACTIONS } from "./actions-extra.js";

export { ACTION_BONES, ACTION_EXPRESSIONS };

const { sin, cos, abs, min, floor, PI } = Math;

// robotDance's four poses, as (a, b), one every quarter second.
const ROBOT_POSES = [[1, 0], [0, 1], [-1, 0], [0, -1]];

const BASE_ACTIONS = {
  wave: {
    group: GROUP.greet, label: "손 흔들기", duration: 2.6,
    apply(c, p, t) {
      const e = env(p, 0.2, 0.2);
      c.rot("rightUpperArm", 0, 0, -1.9 * e);
      c.rot("rightLowerArm", 0, 0, (-0.9 + 0.45 * sin(9 * t)) * e);
      c.rot("head", 0, 0, 0.12 * e);
      c.expr("happy", 0.8 * e);
    },
  },
  bothWave: {
    group: GROUP.greet, label: "양손 흔들기", duration: 2.6,
    apply(c, p, t) {
      const e = env(p, 0.2, 0.2);
      armsUp(c, e, 0.6);
      c.rot("leftLowerArm", 0, 0, 0.5 * sin(9 * t) * e);
      c.rot("rightLowerArm", 0, 0, 0.5 * sin(9 * t + PI) * e);
      c.rot("hips", 0, 0, 0.05 * sin(4.5 * t) * e);
      c.expr("happy", e);
    },
  },
  bow: {
    group: GROUP.greet, label: "꾸벅 인사", duration: 2.2,
    apply(c, p) {
      const e = S(0.05, 0.35, p) * (1 - S(0.6, 0.95, p));
      c.rot("spine", 0.35 * e, 0, 0);
      c.rot("chest", 0.15 * e, 0, 0);
      c.rot("head", 0.2 * e, 0, 0);
      c.expr("relaxed", env(p));
    },
  },
  salute: {
    group: GROUP.greet, label: "경례", duration: 2.4,
    apply(c, p) {
      const e = env(p, 0.15, 0.25);
      c.rot("rightUpperArm", 0, 0.4 * e, -1.6 * e);
      c.rot("rightLowerArm", 0, 1.6 * e, -0.6 * e);
      c.rot("spine", -0.05 * e, 0, 0);
      c.rot("head", -0.08 * e, 0, 0);
      c.expr("happy", 0.4 * e);
    },
  },
  nod: {
    group: GROUP.greet, label: "끄덕끄덕", duration: 1.6,
    apply(c, p, t) {
      const e = env(p);
      c.rot("head", 0.3 * pulse(8 * t) * e, 0, 0);
      c.expr("relaxed", 0.5 * e);
    },
  },
  shakeHead: {
    group: GROUP.greet, label: "도리도리", duration: 1.8,
    apply(c, p, t) {
      const e = env(p);
      c.rot("head", 0, 0.4 * sin(11 * t) * e, 0);
      c.expr("ou", 0.4 * e);
    },
  },
  laugh: {
    group: GROUP.greet, label: "깔깔 웃기", duration: 2.4,
    apply(c, p, t) {
      const e = env(p, 0.1, 0.25);
      const bounce = abs(sin(12 * t));
      c.rot("spine", (-0.1 + 0.04 * bounce) * e, 0, 0);
      c.rot("head", -0.2 * e, 0, 0.1 * sin(3 * t) * e);
      c.rot("leftUpperArm", 0, 0, 0.3 * e);
      c.rot("rightUpperArm", 0, 0, -0.3 * e);
      c.lift(0.006 * bounce * e);
      c.expr("happy", e);
      c.expr("aa", 0.7 * bounce * e);
    },
  },
  shy: {
    group: GROUP.greet, label: "부끄부끄", duration: 2.8,
    apply(c, p, t) {
      const e = env(p, 0.2, 0.25);
      armsForward(c, 0.6 * e, 0.3);
      c.rot("leftLowerArm", 0, -0.8 * e, 0);
      c.rot("rightLowerArm", 0, 0.8 * e, 0);
      c.rot("head", 0.25 * e, -0.3 * e, 0.15 * e);
      c.rot("hips", 0, 0.12 * sin(5 * t) * e, 0);
      c.expr("happy", 0.6 * e);
    },
  },
  angry: {
    group: GROUP.greet, label: "삐짐", duration: 2.6,
    apply(c, p, t) {
      const e = env(p, 0.12, 0.25);
      // Arms folded.
      armsForward(c, 0.7 * e, 0.5);
      c.rot("leftLowerArm", 0, -1.6 * e, 0);
      c.rot("rightLowerArm", 0, 1.6 * e, 0);
      c.rot("head", -0.1 * e, 0.45 * e, 0);
      // Small quick stamps early in the action.
      c.lift(0.004 * pulse(10 * t) * S(0.1, 0.3, p) * (1 - S(0.4, 0.5, p)));
      c.expr("angry", e);
    },
  },
  sad: {
    group: GROUP.greet, label: "시무룩", duration: 3,
    apply(c, p, t) {
      const e = env(p, 0.3, 0.25);
      c.rot("head", 0.3 * e, 0, 0.05 * sin(1.5 * t) * e);
      c.rot("spine", 0.12 * e, 0, 0);
      c.rot("leftShoulder", 0, 0, -0.15 * e);
      c.rot("rightShoulder", 0, 0, 0.15 * e);
      c.expr("sad", e);
    },
  },
  surprised: {
    group: GROUP.greet, label: "깜짝", duration: 1.6,
    apply(c, p) {
      const e = env(p, 0.06, 0.4);
      // One quick jump in the first third, at its own strength.
      c.lift(0.03 * sin(min(3 * p, 1) * PI));
      c.rot("head", -0.15 * e, 0, 0);
      armsOut(c, 0.8 * e);
      c.expr("surprised", e);
      c.expr("oh", 0.6 * e);
    },
  },
  heart: {
    group: GROUP.greet, label: "머리 위 하트", duration: 2.6,
    apply(c, p, t) {
      const e = env(p, 0.2, 0.2);
      // The forearms bend in to make a heart over the head.
      armsUp(c, e, 0.2);
      c.rot("leftLowerArm", 0, 0, 1.2 * e);
      c.rot("rightLowerArm", 0, 0, -1.2 * e);
      c.rot("hips", 0, 0, 0.06 * sin(3 * t) * e);
      c.expr("happy", e);
    },
  },
  tilt: {
    group: GROUP.gesture, label: "갸웃", duration: 2.2,
    apply(c, p) {
      const e = env(p, 0.25, 0.3);
      c.rot("head", 0, 0, 0.35 * e);
      c.rot("neck", 0, 0, 0.1 * e);
      c.rot("spine", 0, 0, 0.05 * e);
      c.expr("surprised", 0.3 * e);
    },
  },
  lookAround: {
    group: GROUP.gesture, label: "두리번", duration: 3.2,
    apply(c, p) {
      const e = env(p, 0.1, 0.15);
      // One side, then the other, then back to the middle.
      const yaw = 0.7 * sin(TAU * p);
      c.rot("head", 0.05 * e, yaw * e, 0);
      c.rot("chest", 0, 0.25 * yaw * e, 0);
    },
  },
  lookUp: {
    group: GROUP.gesture, label: "하늘 보기", duration: 3,
    apply(c, p, t) {
      const e = env(p, 0.25, 0.25);
      c.rot("head", -0.5 * e, 0.15 * sin(1.2 * t) * e, 0);
      c.rot("spine", -0.08 * e, 0, 0);
      c.expr("oh", 0.3 * e);
    },
  },
  think: {
    group: GROUP.gesture, label: "음… 생각", duration: 3.2,
    apply(c, p, t) {
      const e = env(p, 0.2, 0.2);
      rightHandToFace(c, e);
      c.rot("head", -0.1 * e, 0, (0.2 + 0.04 * sin(2 * t)) * e);
      c.expr("ou", 0.5 * e);
    },
  },
  scratchHead: {
    group: GROUP.gesture, label: "머리 긁적", duration: 2.6,
    apply(c, p, t) {
      const e = env(p, 0.2, 0.2);
      c.rot("rightUpperArm", 0, 0.3 * e, -2.0 * e);
      c.rot("rightLowerArm", 0, 0, (-1.3 + 0.2 * sin(14 * t)) * e);
      c.rot("head", 0.05 * e, 0, -0.15 * e);
      c.expr("happy", 0.4 * e);
    },
  },
  point: {
    group: GROUP.gesture, label: "저기 가리키기", duration: 2.4,
    apply(c, p) {
      const e = env(p, 0.15, 0.25);
      c.rot("leftUpperArm", 0, -0.4 * e, 1.5 * e);
      c.rot("head", -0.05 * e, -0.35 * e, 0);
      c.rot("chest", 0, -0.15 * e, 0);
      c.expr("surprised", 0.4 * e);
    },
  },
  peek: {
    group: GROUP.gesture, label: "빼꼼", duration: 2.6,
    apply(c, p) {
      const e = env(p, 0.25, 0.25);
      c.rot("hips", 0, 0, 0.12 * e);
      c.rot("spine", 0, 0, 0.2 * e);
      c.rot("head", 0, 0, 0.15 * e);
      c.expr("happy", 0.3 * e);
    },
  },
  clap: {
    group: GROUP.gesture, label: "박수", duration: 2.4,
    apply(c, p, t) {
      const e = env(p, 0.15, 0.2);
      const open = (sin(16 * t) + 1) / 2;
      armsForward(c, e, 0.15 - 0.4 * open);
      c.expr("happy", e);
    },
  },
  shiver: {
    group: GROUP.gesture, label: "덜덜 추워", duration: 2.4,
    apply(c, p, t) {
      const e = env(p, 0.1, 0.2);
      // About five shivers a second; faster looks choppy on screen.
      const jitter = 0.03 * sin(30 * t) * e;
      armsForward(c, 0.6 * e, 0.6);
      c.rot("spine", 0.08 * e, 0, jitter);
      c.rot("head", 0.1 * e, 2 * jitter, 0);
      c.expr("sad", 0.5 * e);
      c.expr("ou", 0.4 * e);
    },
  },
  sneeze: {
    group: GROUP.gesture, label: "에취", duration: 2.2,
    apply(c, p) {
      const inhale = S(0, 0.5, p) * (1 - S(0.5, 0.56, p));
      const achoo = S(0.5, 0.56, p) * (1 - S(0.65, 1, p));
      c.rot("head", -0.3 * inhale + 0.45 * achoo, 0, 0);
      c.rot("spine", -0.1 * inhale + 0.2 * achoo, 0, 0);
      c.lift(0.01 * achoo);
      c.expr("aa", 0.6 * inhale);
      c.expr("blink", achoo);
    },
  },
  stretch: {
    group: GROUP.dance, label: "기지개", duration: 3.4,
    apply(c, p, t) {
      const e = env(p, 0.3, 0.3);
      armsUp(c, e);
      c.rot("spine", -0.12 * e, 0, 0.05 * sin(2 * t) * e);
      c.rot("head", -0.25 * e, 0, 0);
      c.expr("relaxed", e);
      c.lift(0.01 * e);
    },
  },
  sideStretch: {
    group: GROUP.dance, label: "옆구리 스트레칭", duration: 4,
    apply(c, p) {
      const e = env(p, 0.15, 0.15);
      // One side, then the other.
      const side = sin(TAU * p);
      armsUp(c, e, 0.3);
      c.rot("spine", 0, 0, 0.3 * side * e);
      c.rot("chest", 0, 0, 0.15 * side * e);
      c.expr("relaxed", 0.6 * e);
    },
  },
  hooray: {
    group: GROUP.dance, label: "만세", duration: 2.4,
    apply(c, p, t) {
      const e = env(p, 0.1, 0.2);
      const up = pulse(7 * t);
      armsUp(c, e * (0.5 + 0.5 * up));
      c.lift(0.02 * up * e);
      c.expr("happy", e);
      c.expr("aa", 0.5 * up * e);
    },
  },
  hop: {
    group: GROUP.dance, label: "깡충", duration: 1.2,
    apply(c, p) {
      const e = env(p, 0.1, 0.3);
      // Two bounces, the second lower, at their own strength.
      c.lift(0.05 * abs(sin(TAU * p)) * (1 - p));
      armsOut(c, 0.55 * e);
      c.expr("happy", e);
    },
  },
  bigJump: {
    group: GROUP.dance, label: "높이 점프", duration: 1.6,
    apply(c, p) {
      // Crouch, leap, crouch on landing.
      const crouch = S(0, 0.25, p) * (1 - S(0.25, 0.32, p)) + S(0.75, 0.82, p) * (1 - S(0.85, 1, p));
      const air = p > 0.3 && p < 0.8 ? sin(((p - 0.3) / 0.5) * PI) : 0;
      c.lift(0.12 * air - 0.02 * crouch);
      c.rot("leftUpperLeg", -0.6 * crouch, 0, 0);
      c.rot("rightUpperLeg", -0.6 * crouch, 0, 0);
      c.rot("leftLowerLeg", 1.0 * crouch, 0, 0);
      c.rot("rightLowerLeg", 1.0 * crouch, 0, 0);
      c.rot("spine", 0.2 * crouch, 0, 0);
      armsUp(c, air);
      c.expr("happy", env(p));
    },
  },
  spin: {
    group: GROUP.dance, label: "한 바퀴", duration: 1.8,
    apply(c, p) {
      const e = env(p, 0.1, 0.25);
      // One full turn, so it ends facing the viewer again.
      c.turn(TAU * S(0.05, 0.85, p));
      c.lift(0.025 * sin(PI * p));
      armsOut(c, 0.65 * e);
      c.expr("happy", e);
    },
  },
  dance: {
    group: GROUP.dance, label: "흔들흔들 춤", duration: 4,
    apply(c, p, t) {
      const e = env(p, 0.15, 0.2);
      const beat = sin(6 * t);
      c.rot("hips", 0, 0, 0.08 * beat * e);
      c.rot("spine", 0, 0, -0.1 * beat * e);
      c.rot("head", 0, 0, 0.15 * beat * e);
      c.rot("leftUpperArm", 0, 0, (0.9 + 0.4 * beat) * e);
      c.rot("rightUpperArm", 0, 0, (-0.9 + 0.4 * beat) * e);
      c.lift(0.012 * abs(cos(6 * t)) * e);
      c.expr("happy", 0.7 * e);
    },
  },
  robotDance: {
    group: GROUP.dance, label: "로봇 춤", duration: 4,
    apply(c, p, t) {
      const e = env(p, 0.08, 0.1);
      // Hard cuts between the poses: no blending is the point.
      const [a, b] = ROBOT_POSES[floor(4 * t) % 4];
      c.rot("leftUpperArm", 0, 0, (0.8 + 0.6 * a) * e);
      c.rot("leftLowerArm", 0, 0, 1.0 * b * e);
      c.rot("rightUpperArm", 0, 0, (-0.8 + 0.6 * b) * e);
      c.rot("rightLowerArm", 0, 0, 1.0 * a * e);
      c.rot("head", 0, 0.3 * a * e, 0);
      c.rot("chest", 0, 0.2 * b * e, 0);
      c.expr("oh", 0.3 * e);
    },
  },
  march: {
    group: GROUP.dance, label: "제자리 행진", duration: 3.6,
    apply(c, p, t) {
      const e = env(p, 0.1, 0.15);
      const l = pulse(7 * t);
      const r = pulse(7 * t + PI);
      c.rot("leftUpperLeg", -0.7 * l * e, 0, 0);
      c.rot("leftLowerLeg", 0.9 * l * e, 0, 0);
      c.rot("rightUpperLeg", -0.7 * r * e, 0, 0);
      c.rot("rightLowerLeg", 0.9 * r * e, 0, 0);
      // The same y on both arms swings them opposite ways.
      c.rot("leftUpperArm", 0, 0.6 * (r - l) * e, 0);
      c.rot("rightUpperArm", 0, 0.6 * (r - l) * e, 0);
      c.lift(0.008 * (l + r) * e);
      c.expr("happy", 0.5 * e);
    },
  },
  squat: {
    group: GROUP.dance, label: "스쿼트", duration: 3.6,
    apply(c, p, t) {
      const e = env(p, 0.1, 0.15);
      const down = pulse(3.5 * t) * e;
      c.lift(-0.05 * down);
      c.rot("leftUpperLeg", -0.9 * down, 0, 0);
      c.rot("rightUpperLeg", -0.9 * down, 0, 0);
      c.rot("leftLowerLeg", 1.6 * down, 0, 0);
      c.rot("rightLowerLeg", 1.6 * down, 0, 0);
      c.rot("spine", 0.25 * down, 0, 0);
      armsForward(c, e);
      c.expr("angry", 0.3 * down);
    },
  },
  hula: {
    group: GROUP.dance, label: "훌라", duration: 4,
    apply(c, p, t) {
      const e = env(p, 0.15, 0.2);
      const sway = sin(4 * t);
      const forearm = 0.6 * sin(4 * t + 1) * e;
      c.rot("hips", 0, 0, 0.12 * sway * e);
      c.rot("spine", 0, 0, -0.14 * sway * e);
      c.rot("leftUpperArm", 0, 0, (0.8 + 0.3 * sway) * e);
      c.rot("leftLowerArm", 0, 0, forearm);
      c.rot("rightUpperArm", 0, 0, (-0.8 + 0.3 * sway) * e);
      c.rot("rightLowerArm", 0, 0, forearm);
      c.expr("relaxed", 0.7 * e);
    },
  },
  sleepy: {
    group: GROUP.rest, label: "꾸벅꾸벅", duration: 4.5,
    apply(c, p) {
      // Nods off, then wakes with a start and shakes the head.
      const doze = env(p, 0.35, 0.05) * (1 - S(0.75, 0.8, p));
      const waking = p > 0.78 ? 1 - S(0.78, 1, p) : 0;
      c.rot("head", 0.35 * doze, 0.2 * sin(60 * (p - 0.78)) * waking, 0.1 * doze);
      c.rot("spine", 0.08 * doze, 0, 0);
      c.expr("relaxed", doze);
      c.expr("blink", 0.85 * doze);
      c.expr("surprised", 0.6 * waking);
    },
  },
  yawn: {
    group: GROUP.rest, label: "하품", duration: 3.2,
    apply(c, p) {
      const e = env(p, 0.3, 0.3);
      c.rot("rightUpperArm", 0, 0, -2.4 * e);
      c.rot("leftUpperArm", 0, -1.2 * e, 1.0 * e);
      c.rot("head", -0.25 * e, 0, 0.1 * e);
      c.rot("spine", -0.08 * e, 0, 0);
      c.expr("aa", e);
      c.expr("blink", 0.7 * e);
    },
  },
  breathe: {
    group: GROUP.rest, label: "심호흡", duration: 4,
    apply(c, p) {
      const inhale = sin(PI * p);
      armsOut(c, 0.6 * inhale);
      c.rot("spine", -0.1 * inhale, 0, 0);
      c.rot("head", -0.15 * inhale, 0, 0);
      c.lift(0.006 * inhale);
      c.expr("relaxed", inhale);
      c.expr("blink", 0.6 * inhale);
    },
  },
  hum: {
    group: GROUP.rest, label: "콧노래", duration: 3.6,
    apply(c, p, t) {
      const e = env(p, 0.2, 0.2);
      c.rot("head", 0, 0, 0.15 * sin(3.5 * t) * e);
      c.rot("hips", 0, 0, 0.04 * sin(3.5 * t) * e);
      c.expr("relaxed", 0.7 * e);
      c.expr("ou", (0.3 + 0.4 * pulse(7 * t)) * e);
    },
  },
};

// Catalogue order is menu order and showcase order: the base actions, then the extra ones.
export const ACTIONS = Object.freeze({ ...BASE_ACTIONS, ...EXTRA_ACTIONS });

const ACTION_KEYS = Object.keys(ACTIONS);

export const ACTION_MENU = ACTION_KEYS.map((key) => ({
  key,
  label: ACTIONS[key].label,
  group: ACTIONS[key].group,
}));

// Any action but the previous one (of the catalogue, or of the keys `among`), each equally
// likely; random is uniform in [0, 1).
export function pickRandomAction(previousKey, random = Math.random, among = ACTION_KEYS) {
  const keys = among.filter((key) => key !== previousKey);
  return keys[min(floor(random() * keys.length), keys.length - 1)];
}
