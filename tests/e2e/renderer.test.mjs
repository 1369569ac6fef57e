// All characters share one renderer process: one process draws them all, the resting ones leave
// the drawing to one that plays an action, and when it goes every character comes back by
// itself, as transparent as before; the third loss within a minute ends the drawing process, and
// the watchdog brings everything back whole.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { BACKGROUND, READY_TIMEOUT, SCREEN, characterBox, characterWindows, geometry, makeHome, screenshot, startDesktop,
         renderers, startProgram, waitFor, windowProcess } from './desktop.mjs';
import { connect, debuggingPort, pageTargets } from './page-probe.mjs';

let desktop, home, run, port;
// Still characters: no wandering, no actions of their own.
const still = (position) => ({ position, wander: false, idleActions: false });
const CONFIG = { fenns: { 'fenn-1': still([100, 200]), 'fenn-2': still([500, 200]), 'fenn-3': still([900, 200]) } };

before(async () => {
  desktop = await startDesktop();
  home = makeHome();
  home.writeConfig(CONFIG);
  port = await debuggingPort();
  desktop.env.QTWEBENGINE_REMOTE_DEBUGGING = `127.0.0.1:${port}`;
  run = startProgram(desktop, home);
  await waitFor(() => characterWindows(desktop.env).length === 3, { what: 'three windows', timeout: READY_TIMEOUT });
});

after(async () => {
  await run?.stop();
  home?.remove();
  desktop?.stop();
});

async function everyModelShown() {
  const pages = await Promise.all((await pageTargets(port, 3)).map(connect));
  try {
    await Promise.all(pages.map((page) => waitFor(() => page.evaluate(async () => Boolean(window.__lumikinDebug?.model))
      .catch(() => false), { what: 'the model', timeout: 60000 })));
  } finally {
    for (const page of pages) page.close();
  }
}

const killRenderer = async () => {
  const [pid] = await waitFor(() => { const list = renderers(run.child.pid); return list.length === 1 && list; }, { what: 'one renderer' });
  process.kill(pid, 'SIGKILL');
  await waitFor(() => !renderers(run.child.pid).includes(pid), { what: 'the renderer gone' });
};

// Screen pixels as [r, g, b], read from one screenshot.
function pixels(file, points) {
  const raw = execFileSync('convert', [file, '-depth', '8', 'rgb:-'], { maxBuffer: SCREEN.width * SCREEN.height * 4 });
  return points.map(({ x, y }) => [...raw.subarray((y * SCREEN.width + x) * 3, (y * SCREEN.width + x) * 3 + 3)]);
}

const DESKTOP = [1, 3, 5].map((i) => parseInt(BACKGROUND.slice(i, i + 2), 16));
const isDesktop = ([r, g, b]) => Math.abs(r - DESKTOP[0]) + Math.abs(g - DESKTOP[1]) + Math.abs(b - DESKTOP[2]) < 24;

// Every window shows its character, with the desktop in its corners and beside the character's
// middle: the window is see-through wherever the character is not.
function transparentAroundTheCharacters() {
  const file = screenshot(desktop.env, path.join(home.home, 'shot.png'));
  return characterWindows(desktop.env).length === 3 && characterWindows(desktop.env).every((id) => {
    const g = geometry(desktop.env, id);
    const box = characterBox(file, g);
    if (!box) return false;
    const middle = Math.round((box.top + box.bottom) / 2);
    const beside = [{ x: g.x + 2, y: g.y + 2 }, { x: g.x + g.width - 3, y: g.y + 2 }, { x: g.x + 2, y: g.y + g.height - 3 },
                    { x: g.x + g.width - 3, y: g.y + g.height - 3 }, { x: Math.max(g.x, box.left - 4), y: middle },
                    { x: Math.min(g.x + g.width - 1, box.right + 4), y: middle }];
    return pixels(file, beside).every(isDesktop);
  });
}

test('three characters are drawn by one renderer process, each window see-through around its character', async () => {
  await everyModelShown();
  assert.equal(renderers(run.child.pid).length, 1);
  await waitFor(transparentAroundTheCharacters, { what: 'the desktop around every character', timeout: 30000 });
});

