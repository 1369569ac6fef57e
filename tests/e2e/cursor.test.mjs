// The pointer as the pages hear it, at scale 1.5: the host reads it natively in physical pixels
// and pushes it to the window it is over or near, in that window's logical pixels, exactly.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { isDeepStrictEqual } from 'node:util';
import { setTimeout as sleep } from 'node:timers/promises';
import { geometry, makeHome, onlyCharacterWindow, settledGeometry, startDesktop, startProgram, waitFor, x } from './desktop.mjs';
import { connect, debuggingPort, pageTargets } from './page-probe.mjs';

let desktop, home, run, page, id;

before(async () => {
  desktop = await startDesktop();
  home = makeHome();
  // Off the logical grid (301 / 1.5 is no whole number), where whole logical pixels are inexact.
  home.writeConfig({ fenns: { 'fenn-1': { position: [301, 151], idleActions: false } } });
  const port = await debuggingPort();
  desktop.env.QTWEBENGINE_REMOTE_DEBUGGING = `127.0.0.1:${port}`;
  desktop.env.QT_SCALE_FACTOR = '1.5';
  run = startProgram(desktop, home);
  id = await onlyCharacterWindow(desktop.env, { what: 'the window', timeout: 20000 });
  [page] = await Promise.all((await pageTargets(port, 1)).map(connect));
  await waitFor(() => page.evaluate(async () => Boolean(window.__lumikinDebug?.model)), { what: 'the model', timeout: 60000 });
  await settledGeometry(desktop.env, id);
  await page.evaluate(async () => {
    window.__pushed = [];
    fenn.onCursor((c) => window.__pushed.push(c));
  });
});

after(async () => {
  page?.close();
  await run?.stop();
  home?.remove();
  desktop?.stop();
});

const pointTo = (px, py) => x(desktop.env, 'xdotool', ['mousemove', String(Math.round(px)), String(Math.round(py))]);
const lastPushed = () => page.evaluate(async () => window.__pushed.at(-1) ?? null);
const pushedCount = () => page.evaluate(async () => window.__pushed.length);

test('150 physical pixels into the window at scale 1.5 is exactly 100 logical pixels, pushed and asked', async () => {
  const g = geometry(desktop.env, id);
  pointTo(g.x + 150, g.y + 90);
  const expected = { x: 100, y: 60, w: g.width / 1.5, h: g.height / 1.5 };
  await waitFor(async () => isDeepStrictEqual(await lastPushed(), expected), { what: JSON.stringify(expected) });
  assert.deepEqual(await page.evaluate(async () => fenn.cursor()), expected);
});

test('a pointer far from the window is told once that it left, and then no more', async () => {
  const g = geometry(desktop.env, id);
  pointTo(g.x + g.width * 3, 20);
  await waitFor(async () => (await lastPushed()).x > g.width * 2 / 1.5, { what: 'the last push' });
  const count = await pushedCount();
  await sleep(400);
  assert.equal(await pushedCount(), count);
});

test('the pushed pointer coming over the character lets it take the click, and off it lets clicks through', async () => {
  const g = geometry(desktop.env, id);
  // A point well inside the drawn body, in the page's CSS pixels.
  const body = await page.evaluate(async () => {
    const renderer = window.__lumikinDebug.renderer;
    const gl = renderer.getContext();
    const w = gl.drawingBufferWidth, h = gl.drawingBufferHeight;
    const px = new Uint8Array(w * h * 4);
    gl.readPixels(0, 0, w, h, gl.RGBA, gl.UNSIGNED_BYTE, px);
    const rows = [];
    for (let row = 0; row < h; row++) for (let col = 0; col < w; col++) if (px[(row * w + col) * 4 + 3] === 255) rows.push([col, row]);
    rows.sort((a, b) => a[1] - b[1]);
    const [col, row] = rows[Math.floor(rows.length * 0.45)];
    const r = renderer.getPixelRatio();
    return { x: col / r, y: (h - 1 - row) / r };
  });
  const ignoring = () => page.evaluate(async () => window.__lumikinDebug.state.ignoring);
  pointTo(g.x + body.x * 1.5, g.y + body.y * 1.5);
  await waitFor(async () => (await ignoring()) === false, { what: 'the window to take the mouse' });
  x(desktop.env, 'xdotool', ['click', '1']);
  await waitFor(() => page.evaluate(async () => window.__lumikinDebug.state.lastAction === 'hop'), { what: 'the hop' });
  pointTo(g.x + 3, g.y + 3);
  await waitFor(async () => (await ignoring()) === true, { what: 'click-through again' });
});
