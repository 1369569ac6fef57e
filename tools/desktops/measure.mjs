// Measures the program under each Wayland compositor installed here (weston, sway, KWin, mutter,
// each nested in its own Xvfb, with XWayland), and prints the table the README shows. Not a test:
// a run takes a few minutes per compositor. As root, after tools/build.sh:
//   node tools/desktops/measure.mjs [name…]
// Needs the compositors (weston, sway, kwin-wayland, mutter), xwayland, xdotool, xev, imagemagick
// and python3-gi with gir1.2-gtk-3.0 for the native window.
import { execFileSync, spawn } from 'node:child_process';
import path from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { fileURLToPath } from 'node:url';
import { characterBox, geometry, makeHome, menuWindows, onlyCharacterWindow, screenshot, settledGeometry, startProgram,
         waitFor, x } from '../../tests/e2e/desktop.mjs';
import { COMPOSITORS, installed } from './compositors.mjs';

const HERE = path.dirname(fileURLToPath(import.meta.url));
const TEST_WINDOW = path.join(HERE, '../../build/tests/lumikin_test_window');
const COLUMNS = ['starts', 'floor', 'click-through to an X window', 'click-through to a native window', 'on top', 'drag',
                 'menu closes after a click on a native window', 'wandering after a drag', 'stands down under fullscreen'];

const pointer = (env) => {
  const [, px, py, window] = x(env, 'xdotool', ['getmouselocation']).match(/x:(\d+) y:(\d+) screen:\d+ window:(\d+)/) ?? [];
  return px && { x: Number(px), y: Number(py), window };
};
const colourAt = (file, px, py) => [...execFileSync('convert', [file, '-crop', `1x1+${px}+${py}`, '-depth', '8', 'rgb:-'])];
const sameColour = (a, b) => a.every((v, i) => Math.abs(v - b[i]) <= 12);
const held = (promise) => promise.then(() => true, () => false);

// A client whose output is kept, stopped with the session.
function client(session, cmd, args, env = {}) {
  const child = spawn(cmd, args, { env: { ...session.env, ...env }, stdio: ['ignore', 'pipe', 'ignore'] });
  child.output = '';
  child.stdout.setEncoding('utf8');
  child.stdout.on('data', (chunk) => { child.output += chunk; });
  session.clients.push(child);
  return child;
}

// Moves the pointer through the compositor, nudging it when the compositor did not pass the move on.
async function pointTo(session, px, py) {
  for (let i = 0; i < 10; i++) {
    x(session.screen, 'xdotool', ['mousemove', String(px + (i % 2)), String(py)]);
    await sleep(300);
    const at = pointer(session.env);
    if (at && Math.abs(at.x - px) <= 1 && at.y === py) return true;
  }
  return false;
}

// The box of the outer screen's pixels that starting `start` changes.
async function shownBox(session, start) {
  const shot = (name) => screenshot(session.screen, path.join(session.home.home, name));
  const before = shot('before.png');
  start();
  await sleep(4000);
  const diff = execFileSync('convert', [before, shot('after.png'), '-compose', 'difference', '-composite', '-threshold', '5%',
                                        '-format', '%@', 'info:'], { encoding: 'utf8' });
  const [, w, h, bx, by] = diff.match(/(\d+)x(\d+)\+(\d+)\+(\d+)/).map(Number);
  return w > 50 && h > 50 ? { x: bx, y: by, width: w, height: h } : null;
}

