// A character left alone wanders: along the bottom of the screen, up onto another window's top
// edge, down to the floor when that window closes; and a fullscreen window keeps it covered.
// One program run, since wandering only starts a minute after the program does.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { mkdirSync } from 'node:fs';
import path from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { fileURLToPath } from 'node:url';
import { READY_TIMEOUT, characterBox, geometry, makeHome, onlyCharacterWindow, screenshot, settledGeometry, startDesktop,
         startProgram, waitFor, workArea, x } from './desktop.mjs';
import { connect, debuggingPort, pageTargets } from './page-probe.mjs';

const ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const OUT = path.join(ROOT, 'test-output');
const TEST_WINDOW = path.join(ROOT, 'build', 'tests', 'lumikin_test_window');
mkdirSync(OUT, { recursive: true });

let desktop, home, run, page, id, floor, startedAt;
const clients = [];

// Another application's window, as the user's desktop would have one.
function startClient(cmd, args) {
  const child = spawn(cmd, args, { env: desktop.env, stdio: 'ignore' });
  clients.push(child);
  return child;
}

async function clientWindow(name) {
  const ids = await waitFor(() => x(desktop.env, 'xdotool', ['search', '--onlyvisible', '--name', `^${name}$`]).split('\n').filter(Boolean),
                            { what: `the window "${name}"`, timeout: READY_TIMEOUT });
  return ids[0];
}

// The window manager's frame around a client window: its top edge is the ledge.
function frameTop(client) {
  const extents = x(desktop.env, 'xprop', ['-id', client, '_NET_FRAME_EXTENTS']).match(/= (\d+), (\d+), (\d+), (\d+)/);
  return geometry(desktop.env, client).y - (extents ? Number(extents[3]) : 0);
}

const window = () => geometry(desktop.env, id);

before(async () => {
  desktop = await startDesktop();
  home = makeHome();
  home.writeConfig({
    fenns: { 'fenn-1': { wander: true, wanderMinutes: 1, wanderOnWindows: true, idleActions: false } },
  });
  // A wide window whose top edge lies well below the top of the screen.
  startClient('xlogo', ['-geometry', '700x300+290+420', '-title', 'ledge']);
  await clientWindow('ledge');
  const port = await debuggingPort();
  desktop.env.QTWEBENGINE_REMOTE_DEBUGGING = `127.0.0.1:${port}`;
  startedAt = Date.now();
  run = startProgram(desktop, home);
  id = await onlyCharacterWindow(desktop.env);
  [page] = await Promise.all((await pageTargets(port, 1)).map(connect));
  await waitFor(() => page.evaluate(async () => Boolean(window.fenn)), { what: 'the bridge' });
  await page.evaluate(async () => {
    window.__wanders = [];
    fenn.onWander((payload) => window.__wanders.push(payload));
  });
  floor = await settledGeometry(desktop.env, id);
});

after(async () => {
  page?.close();
  await run?.stop();
  for (const child of clients) child.kill('SIGTERM');
  home?.remove();
  desktop?.stop();
});

test('left alone for its minute, the character walks along the bottom of the screen', async () => {
  const work = workArea(desktop.env);
  assert.ok(floor.y + floor.height > work.y + work.height - 40, `the window starts on the floor: ${JSON.stringify(floor)}`);
  const moved = await waitFor(() => { const g = window(); return g.x !== floor.x && g; },
                              { what: 'the character to walk', timeout: 120000, interval: 200 });
  const after = (Date.now() - startedAt) / 1000;
  assert.ok(after >= 55, `walked after ${after} s, before its minute was up`);
  assert.ok(after <= 75, `walked only after ${after} s`);
  assert.equal(moved.y, floor.y, 'its feet stay on the floor');
  const heard = await waitFor(() => page.evaluate(async () => window.__wanders), { what: 'wander events' });
  assert.ok(heard.some((w) => w.walking === true && Math.abs(w.dir) === 1 && w.hop === null), JSON.stringify(heard));
});

let ledgeY;
test('it ends up standing on the top edge of the wide window', async () => {
  const top = frameTop(await clientWindow('ledge'));
  // Standing there puts the window that much higher than on the floor.
  const work = workArea(desktop.env);
  ledgeY = floor.y - (work.y + work.height - top);
  await waitFor(() => window().y === ledgeY, { what: 'the character on the window top', timeout: 240000, interval: 150 });
  const shot = screenshot(desktop.env, path.join(OUT, 'wander-ledge.png'));
  const g = window();
  assert.ok(g.x + g.width / 2 >= 290 && g.x + g.width / 2 <= 990, `its centre is over the window: ${JSON.stringify(g)}`);
  const box = characterBox(shot, { x: g.x, y: Math.max(0, g.y), width: g.width, height: top - Math.max(0, g.y) });
  assert.ok(box && box.bottom >= top - 12, `its feet reach the window top at ${top}: ${JSON.stringify(box)}`);
  const heard = await page.evaluate(async () => window.__wanders);
  assert.ok(heard.some((w) => w.hop === 'up'), 'the page was told of the hop up');
});

test('when that window closes the character falls to the floor', async () => {
  // On a slow machine it may have hopped down since; it climbs back up in a while.
  await waitFor(() => window().y === ledgeY, { what: 'the character on the window top', timeout: 240000, interval: 50 });
  const toldBefore = (await page.evaluate(async () => window.__wanders)).length;
  for (const child of clients) child.kill('SIGTERM');
  await waitFor(() => window().y === floor.y, { what: 'the fall to the floor', timeout: 5000, interval: 50 });
  // The landing is told after the window has moved there.
  await waitFor(async () => {
    const since = (await page.evaluate(async () => window.__wanders)).slice(toldBefore);
    return since.some((w) => w.hop === 'down') && since.at(-1).hop === null;
  }, { what: 'the page told of the fall and then of the landing', timeout: 5000 });
});

test('a fullscreen window in the foreground covers the character until it leaves the foreground', async () => {
  startClient(TEST_WINDOW, ['film', '100', '100', '400', '300', 'fullscreen']);
  const film = await clientWindow('film');
  await waitFor(() => x(desktop.env, 'xprop', ['-id', film, '_NET_WM_STATE']).includes('FULLSCREEN'), { what: 'fullscreen' });
  // Several passes of the guard, which would put a character back in front of any other window.
  await sleep(1500);
  const g = window();
  const region = { x: Math.max(0, g.x), y: Math.max(0, g.y), width: g.width, height: g.height };
  assert.equal(characterBox(screenshot(desktop.env, path.join(OUT, 'wander-fullscreen.png')), region), null,
               'only the fullscreen window shows where the character is');

  startClient('xlogo', ['-geometry', '200x200+20+20', '-title', 'note']);
  await clientWindow('note');
  await waitFor(() => characterBox(screenshot(desktop.env, path.join(OUT, 'wander-back-on-top.png')), window()),
                { what: 'the character back in front', timeout: 1500, interval: 100 });
});
