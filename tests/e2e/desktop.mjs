// A throwaway X desktop for end-to-end tests: Xvfb, a window manager, a compositor and,
// when asked, a system tray; and the real program started inside it with its own home.
import { spawn, execFileSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { fileURLToPath } from 'node:url';
import { privateDirs, privateHome } from '../private-home.mjs';

const ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
export const PROGRAM = path.join(ROOT, 'build', 'lumikin');
export const SCREEN = { width: 1280, height: 800 };
// The desktop's colour, which no character wears.
export const BACKGROUND = '#3a6e8f';

// Set-up steps wait for readiness, not for a time; the limit only guards against a hang and is
// sized for a busy two-core machine.
export const READY_TIMEOUT = 120000;

export async function waitFor(check, { timeout = 20000, interval = 100, what = 'condition', unless } = {}) {
  const end = Date.now() + timeout;
  for (;;) {
    const value = await check();
    if (value) return value;
    const gone = unless?.();
    if (gone) throw new Error(`${gone} while waiting for ${what}`);
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await sleep(interval);
  }
}

// Xvfb chooses a free display itself and writes its number once it accepts connections.
export async function startXvfb(env, children, screen = SCREEN) {
  const child = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', `${screen.width}x${screen.height}x24`, '-nolisten', 'tcp'],
                      { env, stdio: ['ignore', 'ignore', 'ignore', 'pipe'] });
  children.push(child);
  let written = '';
  child.stdio[3].setEncoding('utf8');
  child.stdio[3].on('data', (chunk) => { written += chunk; });
  const number = await waitFor(() => written.match(/^(\d+)\n/)?.[1], {
    what: 'Xvfb', timeout: READY_TIMEOUT, unless: () => child.exitCode !== null && `Xvfb exited with ${child.exitCode}`,
  });
  return `:${number}`;
}

// `compositor: false` leaves the desktop without one, as many lightweight desktops are;
// `startCompositor` starts it later. `screen` is the screen's size.
export async function startDesktop({ tray = false, compositor = true, screen = SCREEN } = {}) {
  const dirs = privateHome('lumikin-desktop-');
  const env = { ...process.env, ...dirs.env };
  delete env.WAYLAND_DISPLAY;
  delete env.XDG_SESSION_TYPE;
  delete env.DISPLAY;
  delete env.DBUS_SESSION_BUS_ADDRESS;
  const children = [];
  const start = (cmd, args) => {
    const child = spawn(cmd, args, { env, stdio: 'ignore' });
    children.push(child);
    return child;
  };
  // A set-up step fails at once when one of the desktop's programs has gone.
  const died = () => {
    const child = children.find((c) => c.exitCode !== null || c.signalCode !== null);
    return child && `${child.spawnargs[0]} exited (${child.exitCode ?? child.signalCode})`;
  };
  const ready = (check, what) => waitFor(check, { what, timeout: READY_TIMEOUT, unless: died });
  const startCompositor = async () => {
    start('xcompmgr', []);
    await ready(() => x(env, 'xdotool', ['search', '--name', '^xcompmgr$']).trim(), 'xcompmgr');
  };
  let stopped = false;
  const stop = () => {
    if (stopped) return;
    stopped = true;
    process.off('exit', stop);
    for (const child of [...children].reverse()) child.kill('SIGTERM');
    dirs.remove();
  };
  // Whatever ends the test process, the X server and its clients go with it.
  process.once('exit', stop);
  try {
    env.DISPLAY = await startXvfb(env, children, screen);
    start('openbox', ['--sm-disable']);
    await ready(() => x(env, 'xprop', ['-root', '_NET_SUPPORTING_WM_CHECK']).includes('window id'), 'openbox');
    // A solid root before the compositor: otherwise it shows stale pixels where a window moved.
    execFileSync('hsetroot', ['-solid', BACKGROUND], { env, stdio: 'ignore' });
    await ready(() => x(env, 'xprop', ['-root', '_XROOTPMAP_ID']).includes('pixmap id'), 'the root background');
    if (compositor) await startCompositor();
    if (tray) {
      start('trayer', ['--edge', 'top', '--align', 'right', '--widthtype', 'pixel', '--width', '120', '--height', '32',
                       '--SetDockType', 'true', '--SetPartialStrut', 'true', '--transparent', 'false']);
      await ready(() => x(env, 'xprop', ['-root', '_NET_WORKAREA']).match(/= 0, 32,/), 'tray strut');
    }
  } catch (error) {
    stop();
    throw error;
  }
  // The X server's process, for a test of the desktop going away.
  return { env, display: env.DISPLAY, screen, stop, startCompositor, server: children[0] };
}

