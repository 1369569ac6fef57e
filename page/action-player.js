// Plays named actions from the catalogue: on request (menu, click), every few seconds by itself
// when idle actions are on, and all of them in turn for the showcase with a counter on the
// message line.

export const IDLE_GAP_MIN_S = 5;
export const IDLE_GAP_RANDOM_S = 5;
export const SHOWCASE_KEY = 'all';
export const SHOWCASE_GAP_S = 0.6;

export function showcaseEntry(actions) {
  return { key: SHOWCASE_KEY, label: `모든 동작 차례로 보기 (${Object.keys(actions).length}개)`, group: '전체 보기' };
}

// actions: the catalogue (key -> { label, duration, apply }), replaced with setActions when a
// model brings its own; pickRandom(previousKey, random, keys) picks among the catalogue's keys.
export function createActionPlayer({ actions: initial, pickRandom, showMessage, random = Math.random }) {
  let actions = initial;
  const nextGap = () => IDLE_GAP_MIN_S + random() * IDLE_GAP_RANDOM_S;
  const state = { action: null, lastAction: null, nextActionIn: nextGap(), idleActions: true, showcase: null };

  function startAction(key) {
    if (!Object.hasOwn(actions, key)) return;
    state.action = { key, t: 0 };
    state.lastAction = key;
  }

  function stopShowcase() {
    if (!state.showcase) return;
    state.showcase = null;
    showMessage('');
  }

  function showcaseNext() {
    const show = state.showcase;
    if (show.index >= show.keys.length) {
      stopShowcase();
      return;
    }
    const key = show.keys[show.index++];
    show.wait = SHOWCASE_GAP_S;
    showMessage(`${show.index}/${show.keys.length} · ${actions[key].label}`);
    startAction(key);
  }

  function playAction(key) {
    if (key === SHOWCASE_KEY) {
      state.showcase = { keys: Object.keys(actions), index: 0, wait: 0 };
      showcaseNext();
      return;
    }
    if (!Object.hasOwn(actions, key)) return;
    stopShowcase();
    startAction(key);
  }

  // Drops the running action when a drag or a walk takes over; the idle countdown goes on.
  // A new model starts its idle life over with a fresh gap.
  function clearAction({ freshGap = false } = {}) {
    state.action = null;
    if (freshGap) state.nextActionIn = nextGap();
  }

  // A new catalogue; a running action that is not in it ends, and the showcase plays on with the
  // keys it still has.
  function setActions(next) {
    actions = next;
    if (state.action && !Object.hasOwn(actions, state.action.key)) clearAction();
    if (state.showcase) state.showcase.keys = state.showcase.keys.filter((key) => Object.hasOwn(actions, key));
  }

  function setIdleActions(on) {
    state.idleActions = Boolean(on);
    state.nextActionIn = nextGap();
  }

  // Once per frame while no drag or walk motion owns the body; `pressed`: a press is in progress.
  function update(ctx, dt, pressed) {
    if (state.action) {
      const running = state.action;
      const action = actions[running.key];
      running.t += dt;
      const p = running.t / action.duration;
      if (p < 1) {
        action.apply(ctx, p, running.t);
        return;
      }
      state.action = null;
      state.nextActionIn = nextGap();
      return;
    }
    if (state.showcase) {
      state.showcase.wait -= dt;
      if (state.showcase.wait <= 0) showcaseNext();
      return;
    }
    if (!state.idleActions || pressed) return;
    state.nextActionIn -= dt;
    if (state.nextActionIn <= 0) playAction(pickRandom(state.lastAction, random, Object.keys(actions)));
  }

  return { state, playAction, startAction, stopShowcase, clearAction, setActions, setIdleActions, update };
}
