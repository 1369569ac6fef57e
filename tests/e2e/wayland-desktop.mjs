// A throwaway Wayland session for end-to-end tests: weston with XWayland, shown in a window of
// its own Xvfb, which feeds it a real pointer (a compositor without input devices has none, and
// XWayland then cannot take synthetic input either). The Xvfb screen is what a user sees.
// weston follows the Xvfb pointer by its moves and takes the position itself only when the pointer
// enters its window: the Xvfb screen is a strip wider, and the pointer comes in from there once.
import { spawn } from 'node:child_process';
import { writeFileSync } from 'node:fs';
import path from 'node:path';
import { privateHome } from '../private-home.mjs';
import { BACKGROUND, READY_TIMEOUT, startXvfb, waitFor, x } from './desktop.mjs';

export const WAYLAND_SCREEN = { width: 1280, height: 720 };
const OUTSIDE = 40;

export async function startWaylandDesktop() {
  const dirs = privateHome('lumikin-wayland-');
  const env = { ...process.env, ...dirs.env };
  for (const name of ['WAYLAND_DISPLAY', 'DISPLAY', 'DBUS_SESSION_BUS_ADDRESS', 'QT_QPA_PLATFORM']) delete env[name];
  const children = [];
  const stop = () => {
    process.off('exit', stop);
    for (const child of [...children].reverse()) child.kill('SIGTERM');
    dirs.remove();
  };
  process.once('exit', stop);
  const screen = { ...env };
  try {
    screen.DISPLAY = await startXvfb(env, children, { ...WAYLAND_SCREEN, width: WAYLAND_SCREEN.width + OUTSIDE });
    // A plain background of the desktop's colour and no panel, so the character is all that differs.
    const config = path.join(dirs.root, 'weston.ini');
    writeFileSync(config, `[shell]\nbackground-color=0xff${BACKGROUND.slice(1)}\nbackground-image=\npanel-position=none\n`);
    const socket = 'wayland-test';
    const weston = spawn('weston', ['--backend=x11-backend.so', '--use-pixman', '--xwayland', `--socket=${socket}`,
                                    `--width=${WAYLAND_SCREEN.width}`, `--height=${WAYLAND_SCREEN.height}`, '--idle-time=0',
                                    `--config=${config}`],
                         { env: screen, stdio: ['ignore', 'ignore', 'pipe'] });
    children.push(weston);
    let log = '';
    weston.stderr.setEncoding('utf8');
    weston.stderr.on('data', (chunk) => { log += chunk; });
    const display = await waitFor(() => log.match(/xserver listening on display (:\d+)/)?.[1], {
      what: 'XWayland', timeout: READY_TIMEOUT, unless: () => weston.exitCode !== null && `weston exited with ${weston.exitCode}`,
    });
    // A program started with its own runtime folder still finds the compositor by its full path.
    env.WAYLAND_DISPLAY = path.join(dirs.env.XDG_RUNTIME_DIR, socket);
    env.DISPLAY = display;
    env.XDG_SESSION_TYPE = 'wayland';
    // XWayland starts on the first X client; xprop waits for it.
    await waitFor(() => x(env, 'xprop', ['-root', '_NET_SUPPORTED']).includes('_NET_WM_STATE'),
                  { what: "weston's X window manager", timeout: READY_TIMEOUT });
    x(screen, 'xdotool', ['mousemove', String(WAYLAND_SCREEN.width + OUTSIDE / 2), '10']);
    x(screen, 'xdotool', ['mousemove', String(WAYLAND_SCREEN.width / 2), '10']);
  } catch (error) {
    stop();
    throw error;
  }
  // `env` is the session's (X clients on XWayland); `screen` drives the pointer and captures the picture.
  return { env, screen, display: env.DISPLAY, stop };
}