// A session bus of the desktop's own with the accessibility bus on it, there before the
// program starts: the program looks for it once, at its start.
export async function startSessionBus(env) {
  const children = [];
  const stop = () => { for (const child of children.reverse()) child.kill('SIGTERM'); };
  process.once('exit', stop);
  const daemon = spawn('dbus-daemon', ['--session', '--nofork', '--print-address=1'], { env, stdio: ['ignore', 'pipe', 'ignore'] });
  children.push(daemon);
  let printed = '';
  daemon.stdout.setEncoding('utf8');
  daemon.stdout.on('data', (chunk) => { printed += chunk; });
  const address = await waitFor(() => printed.includes('\n') && printed.split('\n')[0], { what: 'the session bus' });
  const busEnv = { ...env, DBUS_SESSION_BUS_ADDRESS: address };
  children.push(spawn('/usr/libexec/at-spi-bus-launcher', ['--launch-immediately'], { env: busEnv, stdio: 'ignore' }));
  await waitFor(() => x(busEnv, 'dbus-send', ['--session', '--print-reply', '--dest=org.a11y.Bus', '/org/a11y/bus', 'org.a11y.Bus.GetAddress'])
    .includes('unix:'), { what: 'the accessibility bus' });
  return { address, stop };
}

// Runs an X client and answers its standard output ('' when it fails).
export function x(env, cmd, args) {
  try {
    return execFileSync(cmd, args, { env, encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] });
  } catch {
    return '';
  }
}

export function workArea(env) {
  const [ax, ay, aw, ah] = x(env, 'xprop', ['-root', '_NET_WORKAREA']).split('=')[1].split(',').map(Number);
  return { x: ax, y: ay, width: aw, height: ah };
}

const windowType = (env, id) => x(env, 'xprop', ['-id', id, '_NET_WM_WINDOW_TYPE']);
const isTopLevel = (env, id) => /Parent window id: \S+ \(the root window\)/.test(x(env, 'xwininfo', ['-children', '-id', id]));

// Character windows are the program's utility windows that can be seen: one stays fully
// transparent until its page has drawn the character or has a message. Its menus are plain popups.
export function characterWindows(env) {
  return programWindows(env).filter((id) => windowType(env, id).includes('_NET_WM_WINDOW_TYPE_UTILITY') && !unseen(env, id));
}

// The id of the one character window, once exactly one can be seen.
export async function onlyCharacterWindow(env, options = {}) {
  const [id] = await waitFor(() => {
    const ids = characterWindows(env);
    return ids.length === 1 && ids;
  }, { what: 'the character window', timeout: READY_TIMEOUT, ...options });
  return id;
}

const unseen = (env, id) => /= 0$/.test(x(env, 'xprop', ['-id', id, '_NET_WM_WINDOW_OPACITY']).trim());

// Menus are top-level popups; the tray icon is a program window too, but lives inside the tray.
export function menuWindows(env) {
  return programWindows(env).filter((id) => !windowType(env, id).includes('_NET_WM_WINDOW_TYPE_UTILITY') && isTopLevel(env, id));
}

// The program's window embedded in the system tray.
export function trayIcon(env) {
  return programWindows(env).find((id) => !isTopLevel(env, id));
}

function programWindows(env) {
  return x(env, 'xdotool', ['search', '--onlyvisible', '--class', '^lumikin$']).split('\n').filter(Boolean);
}

// The process that owns a window: the program's drawing process for a character window.
export const windowProcess = (env, id) => Number(x(env, 'xdotool', ['getwindowpid', id]).trim()) || null;

export function geometry(env, id) {
  const info = x(env, 'xwininfo', ['-id', id]);
  const num = (label) => Number(info.match(new RegExp(`${label}:\\s+(-?\\d+)`))[1]);
  return { x: num('Absolute upper-left X'), y: num('Absolute upper-left Y'), width: num('Width'), height: num('Height') };
}

