// The page's only way to the host. Commands go out as XHR GETs to /ipc/<name> (Qt 6.4 refuses
// fetch() to custom schemes); the answer's first byte tags it as JSON, bytes or a failure text.
// Events come in through window.__lumikinEvent, which the host calls with a name and a payload.
// Importing this module changes nothing; the main module installs the bridge once, first.

const TAG_JSON = 0x4a; // 'J'
const TAG_BYTES = 0x42; // 'B'
const TAG_FAILURE = 0x45; // 'E'
const CHANNEL_FAILED = '호스트와 통신할 수 없습니다';

const utf8 = new TextDecoder();

export function decodeAnswer(buffer) {
  if (!(buffer instanceof ArrayBuffer) || buffer.byteLength === 0) throw CHANNEL_FAILED;
  const tag = new Uint8Array(buffer, 0, 1)[0];
  const body = new Uint8Array(buffer, 1);
  if (tag === TAG_BYTES) return body;
  if (tag === TAG_FAILURE) throw utf8.decode(body);
  if (tag !== TAG_JSON) throw CHANNEL_FAILED;
  try {
    return JSON.parse(utf8.decode(body));
  } catch {
    throw CHANNEL_FAILED;
  }
}

// Bytes however the channel sent them: tagged as bytes, or as a JSON array of byte values (also
// the { bytes: [...] } form a JSON writer gives binary data).
export function asBytes(answer) {
  if (answer instanceof Uint8Array) return answer;
  if (answer instanceof ArrayBuffer) return new Uint8Array(answer);
  const values = Array.isArray(answer) ? answer : answer?.bytes;
  if (Array.isArray(values) && values.every((v) => Number.isInteger(v) && v >= 0 && v <= 255)) return Uint8Array.from(values);
  throw CHANNEL_FAILED;
}

function xhrCall(name, args = {}) {
  return new Promise((resolve, reject) => {
    const url = new URL('/ipc/' + name + '?' + encodeURIComponent(JSON.stringify(args)), location.href);
    const xhr = new XMLHttpRequest();
    xhr.open('GET', url.href);
    xhr.responseType = 'arraybuffer';
    xhr.onload = () => {
      try {
        resolve(decodeAnswer(xhr.response));
      } catch (failure) {
        reject(failure);
      }
    };
    xhr.onerror = () => reject(CHANNEL_FAILED);
    xhr.send();
  });
}

// call(name, args): the promise of one command's decoded answer.
export function createBridge(call) {
  const listeners = new Map();

  const subscribe = (event) => (callback) => {
    if (!listeners.has(event)) listeners.set(event, []);
    listeners.get(event).push(callback);
    return Promise.resolve();
  };

  function deliver(event, payload) {
    for (const callback of listeners.get(event) ?? []) {
      // One failing handler must not keep the event from the others.
      try {
        callback(payload);
      } catch (error) {
        reportError(error);
      }
    }
  }

  const fenn = Object.freeze({
    getModel: () => call('get_model'),
    readFile: (path) => call('read_file', { path }).then(asBytes),
    listMotions: (path) => call('list_motions', { path }),
    getBrightness: (path) => call('get_brightness', { path }),
    cursor: () => call('cursor'),
    setIgnoreMouse: (ignore) => call('set_ignore_mouse', { ignore }),
    dragStart: () => call('drag_start'),
    dragMove: () => call('drag_move'),
    dragEnd: () => call('drag_end'),
    openMenu: () => call('open_menu'),
    setFootRatio: (ratio) => call('set_foot_ratio', { ratio }),
    registerActions: (list) => call('register_actions', { list }),
    readyToShow: () => call('ready_to_show'),
    onLoadModel: subscribe('load-model'),
    onBrightness: subscribe('brightness'),
    onPlayAction: subscribe('play-action'),
    onIdleActions: subscribe('idle-actions'),
    onView: subscribe('view'),
    onWander: subscribe('wander'),
    onNotice: subscribe('notice'),
    onCursor: subscribe('cursor'),
  });
  return { fenn, deliver };
}

// The page's bridge over the shell's channel, as window.fenn; the host delivers events to
// window.__lumikinEvent.
export function installBridge(target = window) {
  const { fenn, deliver } = createBridge(xhrCall);
  Object.defineProperty(target, '__lumikinEvent', { value: deliver, writable: false, configurable: false });
  Object.defineProperty(target, 'fenn', { value: fenn, writable: false, configurable: false });
  return fenn;
}