// Steps a second of each page over the next `ms`, by the page's own clock.
async function stepRates(pages, ms) {
  const frames = () => Promise.all(pages.map((page) => page.evaluate(async () => window.__lumikinDebug.frames)));
  const from = await frames();
  await sleep(ms);
  return (await frames()).map((f, i) => (f.steps - from[i].steps) / ((f.at - from[i].at) / 1000));
}

// Until every head has all but finished turning towards the pointer: it eases by 8 % of what is
// left at each step, so what it still moves per step tells what is left.
async function gazesSettled(pages) {
  const looks = () => Promise.all(pages.map((page) => page.evaluate(async () =>
    ({ ...window.__lumikinDebug.state.look, steps: window.__lumikinDebug.frames.steps }))));
  await waitFor(async () => {
    const from = await looks();
    await sleep(500);
    return (await looks()).every((l, i) => {
      const steps = l.steps - from[i].steps;
      return steps > 0 && Math.abs(l.yaw - from[i].yaw) + Math.abs(l.pitch - from[i].pitch) < 0.0004 * steps;
    });
  }, { what: 'the gazes turned to the pointer', timeout: 60000, interval: 0 });
}

test('while one character plays an action, the resting ones step about twice a second and leave the drawing to it', async () => {
  const pages = await Promise.all((await pageTargets(port, 3)).map(connect));
  try {
    await gazesSettled(pages);
    await pages[0].evaluate(async () => window.__lumikinEvent('play-action', 'hula'));
    await sleep(500);
    const [acting, ...resting] = await stepRates(pages, 2500);
    // Two a second, and at most once in the span a blink, stepped on every frame (0.15 s).
    for (const rate of resting) assert.ok(rate <= 6, `resting pages step ${resting.map((r) => r.toFixed(1))} times a second`);
    assert.ok(acting > Math.max(...resting), `the acting page steps ${acting.toFixed(1)} times a second`);
  } finally {
    for (const page of pages) page.close();
  }
});

test('when the renderer is killed every character comes back, as see-through as before', async () => {
  await killRenderer();
  await everyModelShown();
  assert.equal(characterWindows(desktop.env).length, 3);
  await waitFor(transparentAroundTheCharacters, { what: 'the desktop around every character', timeout: 30000 });
  assert.doesNotMatch(run.stderr, /세 번 멈춰/);
});

test('the third loss within a minute ends the drawing process, and the characters come back through the restart', async () => {
  const drawing = windowProcess(desktop.env, characterWindows(desktop.env)[0]);
  // Two more losses end it, unless the first has aged out of the minute meanwhile.
  const ended = () => /세 번 멈춰/.test(run.stderr);
  for (let kill = 0; kill < 3 && !ended(); kill++) {
    await killRenderer();
    await waitFor(() => ended() || renderers(run.child.pid).length === 1, { what: 'the page back or the end', timeout: READY_TIMEOUT });
  }
  const back = () => {
    const ids = characterWindows(desktop.env);
    return ids.length === 3 && ids.every((id) => ![null, drawing].includes(windowProcess(desktop.env, id)));
  };
  await waitFor(back, { what: 'the characters from a new drawing process', timeout: READY_TIMEOUT });
  assert.equal(run.stderr.match(/캐릭터를 그리는 화면이 1분 안에 세 번 멈춰 종료합니다/g)?.length, 1, run.stderr);
  assert.match(run.stderr, /다시 시작합니다 \(exit status 70\)/);
  assert.match(readFileSync(home.crashLog, 'utf8'), / exit status 70\n$/);
  const places = characterWindows(desktop.env).map((id) => geometry(desktop.env, id)).map((g) => [g.x, g.y]).sort((a, b) => a[0] - b[0]);
  assert.deepEqual(places, Object.values(CONFIG.fenns).map((f) => f.position));
  assert.equal(run.exited, null);
  assert.deepEqual(Object.keys(JSON.parse(readFileSync(home.configFile, 'utf8')).fenns), ['fenn-1', 'fenn-2', 'fenn-3']);
});
