// The page's main module: builds the scene and the page's parts, wires them to the host's events
// and starts up in the order the host expects (register the actions first, then ask for the model).
import { installBridge } from './bridge.js';
import { ACTIONS, ACTION_MENU, pickRandomAction } from './actions.js';
import { createDragMotion } from './drag-motion.js';
import { createWanderMotion, handleWanderEvent } from './wander-motion.js';
import { createActionPlayer, showcaseEntry } from './action-player.js';
import { createCharacter } from './character.js';
import { followCursor } from './cursor-feed.js';
import { startFrameLoop } from './frame-loop.js';
import { createIdleState, setCursor } from './idle-life.js';
import { createModelLoader, failureText, LOADING_TEXT } from './model-loader.js';
import { ownActions } from './own-motions.js';
import { createPointerInput } from './pointer-input.js';
import { createStage } from './scene.js';
import { createStandIn, shownBox } from './stand-in.js';
import { createView } from './view.js';

const fenn = installBridge();

// The host keeps the window unseen until the page has something to show: its character drawn,
// or a message other than the loading text. It is told once, two animation frames later, when
// that picture has made its way to the window.
let toldReady = false;
function readyToShow() {
  if (toldReady) return;
  toldReady = true;
  const tell = () => fenn.readyToShow().catch((reason) => console.warn(reason));
  requestAnimationFrame(() => requestAnimationFrame(tell));
}

const messageLine = document.getElementById('msg');
// Beside a character the message line stands this far above its feet, which the framing puts the
// foot ratio's share of the window above its bottom: so it shows wherever the character stands on
// the floor, and never over what lies below the floor. Until a character is framed the line stands
// in the window's middle, where the character would be: where nothing blends the window into the
// desktop, only what is drawn there takes a click.
const MESSAGE_GAP_PX = 12;
let footRatio = 0;
const feetY = () => window.innerHeight * (1 - footRatio);
function placeMessage(ratio) {
  footRatio = Number.isFinite(ratio) ? Math.min(Math.max(ratio, 0), 1) : 0;
  messageLine.classList.add('above-feet');
  messageLine.style.bottom = `${MESSAGE_GAP_PX + window.innerHeight * footRatio}px`;
}
const showMessage = (text) => {
  messageLine.textContent = text;
  if (text && text !== LOADING_TEXT) readyToShow();
};
// The graphics driver took the drawing surface away; the renderer gets it back by itself.
const CONTEXT_LOST_TEXT = '캐릭터를 그릴 수 없습니다. 다시 그리는 중…';

const stage = createStage();
const idle = createIdleState();
const player = createActionPlayer({ actions: ACTIONS, pickRandom: pickRandomAction, showMessage });
const dragMotion = createDragMotion();
const walkMotion = createWanderMotion();
let pointer = null;
const { view, set: applyView, applyOpacity } = createView(
  stage.renderer.domElement,
  () => !pointer.ignoring || pointer.press != null,
);
const character = createCharacter({ stage, fenn, view, onFramed: placeMessage });
const standsIn = createStandIn({
  messageBox: () => shownBox(messageLine),
  drawsCharacter: () => character.current != null && !stage.renderer.getContext().isContextLost(),
  size: () => ({ width: window.innerWidth, height: window.innerHeight }),
  feetY,
});
pointer = createPointerInput({ fenn, renderer: stage.renderer, dragMotion, player, applyOpacity, standsIn });
const loadModel = createModelLoader({
  fenn,
  loader: stage.loader,
  showMessage,
  swapIn(model, brightness) {
    character.swapIn(model, brightness);
    offerActions(ownActions(model.ownMotions))?.catch((reason) => console.warn(reason));
    player.clearAction({ freshGap: true });
    showMessage('');
  },
});

// The library's actions and the shown model's own, for the player and the host's menu; the host
// hears of a change only.
let offered = null;
function offerActions(own = { catalogue: {}, menu: [] }) {
  const catalogue = { ...ACTIONS, ...own.catalogue };
  player.setActions(catalogue);
  const list = [showcaseEntry(catalogue), ...ACTION_MENU, ...own.menu];
  const text = JSON.stringify(list);
  if (text === offered) return null;
  offered = text;
  return fenn.registerActions(list);
}

function setView(next) {
  if (applyView(next)) character.reframe();
}

function resize() {
  stage.setSize(window.innerWidth, window.innerHeight);
  character.reframe();
}

function onWander(payload) {
  handleWanderEvent(walkMotion, payload, () => {
    player.clearAction();
    player.stopShowcase();
  });
}

function onNotice(text) {
  // During the showcase its counter keeps the line.
  if (!player.state.showcase) showMessage(typeof text === 'string' ? text : '');
}

window.addEventListener('resize', resize);
let beforeLoss = '';
stage.renderer.domElement.addEventListener('webglcontextlost', () => {
  beforeLoss = messageLine.textContent;
  showMessage(CONTEXT_LOST_TEXT);
});
stage.renderer.domElement.addEventListener('webglcontextrestored', () => showMessage(beforeLoss));
pointer.attach();
// A file dropped on the character must never make the webview navigate to it.
for (const type of ['dragover', 'drop']) window.addEventListener(type, (e) => e.preventDefault());
// Away, the gaze keeps to where the pointer was last seen.
followCursor(fenn, (cursor) => {
  setCursor(idle, cursor);
  pointer.onCursor(cursor);
}, pointer.onAway);

fenn.onLoadModel(loadModel);
fenn.onBrightness(stage.applyBrightness);
fenn.onPlayAction(player.playAction);
fenn.onIdleActions(player.setIdleActions);
fenn.onView(setView);
fenn.onWander(onWander);
fenn.onNotice(onNotice);

let frames = null; // the frame loop's counts, once it runs

// Read-only hooks for the page's browser tests; nothing in the page reads them.
Object.defineProperty(window, '__lumikinDebug', {
  value: Object.freeze({
    get camera() {
      return stage.camera;
    },
    get lights() {
      return { ambient: stage.ambient.intensity, key: stage.keyLight.intensity };
    },
    get model() {
      return character.current;
    },
    get state() {
      return { ...idle, ...player.state, press: pointer.press, ignoring: pointer.ignoring, view: { ...view } };
    },
    get renderer() {
      return stage.renderer;
    },
    get frames() {
      return frames && { ...frames };
    },
    // Whether the point is over the character in the last drawn frame (a promise).
    hitTest: (x, y) => pointer.hitTest(x, y),
  }),
});

async function start() {
  // Without the host's answer the window stays empty: no frame loop, no model.
  const answer = await offerActions();
  player.setIdleActions(answer?.idleActions);
  setView(answer);
  resize();
  frames = startFrameLoop({ stage, character, idle, player, dragMotion, walkMotion, pointer, onShown: readyToShow });
  let path;
  try {
    path = await fenn.getModel();
  } catch (reason) {
    showMessage(failureText(reason));
    return;
  }
  loadModel(path);
}

start().catch((reason) => console.warn(reason));
