// The extra actions, joined after the base actions in the catalogue (actions.js).
import {
  TAU, GROUP,
  smooth as S, envelope as env, pulse, armsUp, armsForward, armsOut, rightHandToFace,
} from "./action-utils.js";

const { sin, cos, abs, max, min, PI } = Math;

export const EXTRA_ACTIONS = {
  wink: {
    group: GROUP.greet, label: "윙크", duration: 1.6,
    apply(c, p) {
      const e = env(p, 0.15, 0.3);
      const shut = S(0.2, 0.3, p) * (1 - S(0.6, 0.7, p));
      c.expr("blinkLeft", shut);
      c.expr("happy", 0.5 * e);
      c.rot("head", 0, 0, -0.15 * e);
      c.rot("rightUpperArm", 0, 0, -0.5 * e);
    },
  },
  blowKiss: {
    group: GROUP.greet, label: "쪽 손키스", duration: 2.4,
    apply(c, p) {
      const toMouth = S(0.05, 0.3, p) * (1 - S(0.45, 0.6, p));
      const throwOut = S(0.45, 0.6, p) * (1 - S(0.8, 1, p));
      rightHandToFace(c, toMouth);
      c.rot("rightUpperArm", 0, 0.6 * throwOut, -1.6 * throwOut);
      c.expr("ou", toMouth);
      c.expr("happy", throwOut);
      c.expr("blinkRight", 0.8 * throwOut);
    },
  },
  fighting: {
    group: GROUP.greet, label: "파이팅!", duration: 1.8,
    apply(c, p, t) {
      const e = env(p, 0.1, 0.25);
      const pump = pulse(10 * t);
      c.rot("rightUpperArm", 0, 0, -(1.6 + 0.8 * pump) * e);
      c.rot("rightLowerArm", 0, 0, -1.2 * e);
      c.rot("spine", -0.05 * e, 0, 0);
      c.lift(0.01 * pump * e);
      c.expr("happy", e);
      c.expr("aa", 0.5 * pump * e);
    },
  },
  thumbsUp: {
    group: GROUP.greet, label: "엄지척", duration: 2,
    apply(c, p) {
      const e = env(p, 0.15, 0.25);
      c.rot("rightUpperArm", 0, 1.3 * e, -1.2 * e);
      c.rot("rightLowerArm", 0, 0, -0.8 * e);
      c.rot("head", 0, 0, 0.12 * e);
      c.expr("happy", e);
      c.expr("blinkRight", 0.6 * e);
    },
  },
  please: {
    group: GROUP.greet, label: "부탁해요", duration: 2.6,
    apply(c, p, t) {
      const e = env(p, 0.15, 0.2);
      armsForward(c, e, 0.6);
      c.rot("leftLowerArm", 0, -0.9 * e, 0);
      c.rot("rightLowerArm", 0, 0.9 * e, 0);
      c.rot("head", 0.1 * e, 0, 0.2 * e);
      c.rot("spine", (0.05 + 0.03 * pulse(6 * t)) * e, 0, 0);
      c.expr("sad", 0.4 * e);
      c.expr("happy", 0.3 * e);
    },
  },
  byeBye: {
    group: GROUP.greet, label: "빠이빠이", duration: 2.8,
    apply(c, p, t) {
      const e = env(p, 0.15, 0.2);
      c.rot("leftUpperArm", 0, 0, (2.0 + 0.35 * sin(7 * t)) * e);
      c.rot("rightUpperArm", 0, 0, -(2.0 + 0.35 * sin(7 * t + PI)) * e);
      c.rot("hips", 0, 0, 0.04 * sin(3.5 * t) * e);
      c.expr("happy", e);
    },
  },
  lookBack: {
    group: GROUP.gesture, label: "뒤돌아보기", duration: 2.6,
    apply(c, p) {
      const e = S(0.05, 0.3, p) * (1 - S(0.6, 0.9, p));
      c.turn(2.4 * e);
      c.rot("head", 0, -0.5 * e, 0);
      c.expr("surprised", 0.3 * e);
    },
  },
  sniff: {
    group: GROUP.gesture, label: "킁킁", duration: 2.2,
    apply(c, p, t) {
      const e = env(p, 0.2, 0.2);
      c.rot("spine", 0.12 * e, 0, 0);
      c.rot("head", (0.1 + 0.06 * pulse(16 * t)) * e, 0.25 * sin(2.5 * t) * e, 0);
      c.expr("ou", 0.4 * e);
      c.expr("blink", 0.4 * e);
    },
  },
  rubEyes: {
    group: GROUP.gesture, label: "눈 비비기", duration: 2.4,
    apply(c, p, t) {
      const e = env(p, 0.2, 0.2);
      rightHandToFace(c, e);
      c.rot("rightLowerArm", 0.15 * sin(14 * t) * e, 0, 0);
      c.rot("head", 0.15 * e, 0, -0.1 * e);
      c.expr("blink", e);
      c.expr("sad", 0.3 * e);
    },
  },
  fanSelf: {
    group: GROUP.gesture, label: "덥다 부채질", duration: 2.6,
    apply(c, p, t) {
      const e = env(p, 0.15, 0.2);
      rightHandToFace(c, 0.8 * e);
      c.rot("rightLowerArm", 0, 0, 0.5 * sin(16 * t) * e);
      c.rot("head", -0.15 * e, 0, 0.1 * e);
      c.expr("sad", 0.3 * e);
      c.expr("aa", 0.4 * e);
    },
  },
  shakeOff: {
    group: GROUP.gesture, label: "부르르 털기", duration: 1.6,
    apply(c, p, t) {
      const e = env(p, 0.1, 0.3);
      // The shake slows from 22 rad/s to about 6; the angle comes from the phase (the
      // integral of the speed) so it never jumps while the speed changes.
      const phase = 22 * t - 5 * t * t;
      const shake = sin(phase) * e;
      c.rot("hips", 0, 0.1 * shake, 0);
      c.rot("spine", 0, -0.12 * shake, 0.04 * shake);
      c.rot("head", 0, 0.2 * shake, 0);
      armsOut(c, 0.3 * e);
      c.expr("blink", 0.8 * e);
    },
  },
  tripleHop: {
    group: GROUP.dance, label: "폴짝폴짝", duration: 2,
    apply(c, p) {
      const e = env(p, 0.05, 0.15);
      // Three hops.
      const hops = sin(3 * PI * p);
      c.lift(0.04 * abs(hops) * e);
      armsOut(c, 0.5 * e);
      c.rot("head", 0, 0, 0.1 * hops * e);
      c.expr("happy", e);
    },
  },
  sideStep: {
    group: GROUP.dance, label: "옆걸음 스텝", duration: 3.2,
    apply(c, p, t) {
      const e = env(p, 0.1, 0.15);
      const sway = sin(5 * t);
      c.rot("hips", 0, 0.2 * sway * e, 0.06 * sway * e);
      c.rot("leftUpperLeg", 0, 0, 0.3 * max(0, sway) * e);
      c.rot("rightUpperLeg", 0, 0, 0.3 * min(0, sway) * e);
      c.rot("leftUpperArm", 0, 0, (0.4 + 0.3 * sway) * e);
      c.rot("rightUpperArm", 0, 0, (-0.4 + 0.3 * sway) * e);
      c.lift(0.01 * abs(cos(5 * t)) * e);
      c.expr("happy", 0.6 * e);
    },
  },
  footTap: {
    group: GROUP.dance, label: "박자 타기", duration: 3.2,
    apply(c, p, t) {
      const e = env(p, 0.1, 0.15);
      const tap = pulse(8 * t);
      c.rot("rightUpperLeg", -0.25 * tap * e, 0, 0);
      c.rot("head", 0.1 * tap * e, 0, 0.08 * sin(4 * t) * e);
      c.rot("rightUpperArm", 0, 0, -0.3 * tap * e);
      c.expr("relaxed", 0.6 * e);
      c.expr("ou", 0.3 * e);
    },
  },
  doubleSpin: {
    group: GROUP.dance, label: "빙글빙글 어질", duration: 3.4,
    apply(c, p, t) {
      // Two full turns, then a dizzy sway; happy is full from the first frame.
      const spinning = S(0.02, 0.5, p);
      const dizzy = S(0.45, 0.55, p) * (1 - S(0.85, 1, p));
      c.turn(2 * TAU * spinning);
      armsOut(c, (1 - S(0.4, 0.6, p)) * env(p, 0.05, 0.5) * 0.8);
      c.rot("head", 0, 0, 0.25 * sin(6 * t) * dizzy);
      c.rot("spine", 0, 0, 0.1 * sin(6 * t + 1) * dizzy);
      c.expr("happy", 1 - S(0.4, 0.55, p));
      c.expr("surprised", 0.6 * dizzy);
      c.expr("blink", 0.4 * dizzy);
    },
  },
  wiggle: {
    group: GROUP.mischief, label: "엉덩이 흔들기", duration: 2.6,
    apply(c, p, t) {
      const e = env(p, 0.12, 0.2);
      // Turns its back to the viewer.
      c.turn(PI * S(0, 0.15, p) * (1 - S(0.85, 1, p)));
      c.rot("hips", 0, 0, 0.15 * sin(14 * t) * e);
      c.rot("head", 0, 0.4 * e, 0);
      c.expr("happy", e);
    },
  },
  boo: {
    group: GROUP.mischief, label: "왁! 놀래키기", duration: 2,
    apply(c, p) {
      const crouch = S(0, 0.35, p) * (1 - S(0.4, 0.45, p));
      const pop = S(0.4, 0.45, p) * (1 - S(0.75, 1, p));
      c.lift(-0.03 * crouch + 0.03 * pop);
      c.rot("spine", 0.3 * crouch - 0.1 * pop, 0, 0);
      c.rot("head", 0.2 * crouch, 0, 0);
      armsUp(c, pop, 0.8);
      c.rot("leftLowerArm", 0, 0, 0.8 * pop);
      c.rot("rightLowerArm", 0, 0, -0.8 * pop);
      c.expr("angry", 0.5 * pop);
      c.expr("aa", pop);
    },
  },
  hideSeek: {
    group: GROUP.mischief, label: "까꿍", duration: 2.6,
    apply(c, p) {
      const hide = S(0.05, 0.25, p) * (1 - S(0.55, 0.65, p));
      const show = S(0.55, 0.65, p) * (1 - S(0.85, 1, p));
      armsForward(c, hide, 0.2);
      c.rot("leftLowerArm", 0, 0, 1.7 * hide);
      c.rot("rightLowerArm", 0, 0, -1.7 * hide);
      c.rot("head", 0.2 * hide, 0, 0);
      armsOut(c, show);
      c.lift(0.015 * show);
      c.expr("blink", hide);
      c.expr("happy", show);
      c.expr("aa", 0.6 * show);
    },
  },
  sneakyPeek: {
    group: GROUP.mischief, label: "살금살금", duration: 3.4,
    apply(c, p, t) {
      const e = env(p, 0.15, 0.15);
      const step = pulse(4 * t);
      const step2 = pulse(4 * t + PI);
      c.lift(-0.02 * e);
      c.rot("spine", 0.25 * e, 0, 0);
      c.rot("head", -0.2 * e, 0.4 * sin(1.5 * t) * e, 0);
      c.rot("leftUpperLeg", -0.4 * step * e, 0, 0);
      c.rot("rightUpperLeg", -0.4 * step2 * e, 0, 0);
      armsForward(c, 0.5 * e);
      c.expr("ou", 0.3 * e);
    },
  },
};
