// Decides, pixel-exactly, whether the pointer is over the character, switches the window's
// click-through accordingly, and turns presses into the three gestures: a click (hop), a drag
// (the host carries the window) and a right click or long touch (the menu).
import { sendInTurn } from './in-turn.js';
import { createPixelProbe } from './pixel-probe.js';

export const DRAG_THRESHOLD_PX = 4;
export const TOUCH_DRAG_PX = 10;
export const LONG_PRESS_MS = 600;
export const ALPHA_HIT = 10;

// The host's answers to these commands are never read.
const quietly = (promise) => promise.catch(() => {});
const DONE = Promise.resolve();

// Screen positions keep measuring the pointer's real travel while the host moves the window.
const distance = (press, x, y) => Math.hypot(x - press.x, y - press.y);

// standsIn(x, y): whether the window takes the pointer there even without the character's pixels.
export function createPointerInput({ fenn, renderer, dragMotion, player, applyOpacity, standsIn = () => false }) {
  let ignoring = true; // the host creates every character window click-through
  let press = null;
  let longPress = null;
  const alphaAt = createPixelProbe(renderer);
  // Counts the decisions made without the picture (the pointer left, the window lost focus): a
  // pixel read asked for before one of them comes too late to decide.
  let decided = 0;

  // The canvas's CSS opacity does not enter the drawing buffer: a faded character hits the same.
  const hitTest = (clientX, clientY) =>
    standsIn(clientX, clientY) ? Promise.resolve(true) : alphaAt(clientX, clientY).then((alpha) => alpha > ALPHA_HIT);

  const tellHost = sendInTurn((ignore) => fenn.setIgnoreMouse(ignore), { held: ignoring });

  function setIgnore(next) {
    if (next === ignoring) return;
    ignoring = next;
    tellHost(ignoring);
    applyOpacity();
  }

  function decide(next) {
    decided++;
    setIgnore(next);
  }

  // Takes the mouse over the character's own pixels, lets clicks through elsewhere.
  function followPicture(clientX, clientY) {
    const asked = decided;
    hitTest(clientX, clientY).then((over) => {
      if (asked === decided && !press) setIgnore(!over);
    });
  }

  function beginPress(x, y) {
    press = { x, y, dragging: false };
    applyOpacity();
  }

  function beginDrag(x, y) {
    cancelLongPress();
    press.dragging = true;
    player.clearAction();
    player.stopShowcase();
    dragMotion.start(x, y);
    quietly(fenn.dragStart());
  }

  function continueDrag(x, y) {
    dragMotion.move(x, y);
    quietly(fenn.dragMove());
  }

  function cancelLongPress() {
    clearTimeout(longPress);
    longPress = null;
  }

  // Answers once the host has heard of the end.
  function endPress(click) {
    cancelLongPress();
    if (!press) return DONE;
    const ended = press;
    press = null;
    let told = DONE;
    if (ended.dragging) {
      dragMotion.end();
      told = quietly(fenn.dragEnd());
    } else if (click) {
      player.playAction('hop');
    }
    applyOpacity();
    return told;
  }

  function pressMoved(x, y, threshold) {
    if (!press.dragging && distance(press, x, y) > threshold) beginDrag(x, y);
    if (press.dragging) continueDrag(x, y);
  }

  // The host's pushed pointer position: while the window lets clicks through it gets no mouse
  // events, so only the host can tell that the pointer came over the character.
  let cursor = null; // the last pushed position
  function testCursor() {
    if (press || !cursor) return;
    const { x, y, w, h } = cursor;
    if (x >= 0 && y >= 0 && x < w && y < h) followPicture(x, y);
    else decide(true);
  }

  function onCursor(next) {
    cursor = next;
    testCursor();
  }

  // The pointer is over none of the windows the host can see: its last position says nothing.
  function onAway() {
    cursor = null;
    if (!press) decide(true);
  }

  const handlers = {
    mousemove(e) {
      // The release was missed (Alt+Tab, a menu, a system dialog).
      if (press && (e.buttons & 1) === 0) endPress(false);
      if (press) pressMoved(e.screenX, e.screenY, DRAG_THRESHOLD_PX);
      else followPicture(e.clientX, e.clientY);
    },
    mousedown(e) {
      if (e.button === 0) beginPress(e.screenX, e.screenY);
    },
    mouseup(e) {
      if (e.button === 0) endPress(true);
    },
    blur() {
      endPress(false);
      decide(true);
    },
    mouseleave() {
      if (!press) decide(true);
    },
    contextmenu(e) {
      e.preventDefault();
      // The host runs commands several at once: sent together, the menu could open before the
      // drag has ended.
      endPress(false).then(() => quietly(fenn.openMenu()));
    },
    touchstart(e) {
      // Fingers never land at exactly the same instant: a second one turns the first finger's
      // press into nothing, so a two-finger touch neither drags nor opens the menu.
      if (e.touches.length !== 1) {
        endPress(false);
        return;
      }
      const touch = e.touches[0];
      beginPress(touch.screenX, touch.screenY);
      cancelLongPress();
      longPress = setTimeout(() => {
        longPress = null;
        if (!press || press.dragging) return;
        press = null;
        applyOpacity();
        quietly(fenn.openMenu());
      }, LONG_PRESS_MS);
    },
    touchmove(e) {
      if (e.touches.length !== 1 || !press) return;
      const touch = e.touches[0];
      pressMoved(touch.screenX, touch.screenY, TOUCH_DRAG_PX);
    },
    touchend(e) {
      // Without this the webview would synthesise a mouse click and the character hop twice.
      e.preventDefault();
      endPress(true);
    },
    touchcancel() {
      endPress(false);
    },
  };

  function attach(win = window) {
    win.addEventListener('mousemove', handlers.mousemove);
    win.addEventListener('mousedown', handlers.mousedown);
    win.addEventListener('mouseup', handlers.mouseup);
    win.addEventListener('blur', handlers.blur);
    win.document.documentElement.addEventListener('mouseleave', handlers.mouseleave);
    win.addEventListener('contextmenu', handlers.contextmenu);
    win.addEventListener('touchstart', handlers.touchstart, { passive: true });
    win.addEventListener('touchmove', handlers.touchmove, { passive: true });
    win.addEventListener('touchend', handlers.touchend, { passive: false });
    win.addEventListener('touchcancel', handlers.touchcancel);
  }

  return {
    attach,
    hitTest,
    setIgnore,
    onCursor,
    onAway,
    // A new frame may have moved the character under a pointer the host no longer pushes.
    redrawn: testCursor,
    get press() {
      return press;
    },
    get ignoring() {
      return ignoring;
    },
  };
}
