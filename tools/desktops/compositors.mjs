// The four Wayland compositors, each nested in an Xvfb of its own, with XWayland. Each start gives
// `env` (X clients on XWayland, the session's WAYLAND_DISPLAY), `screen` (the outer Xvfb, which
// feeds the compositor a real pointer and shows what a user sees), `size` and `stop`.
// Run as root: sway refuses root, so it runs as an ordinary user made here.
import { execFileSync, spawn } from 'node:child_process';
import { chmodSync, chownSync, copyFileSync, mkdirSync, readdirSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { privateHome } from '../../tests/private-home.mjs';
import { BACKGROUND, READY_TIMEOUT, startXvfb, waitFor, x } from '../../tests/e2e/desktop.mjs';
import { startWaylandDesktop, WAYLAND_SCREEN } from '../../tests/e2e/wayland-desktop.mjs';

const SWAY_USER = 'lumikin-desktops';
const MUTTER_SIZE = { width: 800, height: 600 }; // mutter --nested opens a window of this size

// The Xwayland that `parent` started, below it in the process tree, and its display.
function xwaylandOf(parent) {
  const rows = execFileSync('ps', ['-e', '-o', 'pid=,ppid=,args='], { encoding: 'utf8' }).trim().split('\n')
    .map((line) => line.trim().match(/^(\d+)\s+(\d+)\s+(.*)$/)).filter(Boolean)
    .map(([, pid, ppid, args]) => ({ pid: Number(pid), ppid: Number(ppid), args }));
  const below = new Set([parent]);
  for (let grew = true; grew;) {
    grew = false;
    for (const r of rows) if (below.has(r.ppid) && !below.has(r.pid)) { below.add(r.pid); grew = true; }
  }
  const server = rows.find((r) => below.has(r.pid) && /Xwayland :\d+/.test(r.args));
  return server && { display: server.args.match(/Xwayland (:\d+)/)[1], auth: server.args.match(/-auth (\S+)/)?.[1] };
}

async function nested(name, size, launch) {
  const dirs = privateHome(`lumikin-${name}-`);
  const env = { ...process.env, ...dirs.env };
  for (const v of ['WAYLAND_DISPLAY', 'DISPLAY', 'DBUS_SESSION_BUS_ADDRESS', 'QT_QPA_PLATFORM', 'XAUTHORITY']) delete env[v];
  const children = [];
  const stop = () => {
    for (const child of [...children].reverse()) {
      try { process.kill(-child.pid, 'SIGTERM'); } catch { child.kill('SIGTERM'); }
    }
    dirs.remove();
  };
  try {
    const screen = { ...env, DISPLAY: await startXvfb(env, children, { width: size.width + 40, height: size.height }) };
    const { child, socket, extra = {} } = launch(dirs, screen);
    children.push(child);
    const server = await waitFor(() => xwaylandOf(child.pid), { what: `${name}'s XWayland`, timeout: READY_TIMEOUT,
                                                                unless: () => child.exitCode !== null && `${name} exited` });
    const session = { ...env, ...extra, WAYLAND_DISPLAY: typeof socket === 'function' ? socket() : socket,
                      DISPLAY: server.display, XDG_SESSION_TYPE: 'wayland' };
    if (server.auth) session.XAUTHORITY = server.auth;
    await waitFor(() => x(session, 'xprop', ['-root']).length > 0, { what: `${name}'s X display`, timeout: READY_TIMEOUT });
    // The pointer comes into the compositor's window from the strip beside it.
    x(screen, 'xdotool', ['mousemove', String(size.width + 20), '10']);
    x(screen, 'xdotool', ['mousemove', String(size.width / 2), '10']);
    return { env: session, screen, size, stop };
  } catch (error) {
    stop();
    throw error;
  }
}

function ensureUser() {
  try {
    execFileSync('id', [SWAY_USER], { stdio: 'ignore' });
  } catch {
    execFileSync('useradd', ['--system', '--no-create-home', SWAY_USER]);
  }
  const id = (flag) => Number(execFileSync('id', [flag, SWAY_USER], { encoding: 'utf8' }));
  return { uid: id('-u'), gid: id('-g') };
}

const detached = (cmd, args, options) => spawn(cmd, args, { ...options, detached: true, stdio: 'ignore' });

export const COMPOSITORS = {
  'weston 10': async () => ({ ...(await startWaylandDesktop()), size: WAYLAND_SCREEN }),
  'sway 1.7': () => nested('sway', WAYLAND_SCREEN, (dirs, screen) => {
    const { uid, gid } = ensureUser();
    const runtime = path.join(dirs.root, 'sway-runtime');
    mkdirSync(runtime, { mode: 0o700 });
    chownSync(runtime, uid, gid);
    chmodSync(dirs.root, 0o755);
    const config = path.join(dirs.root, 'sway.config');
    // XWayland at once: sway would start it only for its first X client.
    writeFileSync(config, `xwayland force\noutput * bg ${BACKGROUND} solid_color\n`);
    const child = detached('sway', ['--config', config], {
      uid, gid, env: { ...screen, HOME: runtime, XDG_RUNTIME_DIR: runtime, WLR_BACKENDS: 'x11', WLR_RENDERER: 'pixman',
                       WLR_X11_OUTPUTS: '1' },
    });
    const socket = () => path.join(runtime, readdirSync(runtime).find((f) => /^wayland-\d+$/.test(f)));
    return { child, socket };
  }),
  'KWin 5.27': () => nested('kwin', WAYLAND_SCREEN, (dirs, screen) => {
    // The installed binary carries a file capability that keeps it from starting here; a copy has none.
    const copy = path.join(dirs.root, 'kwin_wayland');
    copyFileSync('/usr/bin/kwin_wayland', copy);
    chmodSync(copy, 0o755);
    const child = detached(copy, ['--x11-display', screen.DISPLAY, '--xwayland', '--socket', 'wayland-kwin',
                                  '--width', String(WAYLAND_SCREEN.width), '--height', String(WAYLAND_SCREEN.height)],
                           { env: screen });
    return { child, socket: path.join(dirs.env.XDG_RUNTIME_DIR, 'wayland-kwin') };
  }),
  'mutter 43': () => nested('mutter', MUTTER_SIZE, (dirs, screen) => {
    const child = detached('dbus-run-session', ['--', 'mutter', '--wayland', '--nested', '--wayland-display=wayland-mutter'],
                           { env: screen });
    return { child, socket: path.join(dirs.env.XDG_RUNTIME_DIR, 'wayland-mutter') };
  }),
};

// Which compositors this machine has.
export function installed(name) {
  const binary = { weston: 'weston', sway: 'sway', KWin: 'kwin_wayland', mutter: 'mutter' }[name.split(' ')[0]];
  return readdirSync('/usr/bin').includes(binary);
}