// Moves the pointer to (px, py) on character window `id` and waits until X puts the pointer in
// that window: it lets clicks through until its page has seen the pointer over the character,
// and a click sent before then lands on the desktop behind it.
export async function pointOnto(env, id, px, py) {
  x(env, 'xdotool', ['mousemove', String(Math.round(px)), String(Math.round(py))]);
  const under = () => Number(x(env, 'xdotool', ['getmouselocation', '--shell']).match(/^WINDOW=(\d+)$/m)?.[1]);
  await waitFor(() => under() === Number(id), { what: 'the window to take the pointer' });
}

// The geometry once it has stopped changing (the page moves its window onto the floor once
// it knows where the character's feet are).
export async function settledGeometry(env, id, quietMs = 1500) {
  let last = geometry(env, id), since = Date.now();
  return waitFor(() => {
    const now = geometry(env, id);
    if (JSON.stringify(now) !== JSON.stringify(last)) { last = now; since = Date.now(); }
    return Date.now() - since >= quietMs && now;
  }, { what: 'the window to settle', timeout: 30000 });
}

export function screenshot(env, file) {
  execFileSync('import', ['-window', 'root', file], { env });
  return file;
}

// The part of the region that lies on the screen, which is all a capture shows of it.
function onScreen(region, screen) {
  const rx = Math.max(0, region.x), ry = Math.max(0, region.y);
  return { x: rx, y: ry, width: Math.min(screen.width, region.x + region.width) - rx,
           height: Math.min(screen.height, region.y + region.height) - ry };
}

const rgbBytes = (part) => part.width * part.height * 3 + 1024;

// The part of a screenshot that differs from the desktop behind it, as a box in screen pixels.
// The background is read at the region's top-left corner, which the character never covers.
export function characterBox(file, region, screen = SCREEN) {
  const part = onScreen(region, screen);
  const raw = execFileSync('convert', [file, '-crop', `${part.width}x${part.height}+${part.x}+${part.y}`, '+repage',
                                       '-depth', '8', 'rgb:-'], { maxBuffer: rgbBytes(part) });
  return differingBox({ ...part, raw });
}

// The region as the screen shows it now, as raw RGB straight from the X server: several times
// quicker than a screenshot written and read back, for following a motion.
export function grabRegion(env, region, screen = SCREEN) {
  const part = onScreen(region, screen);
  const raw = execFileSync('import', ['-window', 'root', '-crop', `${part.width}x${part.height}+${part.x}+${part.y}`,
                                      '+repage', '-depth', '8', 'rgb:-'], { env, maxBuffer: rgbBytes(part) });
  return { ...part, raw };
}

export function saveRegion(grab, file) {
  execFileSync('convert', ['-size', `${grab.width}x${grab.height}`, '-depth', '8', 'rgb:-', file], { input: grab.raw });
}

// The box of a grabbed region's pixels that differ from its top-left one, in screen pixels.
export function differingBox({ x: rx, y: ry, width, height, raw }) {
  const at = (col, row) => raw.subarray((row * width + col) * 3, (row * width + col) * 3 + 3);
  const background = at(0, 0);
  let top = Infinity, bottom = -1, left = Infinity, right = -1, count = 0;
  for (let row = 0; row < height; row++) {
    for (let col = 0; col < width; col++) {
      const p = at(col, row);
      if (Math.abs(p[0] - background[0]) + Math.abs(p[1] - background[1]) + Math.abs(p[2] - background[2]) < 24) continue;
      count++;
      top = Math.min(top, row); bottom = Math.max(bottom, row);
      left = Math.min(left, col); right = Math.max(right, col);
    }
  }
  if (!count) return null;
  return { top: ry + top, bottom: ry + bottom, left: rx + left, right: rx + right, pixels: count };
}

// The program's renderer processes: forked from the web engine's zygote helper, whose command
// line they keep.
export function renderers(pid) {
  const rows = execFileSync('ps', ['-e', '-o', 'pid=,ppid=,args='], { encoding: 'utf8' }).trim().split('\n')
    .map((line) => line.trim().match(/^(\d+)\s+(\d+)\s+(.*)$/)).filter(Boolean)
    .map(([, p, pp, args]) => ({ pid: Number(p), ppid: Number(pp), args }));
  const found = new Map([[pid, rows.find((r) => r.pid === pid)]]);
  for (let grew = true; grew;) {
    grew = false;
    for (const r of rows) if (found.has(r.ppid) && !found.has(r.pid)) { found.set(r.pid, r); grew = true; }
  }
  const helper = (p) => found.get(p)?.args.includes('QtWebEngineProcess');
  return [...found.values()].filter((r) => r && helper(r.pid) && helper(r.ppid)).map((r) => r.pid);
}

