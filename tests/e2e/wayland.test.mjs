// A Wayland session, as most Linux users now have: the program runs through XWayland, where it
// can place itself, stay on top and be dragged; without XWayland it says so and ends.
import { describe, test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawn } from 'node:child_process';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { READY_TIMEOUT, characterBox, geometry, grabRegion, makeHome, menuWindows, onlyCharacterWindow, screenshot, settledGeometry,
         startProgram, waitFor, x } from './desktop.mjs';
import { WAYLAND_SCREEN, startWaylandDesktop } from './wayland-desktop.mjs';

const TEST_WINDOW = path.join(path.dirname(fileURLToPath(import.meta.url)), '../../build/tests/lumikin_test_window');

let session;
before(async () => { session = await startWaylandDesktop(); });
after(() => session?.stop());

// The part of the window on the screen: the feet may stand below the window's bottom edge.
const onScreen = (g) => ({ ...g, height: Math.min(g.y + g.height, WAYLAND_SCREEN.height) - g.y });
const colourAt = (file, px, py) => [...execFileSync('convert', [file, '-crop', `1x1+${px}+${py}`, '-depth', '8', 'rgb:-'])];
const sameColour = (a, b) => a.every((v, i) => Math.abs(v - b[i]) <= 12);

// Where XWayland has the pointer, and the X window it names under it (the root's id over none).
function pointer(env) {
  const [, px, py, window] = x(env, 'xdotool', ['getmouselocation']).match(/x:(\d+) y:(\d+) screen:\d+ window:(\d+)/) ?? [];
  return px && { x: Number(px), y: Number(py), window };
}

// Moves the pointer as a user does, through the compositor, and waits until XWayland has it
// there, over window `over` when one is given. The nested compositor does not always pass a
// move on at once: a tremor of one pixel sends it again.
async function pointTo(px, py, over) {
  const there = () => {
    const at = pointer(session.env);
    return at && at.x === px && at.y === py && (!over || at.window === over);
  };
  const end = Date.now() + 20000;
  for (;;) {
    x(session.screen, 'xdotool', ['mousemove', String(px), String(py)]);
    if (await waitFor(there, { timeout: 1000 }).catch(() => false)) return;
    if (Date.now() > end) throw new Error(`timed out waiting for the pointer at ${px},${py}${over ? ` over ${over}` : ''}`);
    x(session.screen, 'xdotool', ['mousemove', String(px + 1), String(py)]);
  }
}

const xlogo = (args) => spawn('xlogo', args, { env: session.env, stdio: 'ignore' });
const rootWindow = () => String(Number(x(session.env, 'xwininfo', ['-root']).match(/Window id: (0x[0-9a-f]+)/)[1]));

// The box of the screen's pixels that `change` alters.
async function changedBox(change) {
  const whole = { x: 0, y: 0, ...WAYLAND_SCREEN };
  const before = grabRegion(session.screen, whole, WAYLAND_SCREEN).raw;
  await change();
  let last;
  return waitFor(() => {
    const after = grabRegion(session.screen, whole, WAYLAND_SCREEN).raw;
    let left = Infinity, right = -1, top = Infinity, bottom = -1;
    for (let i = 0; i < WAYLAND_SCREEN.width * WAYLAND_SCREEN.height; i++) {
      if (before[i * 3] === after[i * 3] && before[i * 3 + 1] === after[i * 3 + 1] && before[i * 3 + 2] === after[i * 3 + 2]) continue;
      const px = i % WAYLAND_SCREEN.width, py = Math.floor(i / WAYLAND_SCREEN.width);
      left = Math.min(left, px); right = Math.max(right, px); top = Math.min(top, py); bottom = Math.max(bottom, py);
    }
    // Once it has stopped changing: a window is drawn in more than one go.
    const box = right - left > 100 && bottom - top > 100 && { left, right, top, bottom };
    const settled = box && JSON.stringify(box) === JSON.stringify(last);
    last = box;
    return settled && box;
  }, { what: 'the native window shown', timeout: READY_TIMEOUT, interval: 500 });
}
const shownXlogo = () => waitFor(() => x(session.env, 'xdotool', ['search', '--onlyvisible', '--class', '^xlogo$']).trim().split('\n')[0],
                                 { what: 'the X window' });

test('with a Wayland display and no XWayland the program says so and exits 0', async () => {
  const home = makeHome();
  try {
    const run = startProgram(session, home, [], { env: { DISPLAY: undefined } });
    assert.deepEqual(await run.exit, { code: 0, signal: null });
    assert.equal(run.stderr, '앱을 시작할 수 없습니다: 이 Wayland 세션에는 XWayland가 없습니다 (DISPLAY가 설정되지 않았습니다). '
                           + 'XWayland를 켜고 다시 시작해 주세요\n');
  } finally {
    home.remove();
  }
});

