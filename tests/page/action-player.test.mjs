import { test } from 'node:test';
import assert from 'node:assert/strict';
import { createActionPlayer, showcaseEntry } from '../../page/action-player.js';

// A three-action catalogue whose apply records what it was called with.
function setup({ random = () => 0.5 } = {}) {
  const applied = [];
  const action = (label, duration) => ({ label, duration, apply: (ctx, p) => applied.push([label, p]) });
  const actions = { a: action('에이', 1), b: action('비', 2), hop: action('깡충', 0.5) };
  const messages = [];
  const picks = [];
  const pickRandom = (previous) => {
    picks.push(previous);
    return previous === 'a' ? 'b' : 'a';
  };
  const player = createActionPlayer({ actions, pickRandom, showMessage: (t) => messages.push(t), random });
  // Runs `seconds` of frames of 1/8 s (exact in binary, so frame counts are exact too).
  const run = (seconds, pressed = false) => {
    for (let i = 0; i < seconds * 8; i++) player.update({}, 0.125, pressed);
  };
  return { player, actions, applied, messages, picks, run };
}

test('the showcase entry counts the catalogue', () => {
  assert.deepEqual(showcaseEntry({ a: {}, b: {} }), { key: 'all', label: '모든 동작 차례로 보기 (2개)', group: '전체 보기' });
});

test('the showcase plays every action in turn with 0.6 s between them, then clears the line', () => {
  const { player, messages, run } = setup();
  player.playAction('all');
  assert.deepEqual(messages, ['1/3 · 에이']);
  run(1 + 0.5); // a ends, then 0.5 s of its gap
  assert.deepEqual(messages, ['1/3 · 에이']);
  run(0.125);
  assert.deepEqual(messages, ['1/3 · 에이', '2/3 · 비']);
  run(2 + 0.625 + 0.5 + 0.625);
  assert.deepEqual(messages.slice(2), ['3/3 · 깡충', '']);
  assert.equal(player.state.showcase, null);
});

test('a known action ends the showcase, an unknown one changes nothing, "all" starts it over', () => {
  const { player, messages } = setup();
  player.playAction('all');
  player.playAction('nope');
  assert.equal(player.state.action.key, 'a');
  player.playAction('b');
  assert.deepEqual(messages, ['1/3 · 에이', '']);
  player.playAction('all');
  player.playAction('all');
  assert.equal(player.state.showcase.index, 1);
});

test('the idle countdown rests while pressed or switched off, then picks an action other than the last', () => {
  const { player, picks, run } = setup({ random: () => 0 }); // every gap is 5 s
  player.playAction('a');
  run(1);
  assert.equal(player.state.action, null);
  run(3, true);
  run(4.875);
  assert.equal(player.state.action, null, 'pressing paused the countdown');
  run(0.125);
  assert.deepEqual(picks, ['a']);
  assert.equal(player.state.action.key, 'b');

  player.setIdleActions(false);
  player.clearAction();
  run(20);
  assert.equal(player.state.action, null);
});

test('an action is applied with its progress until it ends', () => {
  const { player, applied, run } = setup();
  player.playAction('hop');
  run(0.625);
  assert.deepEqual(applied.map(([, p]) => p), [0.25, 0.5, 0.75]);
  assert.equal(player.state.action, null);
});

test('a drag or walk drops the running action and leaves the idle countdown where it was', () => {
  let r = 0.5;
  const { player } = setup({ random: () => r });
  player.playAction('hop');
  player.state.nextActionIn = 2;
  r = 0;
  player.clearAction();
  assert.equal(player.state.action, null);
  assert.equal(player.state.nextActionIn, 2);
  player.clearAction({ freshGap: true });
  assert.equal(player.state.nextActionIn, 5);
});

test('a model swap drops the running action; the showcase goes on after its gap', () => {
  const { player, messages, run } = setup();
  player.playAction('all');
  run(0.5);
  player.clearAction({ freshGap: true });
  assert.equal(player.state.action, null);
  run(0.5);
  assert.deepEqual(messages, ['1/3 · 에이']);
  run(0.125);
  assert.deepEqual(messages, ['1/3 · 에이', '2/3 · 비']);
});

test('switching idle actions on or off draws a fresh gap of 5 to 10 s', () => {
  let r = 0;
  const { player } = setup({ random: () => r });
  // [switch, random, gap]
  for (const [on, random, gap] of [[false, 0.5, 7.5], [true, 0, 5], [true, 0.9, 9.5]]) {
    player.state.nextActionIn = 1;
    r = random;
    player.setIdleActions(on);
    assert.equal(player.state.idleActions, on);
    assert.ok(Math.abs(player.state.nextActionIn - gap) < 1e-9, `${on} ${random}: ${player.state.nextActionIn}`);
  }
});

test("a model's own actions join the catalogue: played on request, among the idle picks, gone with the model", () => {
  const { player, actions } = setup({ random: () => 0 });
  const keysSeen = [];
  const own = { label: 'Wave', duration: 1, apply() {} };
  const withOwn = { ...actions, 'vrma:Wave': own };
  player.setActions(withOwn);
  player.playAction('vrma:Wave');
  assert.equal(player.state.action.key, 'vrma:Wave');

  // The model goes: its action ends at once and can no longer be played.
  player.setActions(actions);
  assert.equal(player.state.action, null);
  player.playAction('vrma:Wave');
  assert.equal(player.state.action, null);

  // The idle choice is offered every key of the current catalogue.
  const picking = createActionPlayer({
    actions: withOwn,
    pickRandom: (previous, random, keys) => (keysSeen.push(keys), keys.at(-1)),
    showMessage() {},
    random: () => 0,
  });
  for (let i = 0; i < 41; i++) picking.update({}, 0.125, false);
  assert.deepEqual(keysSeen, [['a', 'b', 'hop', 'vrma:Wave']]);
  assert.equal(picking.state.action.key, 'vrma:Wave');
});
