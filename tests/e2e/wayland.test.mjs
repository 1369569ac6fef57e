// A Wayland session, as most Linux users now have: the program runs through XWayland, where it
// can place itself, stay on top and be dragged; without XWayland it says so and ends.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawn } from 'node:child_process';
import path from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { READY_TIMEOUT, characterBox, geometry, makeHome, menuWindows, onlyCharacterWindow, screenshot, settledGeometry, startProgram, waitFor, x }
  from './desktop.mjs';
import { WAYLAND_SCREEN, startWaylandDesktop } from './wayland-desktop.mjs';

let session;
before(async () => { session = await startWaylandDesktop(); });
after(() => session?.stop());

// The part of the window on the screen: the feet may stand below the window's bottom edge.
const onScreen = (g) => ({ ...g, height: Math.min(g.y + g.height, WAYLAND_SCREEN.height) - g.y });
const colourAt = (file, px, py) => [...execFileSync('convert', [file, '-crop', `1x1+${px}+${py}`, '-depth', '8', 'rgb:-'])];
const sameColour = (a, b) => a.every((v, i) => Math.abs(v - b[i]) <= 12);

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

test('in a Wayland session the character runs on XWayland, stands on the floor, stays on top, drags and has its menu', async () => {
  const home = makeHome();
  const run = startProgram(session, home);
  const { env, screen } = session;
  let other;
  const gone = () => run.exited && `the program exited (${JSON.stringify(run.exited)}): ${run.stderr}`;
  try {
    // Found among the X windows: the program did not take the native Wayland platform.
    const id = await onlyCharacterWindow(env, { unless: gone });
    const g = await settledGeometry(env, id);
    const shot = path.join(home.home, 'shot.png');
    // The nested compositor first shows a new X window after some input: the pointer stirs as a user's would.
    let stir = 0;
    const box = await waitFor(() => {
      x(screen, 'xdotool', ['mousemove', String(100 + (stir++ % 2) * 20), '100']);
      return characterBox(screenshot(screen, shot), onScreen(g));
    }, { what: 'the character drawn', timeout: READY_TIMEOUT });
    // XWayland publishes no work area here: the floor is the screen's bottom edge.
    assert.ok(Math.abs(box.bottom - (WAYLAND_SCREEN.height - 1)) <= 4, `feet at ${box.bottom}`);

    // An X window raised over the character: the character stays in front of it.
    const torso = [Math.round((box.left + box.right) / 2), Math.round(box.top + (box.bottom - box.top) * 0.45)];
    const body = colourAt(shot, ...torso);
    other = spawn('xlogo', ['-geometry', `300x300+${torso[0] - 150}+${torso[1] - 150}`, '-bg', 'white', '-fg', 'white'],
                  { env, stdio: 'ignore' });
    const logo = await waitFor(() => x(env, 'xdotool', ['search', '--onlyvisible', '--class', '^xlogo$']).trim().split('\n')[0],
                               { what: 'the X window' });
    x(env, 'xdotool', ['windowactivate', logo]);
    x(env, 'xdotool', ['windowraise', logo]);
    await waitFor(() => sameColour(colourAt(screenshot(session.screen, shot), torso[0] - 140, torso[1]), [255, 255, 255]),
                  { what: 'the X window shown' });
    // The keep-on-top guard puts the character back in front within its next rounds.
    let front;
    await waitFor(() => sameColour(front = colourAt(screenshot(screen, shot), ...torso), body),
                  { what: 'the character in front', timeout: 15000 }).catch(() => {
      assert.fail(`the torso shows ${front}, it showed ${body}`);
    });
    other.kill('SIGTERM');

    // A drag to the left carries the window.
    x(screen, 'xdotool', ['mousemove', String(torso[0]), String(torso[1])]);
    await sleep(400);
    x(screen, 'xdotool', ['mousedown', '1']);
    for (let step = 1; step <= 10; step++) {
      x(screen, 'xdotool', ['mousemove', String(torso[0] - step * 30), String(torso[1])]);
      await sleep(60);
    }
    x(screen, 'xdotool', ['mouseup', '1']);
    const moved = await waitFor(() => { const now = geometry(env, id); return now.x <= g.x - 200 && now; }, { what: 'the window dragged', unless: gone });
    assert.ok(moved.x >= g.x - 320, `dragged to ${moved.x} from ${g.x}`);

    // The menu opens on the character.
    const now = await settledGeometry(env, id);
    x(screen, 'xdotool', ['mousemove', String(now.x + Math.round(now.width / 2)), String(now.y + Math.round(now.height * 0.65))]);
    await sleep(400);
    x(screen, 'xdotool', ['click', '3']);
    await waitFor(() => menuWindows(env).length > 0, { what: 'the menu', timeout: 5000 });
    // A click on another X window closes it.
    other = spawn('xlogo', ['-geometry', '200x200+20+20'], { env, stdio: 'ignore' });
    await waitFor(() => x(env, 'xdotool', ['search', '--onlyvisible', '--class', '^xlogo$']).trim(), { what: 'the X window' });
    await sleep(500);
    x(screen, 'xdotool', ['mousemove', '120', '120', 'click', '1']);
    await waitFor(() => menuWindows(env).length === 0, { what: 'the menu to close', timeout: 5000 });
  } finally {
    other?.kill('SIGTERM');
    await run.stop();
    home.remove();
  }
});