describe('in a Wayland session with XWayland and the native platform plugin installed', () => {
  let home, run, id, env, screen, shot;
  let box; // where the character was first drawn
  const others = [];
  const gone = () => run.exited && `the program exited (${JSON.stringify(run.exited)}): ${run.stderr}`;
  const stillRunning = () => assert.equal(gone(), null);
  const openMenu = async () => {
    const g = await settledGeometry(env, id);
    await pointTo(g.x + Math.round(g.width / 2), g.y + Math.round(g.height * 0.65), id);
    x(screen, 'xdotool', ['click', '3']);
    await waitFor(() => menuWindows(env).length > 0, { what: 'the menu', timeout: 5000, unless: gone });
  };
  const menuClosed = () => waitFor(() => menuWindows(env).length === 0, { what: 'the menu to close', timeout: 5000, unless: gone });

  before(async () => {
    ({ env, screen } = session);
    home = makeHome();
    home.writeConfig({ fenns: { 'fenn-1': { wander: true, wanderMinutes: 1, wanderOnWindows: true, idleActions: false } } });
    shot = path.join(home.home, 'shot.png');
    run = startProgram(session, home);
  });
  after(async () => {
    for (const other of others) other.kill('SIGTERM');
    await run?.stop();
    home?.remove();
  });

  test('the character runs on XWayland and stands on the screen\'s bottom edge', async () => {
    // Found among the X windows: the program did not take the native Wayland platform.
    id = await onlyCharacterWindow(env, { unless: gone });
    const g = await settledGeometry(env, id);
    // The nested compositor first shows a new X window after some input: the pointer stirs as a user's would.
    let stir = 0;
    box = await waitFor(() => {
      x(screen, 'xdotool', ['mousemove', String(100 + (stir++ % 2) * 20), '100']);
      return characterBox(screenshot(screen, shot), onScreen(g), WAYLAND_SCREEN);
    }, { what: 'the character drawn', timeout: READY_TIMEOUT, unless: gone });
    // XWayland publishes no work area here: the floor is the screen's bottom edge.
    assert.ok(Math.abs(box.bottom - (WAYLAND_SCREEN.height - 1)) <= 4, `feet at ${box.bottom}`);
    // Resting on it for a moment: its minute of quiet before it wanders starts again when the pointer leaves.
    await pointTo(Math.round((box.left + box.right) / 2), Math.round(box.top + (box.bottom - box.top) * 0.6), id);
    x(screen, 'xdotool', ['mousemove', '100', '100']);
  });

  test('it stays in front of an X window raised over it', async () => {
    const torso = [Math.round((box.left + box.right) / 2), Math.round(box.top + (box.bottom - box.top) * 0.45)];
    const body = colourAt(screenshot(screen, shot), ...torso);
    const other = xlogo(['-geometry', `300x300+${torso[0] - 150}+${torso[1] - 150}`, '-bg', 'white', '-fg', 'white']);
    others.push(other);
    const logo = await shownXlogo();
    x(env, 'xdotool', ['windowactivate', logo]);
    x(env, 'xdotool', ['windowraise', logo]);
    await waitFor(() => sameColour(colourAt(screenshot(screen, shot), torso[0] - 140, torso[1]), [255, 255, 255]),
                  { what: 'the X window shown' });
    // The keep-on-top guard puts the character back in front within its next rounds.
    let front;
    await waitFor(() => sameColour(front = colourAt(screenshot(screen, shot), ...torso), body),
                  { what: 'the character in front', timeout: 15000 }).catch(() => {
      assert.fail(`the torso shows ${front}, it showed ${body}`);
    });
    other.kill('SIGTERM');
    await waitFor(() => !x(env, 'xdotool', ['search', '--onlyvisible', '--class', '^xlogo$']).trim(), { what: 'the X window gone' });
    stillRunning();
  });

  test('a drag carries it, the grabbed point staying under the pointer', async () => {
    const g = await settledGeometry(env, id);
    const grab = [g.x + Math.round(g.width / 2), g.y + Math.round(g.height * 0.65)];
    // Each step waits until XWayland has the pointer there and the window has followed, as a
    // hand would: a busy machine then sees every step.
    await pointTo(...grab, id);
    x(screen, 'xdotool', ['mousedown', '1']);
    let held = grab[0];
    try {
      while (geometry(env, id).x > g.x - 200 && held > grab[0] - 600) {
        const before = geometry(env, id).x;
        held -= 20;
        await pointTo(held, grab[1]);
        await waitFor(() => geometry(env, id).x !== before, { what: 'the window to follow', timeout: 1500 }).catch(() => {});
      }
    } finally {
      x(screen, 'xdotool', ['mouseup', '1']);
    }
    const moved = await settledGeometry(env, id);
    assert.ok(moved.x <= g.x - 200, `dragged to ${moved.x} from ${g.x}`);
    assert.ok(held > moved.x && held < moved.x + moved.width, `the pointer at ${held}, the window from ${moved.x}`);
  });

  test('its menu opens on a right click and closes on a click on another X window', async () => {
    await openMenu();
    const other = xlogo(['-geometry', '200x200+20+20']);
    others.push(other);
    await pointTo(120, 120, await shownXlogo());
    x(screen, 'xdotool', ['click', '1']);
    await menuClosed();
    other.kill('SIGTERM');
  });

  // XWayland hears nothing of the compositor's own background, neither the pointer there nor a
  // click: the pointer away from every X window is what closes the menu.
  test('its menu closes on a click on the compositor\'s background', async () => {
    await openMenu();
    const [menu] = menuWindows(env);
    const m = geometry(env, menu);
    const root = x(env, 'xwininfo', ['-root']).match(/Window id: (0x[0-9a-f]+)/)[1];
    x(screen, 'xdotool', ['mousemove', String(Math.max(20, m.x - 150)), '60']);
    await waitFor(() => pointer(env)?.window === String(Number(root)), { what: 'the pointer off every X window' });
    x(screen, 'xdotool', ['click', '1']);
    await menuClosed();
    stillRunning();
  });

  // A native window, which XWayland knows nothing of; a point on it away from the character.
  let native;
  const nativePoint = async () => {
    if (!native) {
      const terminal = spawn('weston-terminal', [], { env, stdio: 'ignore' });
      others.push(terminal);
      native = await changedBox(() => {});
    }
    const points = [0.5, 0.25, 0.75, 0.1, 0.9].flatMap((fx) => [0.5, 0.25, 0.75].map((fy) => [
      Math.round(native.left + (native.right - native.left) * fx), Math.round(native.top + (native.bottom - native.top) * fy)]));
    // Clear of the character and of a menu opened on it.
    const clearOf = (g) => points.find(([px, py]) => px < g.x - 200 || px > g.x + g.width + 200 || py < g.y - 400);
    let g = geometry(env, id);
    if (!clearOf(g)) {
      // The compositor put the native window where the character stands: the character goes to the other side.
      const side = (native.left + native.right) / 2 > WAYLAND_SCREEN.width / 2 ? 0 : WAYLAND_SCREEN.width - g.width;
      x(env, 'xdotool', ['windowmove', id, String(side), String(g.y)]);
      g = await settledGeometry(env, id);
    }
    const clear = clearOf(g);
    assert.ok(clear, `no point of the native window ${JSON.stringify(native)} lies clear of the character at ${JSON.stringify(g)}`);
    return clear;
  };
  // Leaves for the native window and waits until XWayland has let go of the pointer there.
  const leaveForNative = async () => {
    const [px, py] = await nativePoint();
    x(screen, 'xdotool', ['mousemove', String(px), String(py)]);
    await waitFor(() => pointer(env)?.window === rootWindow(), { what: 'XWayland to name no window', interval: 20 });
  };

  // XWayland keeps its pointer where it last saw it over an X window; an X window that comes under
  // that spot is what it names there from then on, though the pointer is on the native window.
  test('its menu closes after a click on a native window while XWayland names an X window where it last was', async () => {
    await openMenu();
    const m = geometry(env, menuWindows(env)[0]);
    const spot = [m.x + 40, m.y + 10];
    await pointTo(...spot, menuWindows(env)[0]);
    await leaveForNative();
    // The program must have read the spot with no window under it (it reads every 30 ms) before a
    // window comes there; the menu's own away time is 0.7 s.
    await new Promise((resolve) => setTimeout(resolve, 250));
    const other = spawn(TEST_WINDOW, ['stale-spot', String(spot[0] - 60), String(spot[1] - 60), '120', '120'], { env, stdio: 'ignore' });
    others.push(other);
    await waitFor(() => pointer(env)?.window !== rootWindow() && pointer(env)?.x === spot[0],
                  { what: 'XWayland to name an X window where it last saw the pointer', interval: 20 });
    x(screen, 'xdotool', ['click', '1']);
    await menuClosed();
    other.kill('SIGTERM');
    stillRunning();
  });

  // Left on the character's own pixels after the drag, XWayland's pointer is no hand resting on it.
  test('after a drag, with the pointer gone to a native window, it wanders along the floor', async () => {
    const g = await settledGeometry(env, id);
    const grab = [g.x + Math.round(g.width / 2), g.y + Math.round(g.height * 0.65)];
    await pointTo(...grab, id);
    x(screen, 'xdotool', ['mousedown', '1']);
    try {
      await pointTo(grab[0] + 30, grab[1]);
      await waitFor(() => geometry(env, id).x !== g.x, { what: 'the window to follow', timeout: 5000 }).catch(() => {});
    } finally {
      x(screen, 'xdotool', ['mouseup', '1']);
    }
    const dropped = await settledGeometry(env, id);
    await leaveForNative();
    // A minute after the drag, as a character left alone; then it walks.
    await waitFor(() => geometry(env, id).x !== dropped.x, { what: 'the character to walk', timeout: 90000, interval: 500, unless: gone });
    assert.equal(geometry(env, id).y, dropped.y, 'it walks along the floor');
    stillRunning();
  });
});