// A fresh home for one program run: config.json lives under <home>/config/com.lumikin.app;
// `writeConfig` writes it from an object.
export function makeHome() {
  const home = mkdtempSync(path.join(tmpdir(), 'lumikin-e2e-'));
  const configFile = path.join(home, 'config', 'com.lumikin.app', 'config.json');
  return {
    home,
    configFile,
    crashLog: path.join(home, 'state', 'com.lumikin.app', 'crashes.log'),
    writeConfig: (config) => {
      mkdirSync(path.dirname(configFile), { recursive: true });
      writeFileSync(configFile, JSON.stringify(config));
    },
    remove: () => rmSync(home, { recursive: true, force: true }),
  };
}

// `program` is build/lumikin unless a test runs another build of it (see tests/net/https-server.mjs);
// `env` sets more variables, or takes them away where a value is undefined.
export function startProgram(desktop, home, args = [], { program = PROGRAM, env: changes = {} } = {}) {
  const env = { ...desktop.env, ...privateDirs(home.home), LUMIKIN_PAGE_CONSOLE: '1', ...changes };
  for (const [name, value] of Object.entries(changes)) if (value === undefined) delete env[name];
  const child = spawn(program, args, { env, stdio: ['ignore', 'ignore', 'pipe'] });
  const kill = () => child.kill('SIGTERM');
  process.once('exit', kill);
  child.once('exit', () => process.off('exit', kill));
  const run = { child, stderr: '', exited: null };
  child.stderr.setEncoding('utf8');
  child.stderr.on('data', (chunk) => { run.stderr += chunk; });
  run.exit = new Promise((resolve) => {
    child.on('exit', (code, signal) => { run.exited = { code, signal }; resolve(run.exited); });
    // A program that cannot be started sends no exit: the test reads why instead of waiting forever.
    child.on('error', (error) => { run.exited = { code: null, signal: null, error: error.message }; resolve(run.exited); });
  });
  run.stop = async () => {
    if (!run.exited) child.kill('SIGTERM');
    await run.exit;
  };
  // A line the program wrote before something the test saw on the screen is read here only once
  // this process gets to its events, so what it said is waited for, never looked up at once.
  run.said = async (pattern, { count = 1, timeout = 5000 } = {}) => {
    const every = new RegExp(pattern.source, `${pattern.flags.replace('g', '')}g`);
    await waitFor(() => (run.stderr.match(every)?.length ?? 0) >= count, { what: `${count} × ${pattern} on standard error`, timeout })
      .catch((error) => { throw new Error(`${error.message}; it wrote:\n${run.stderr}`); });
  };
  return run;
}

// The program's message box titled `title`, once it is on screen, and its text, copied the
// way a user can copy it (click into the text, select all, copy) and read back from the clipboard.
export async function messageBox(env, title) {
  // Character windows bear the product's name too.
  const find = () => x(env, 'xdotool', ['search', '--onlyvisible', '--name', `^${title}$`]).split('\n').filter(Boolean)
    .find((id) => !windowType(env, id).includes('_NET_WM_WINDOW_TYPE_UTILITY'));
  const id = await waitFor(find, { what: `the box "${title}"` });
  const text = await waitFor(() => {
    x(env, 'xdotool', ['windowactivate', '--sync', id]);
    const g = geometry(env, id);
    // The text starts right of the icon, near the top.
    x(env, 'xdotool', ['mousemove', String(g.x + 90), String(g.y + 30), 'click', '1']);
    x(env, 'xdotool', ['key', '--delay', '80', 'ctrl+a', 'ctrl+c']);
    return x(env, 'xclip', ['-o', '-selection', 'clipboard', '-t', 'UTF8_STRING']);
  }, { what: `the text of "${title}"`, timeout: 5000 });
  const close = async () => {
    x(env, 'xdotool', ['windowactivate', '--sync', id]);
    x(env, 'xdotool', ['key', 'Escape']);
    await waitFor(() => !find(), { what: `the box "${title}" to close`, timeout: 5000 });
  };
  return { id, text, close };
}