async function measure(name) {
  const row = Object.fromEntries(COLUMNS.map((c) => [c, 'not measured']));
  let session;
  try {
    session = await COMPOSITORS[name]();
  } catch (error) {
    row.starts = `no: the compositor did not start (${error.message})`;
    return row;
  }
  session.clients = [];
  session.home = makeHome();
  session.home.writeConfig({ fenns: { 'fenn-1': { wander: true, wanderMinutes: 1, idleActions: false } } });
  const run = startProgram(session, session.home);
  const { env, screen, size } = session;
  const shot = path.join(session.home.home, 'shot.png');
  try {
    const id = await onlyCharacterWindow(env).catch(() => null);
    if (!id) {
      row.starts = `no: ${run.stderr.trim().split('\n').pop() ?? 'no window'}`;
      return row;
    }
    row.starts = 'yes, on XWayland';
    let g = await settledGeometry(env, id);
    const onScreen = { ...g, height: Math.min(g.y + g.height, size.height) - g.y };
    const box = await waitFor(() => {
      x(screen, 'xdotool', ['mousemove', String(50 + Math.round(Math.random() * 20)), '50']);
      return characterBox(screenshot(screen, shot), onScreen, size);
    }, { what: 'the character drawn', timeout: 60000 }).catch(() => null);
    row.floor = !box ? 'not drawn' : Math.abs(box.bottom - (size.height - 1)) <= 4 ? 'yes' : `no: feet at ${box.bottom} of ${size.height}`;
    const torso = [Math.round((box.left + box.right) / 2), Math.round(box.top + (box.bottom - box.top) * 0.45)];
    const corner = [g.x + 12, g.y + 12]; // an empty pixel of the character's window
    // Its minute of quiet starts again when the pointer leaves.
    await pointTo(session, ...torso);
    await pointTo(session, 40, 40);

    // An X window behind the empty corner, and a click there.
    const behind = client(session, TEST_WINDOW, ['behind', String(corner[0] - 40), String(corner[1] - 40), '120', '120']);
    const behindId = await waitFor(() => x(env, 'xdotool', ['search', '--name', '^behind$']).trim().split('\n')[0], { what: 'the X window' });
    const xev = client(session, 'xev', ['-id', behindId, '-event', 'button']);
    await sleep(1500);
    await pointTo(session, ...corner);
    x(screen, 'xdotool', ['click', '1']);
    row['click-through to an X window'] = await held(waitFor(() => /ButtonPress/.test(xev.output), { timeout: 3000 }))
      ? 'yes' : `no: XWayland names ${pointer(env)?.window} there`;
    behind.kill('SIGTERM');

    // On top: the X window raised over the character, which the guard puts back in front.
    const body = colourAt(screenshot(screen, shot), ...torso);
    const cover = client(session, TEST_WINDOW, ['cover', String(torso[0] - 100), String(torso[1] - 100), '200', '200']);
    const coverId = await waitFor(() => x(env, 'xdotool', ['search', '--name', '^cover$']).trim().split('\n')[0], { what: 'the X window' });
    x(env, 'xdotool', ['windowraise', coverId]);
    row['on top'] = await held(waitFor(() => sameColour(colourAt(screenshot(screen, shot), ...torso), body), { timeout: 15000 }))
      ? 'yes' : 'no: an X window raised over it stays in front';
    cover.kill('SIGTERM');
    await sleep(1000);

    // A native window; the character's empty corner moved over it, and a click there.
    const native = client(session, '/usr/bin/python3', [path.join(HERE, 'native-window.py')], { GDK_BACKEND: 'wayland' });
    const nativeBox = await shownBox(session, () => {});
    if (!nativeBox) {
      row['click-through to a native window'] = 'not measured: no native window shown';
    } else {
      const over = [nativeBox.x + Math.round(nativeBox.width / 2), nativeBox.y + Math.round(nativeBox.height / 2)];
      x(env, 'xdotool', ['windowmove', id, String(over[0] - 12), String(over[1] - 12)]);
      await sleep(1500);
      await pointTo(session, ...over);
      const clicks = (native.output.match(/click/g) ?? []).length;
      x(screen, 'xdotool', ['click', '1']);
      row['click-through to a native window'] = await held(waitFor(() => (native.output.match(/click/g) ?? []).length > clicks,
                                                                   { timeout: 3000 }))
        ? 'yes' : 'no: the click is lost';
      x(env, 'xdotool', ['windowmove', id, String(g.x), String(g.y)]);
      await sleep(1500);
    }

    // Drag: the torso pressed and carried left.
    g = await settledGeometry(env, id);
    const grab = [g.x + Math.round(g.width / 2), g.y + Math.round(g.height * 0.65)];
    await pointTo(session, ...grab);
    x(screen, 'xdotool', ['mousedown', '1']);
    for (let step = 1; step <= 10; step++) await pointTo(session, grab[0] - step * 20, grab[1]);
    x(screen, 'xdotool', ['mouseup', '1']);
    const dragged = await settledGeometry(env, id);
    row.drag = g.x - dragged.x >= 150 ? 'yes' : `no: moved ${g.x - dragged.x} px for 200`;

    // The menu, then a click on the native window.
    const nativeSpot = nativeBox && [nativeBox.x + 30, nativeBox.y + Math.round(nativeBox.height / 2)];
    await pointTo(session, dragged.x + Math.round(dragged.width / 2), dragged.y + Math.round(dragged.height * 0.65));
    x(screen, 'xdotool', ['click', '3']);
    const opened = await held(waitFor(() => menuWindows(env).length > 0, { timeout: 5000 }));
    if (!opened) {
      row['menu closes after a click on a native window'] = 'no: the menu did not open';
    } else if (!nativeSpot) {
      row['menu closes after a click on a native window'] = 'opens; closing not measured';
    } else {
      const m = geometry(env, menuWindows(env)[0]);
      await pointTo(session, m.x + 40, m.y + 10);
      x(screen, 'xdotool', ['mousemove', ...nativeSpot.map(String)]);
      await sleep(300);
      x(screen, 'xdotool', ['click', '1']);
      const closed = await held(waitFor(() => menuWindows(env).length === 0, { timeout: 5000 }));
      row['menu closes after a click on a native window'] = closed ? 'yes' : `no: open 5 s on, XWayland naming ${pointer(env)?.window}`;
      if (!closed) x(env, 'xdotool', ['key', 'Escape']);
    }

    // Wandering: a drag, the pointer gone to the native window, and a minute of quiet.
    const before = await settledGeometry(env, id);
    const again = [before.x + Math.round(before.width / 2), before.y + Math.round(before.height * 0.65)];
    await pointTo(session, ...again);
    x(screen, 'xdotool', ['mousedown', '1']);
    await pointTo(session, again[0] + 30, again[1]);
    x(screen, 'xdotool', ['mouseup', '1']);
    const dropped = await settledGeometry(env, id);
    if (nativeSpot) x(screen, 'xdotool', ['mousemove', ...nativeSpot.map(String)]);
    const walked = await held(waitFor(() => geometry(env, id).x !== dropped.x, { timeout: 90000, interval: 500 }));
    row['wandering after a drag'] = walked ? 'yes' : 'no: it stood still 90 s after the drag';

    // Fullscreen: an X window put in fullscreen over the character's monitor.
    const full = client(session, TEST_WINDOW, ['film', '100', '100', '300', '200', 'fullscreen']);
    await sleep(3000);
    const now = geometry(env, id);
    const check = [now.x + Math.round(now.width / 2), Math.min(size.height - 5, now.y + Math.round(now.height * 0.6))];
    const grey = [0x80, 0x80, 0x80];
    row['stands down under fullscreen'] = await held(waitFor(() => sameColour(colourAt(screenshot(screen, shot), ...check), grey),
                                                             { timeout: 5000 }))
      ? 'yes, under an X fullscreen window' : 'no: drawn over an X fullscreen window';
    full.kill('SIGTERM');
    return row;
  } finally {
    for (const c of session.clients) c.kill('SIGTERM');
    await run.stop();
    session.home.remove();
    session.stop();
  }
}

const names = process.argv.slice(2).length ? process.argv.slice(2) : Object.keys(COMPOSITORS);
const rows = [];
for (const name of Object.keys(COMPOSITORS).filter((n) => names.some((wanted) => n.startsWith(wanted)))) {
  const row = installed(name) ? await measure(name) : { starts: 'not installed here' };
  console.error(`${name}: ${JSON.stringify(row)}`);
  rows.push([name, row]);
}
console.log(`| compositor | ${COLUMNS.join(' | ')} |`);
console.log(`|---|${COLUMNS.map(() => '---').join('|')}|`);
for (const [name, row] of rows) console.log(`| ${name} | ${COLUMNS.map((c) => row[c] ?? '').join(' | ')} |`);
process.exit(0);
