// Opens the page in headless chromium against a fake host.
import { chromium } from 'playwright-core';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { BUILTIN, json, startFakeHost } from './fake-host.mjs';
import { privateHome } from '../private-home.mjs';

const REPO = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const GENERATOR = path.join(REPO, 'tools/model-gen/generate.mjs');

// Software WebGL for headless runs.
const ARGS = ['--ignore-gpu-blocklist', '--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'];

// The browser runs with a home and temporary folder of its own, removed when the test process ends.
export function launchBrowser() {
  const dirs = privateHome('lumikin-browser-');
  process.once('exit', dirs.remove);
  return chromium.launch({ executablePath: '/usr/bin/chromium', headless: true, args: ARGS, env: { ...process.env, ...dirs.env } });
}

let builtin = null;
// The built-in model, generated once per test process.
export function builtinModel() {
  if (!builtin) {
    const folder = mkdtempSync(path.join(os.tmpdir(), 'lumikin-page-'));
    try {
      const out = path.join(folder, 'nimbi.vrm');
      execFileSync(process.execPath, [GENERATOR, out], { cwd: REPO, stdio: 'inherit' });
      builtin = new Uint8Array(readFileSync(out));
    } finally {
      rmSync(folder, { recursive: true, force: true });
    }
  }
  return builtin;
}

// A fake host with the given read_file contents (the built-in model included by default), a
// page of the given size and pixel ratio on it, and a helper to wait for a recorded command.
export async function openPage(browser, { files = {}, viewport = { width: 300, height: 400 }, setup, touch = false, scale = 1 } = {}) {
  const map = new Map(Object.entries({ [BUILTIN]: builtinModel(), ...files }));
  const host = await startFakeHost(map);
  // Where the pointer is, pushed to the page every 30 ms as the host does: outside the window
  // until a test moves it.
  const cursor = { x: -10, y: -10, w: viewport.width, h: viewport.height };
  host.handle('cursor', () => json(cursor));
  setup?.(host);
  const context = await browser.newContext({ viewport, hasTouch: touch, deviceScaleFactor: scale });
  // Counts the page's commands still on their way, so that a test can wait until all have arrived.
  await context.addInitScript(() => {
    window.__commandsInFlight = 0;
    const send = XMLHttpRequest.prototype.send;
    XMLHttpRequest.prototype.send = function (...args) {
      window.__commandsInFlight++;
      this.addEventListener('loadend', () => window.__commandsInFlight--, { once: true });
      return send.apply(this, args);
    };
  });
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e));
  await page.goto(host.url);
  // `issued` numbers the pushes, one at a time; `reached` is the last one the page has handled.
  const pushes = { issued: 0, reached: 0, stopped: false };
  (async () => {
    while (!pushes.stopped) {
      const n = ++pushes.issued;
      try {
        await page.evaluate((c) => window.__lumikinEvent('cursor', c), { ...cursor });
        pushes.reached = n;
      } catch {
        // The page is gone or not ready yet.
      }
      await new Promise((r) => setTimeout(r, 30));
    }
  })();
  const close = async () => {
    pushes.stopped = true;
    await context.close();
    await host.close();
  };
  return { host, page, errors, cursor, pushes, close };
}

// Runs `body` on a page opened with `openPage`, then checks the page threw nothing; the page is
// closed either way.
export async function withPage(browser, options, body) {
  const session = await openPage(browser, options);
  try {
    await body(session);
    assert.deepEqual(session.errors, []);
  } finally {
    await session.close();
  }
}

// Waits until `count` pushes made from now on (with the cursor as it is now) reached the page.
export async function cursorPushes(session, count) {
  const target = session.pushes.issued + count;
  await until(() => session.pushes.reached >= target, { what: `${count} cursor pushes` });
}

// Waits until what the page was last told has had its effect on the host: two animation frames
// since, every pixel read asked for until then answered (they answer in order), and every command
// sent until then arrived.
export async function settle(page) {
  await page.evaluate(async () => {
    await new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done)));
    await window.__lumikinDebug.hitTest(0, 0);
  });
  await until(() => page.evaluate(() => window.__commandsInFlight === 0), { what: 'the page\'s commands to arrive' });
}

// Polls until `probe()` is truthy; fails after `timeout` ms.
export async function until(probe, { timeout = 10000, what = 'condition' } = {}) {
  const end = Date.now() + timeout;
  for (;;) {
    const value = await probe();
    if (value) return value;
    if (Date.now() > end) throw new Error('timed out waiting for ' + what);
    await new Promise((r) => setTimeout(r, 25));
  }
}

export const footRatios = (host) => host.callsOf('set_foot_ratio').map((c) => c.args.ratio);
export const message = (page) => page.textContent('#msg');

// The drawn frame's opaque pixels (alpha > 10): their bounding box in CSS pixels from the top
// left, and two points well inside the body (`inner` mid-body, `low` in the legs).
export function opaqueArea(page) {
  return page.evaluate(async () => {
    // Read a frame drawn after this call, not one left over from before the last change.
    await new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done)));
    const renderer = window.__lumikinDebug.renderer;
    const gl = renderer.getContext();
    const w = gl.drawingBufferWidth;
    const h = gl.drawingBufferHeight;
    const px = new Uint8Array(w * h * 4);
    gl.readPixels(0, 0, w, h, gl.RGBA, gl.UNSIGNED_BYTE, px);
    const alpha = (col, rowFromTop) => px[((h - 1 - rowFromTop) * w + col) * 4 + 3];
    let top = h, bottom = -1, left = w, right = -1;
    for (let row = 0; row < h; row++) {
      for (let col = 0; col < w; col++) {
        if (alpha(col, row) <= 10) continue;
        top = Math.min(top, row);
        bottom = Math.max(bottom, row);
        left = Math.min(left, col);
        right = Math.max(right, col);
      }
    }
    if (bottom < 0) return null;
    const r = renderer.getPixelRatio();
    const midCol = Math.round((left + right) / 2);
    // The fully opaque pixel nearest the centre column, at this fraction of the body from its top.
    const pointAt = (fraction) => {
      const row = Math.round(top + (bottom - top) * fraction);
      for (let d = 0; d < w; d++) {
        for (const col of [midCol - d, midCol + d]) if (alpha(col, row) === 255) return { x: col / r, y: row / r };
      }
      return null;
    };
    return {
      top: top / r, bottom: bottom / r, left: left / r, right: right / r, height: h / r,
      inner: pointAt(0.55),
      // Low in the legs: mirrored top to bottom, this point lies above the head.
      low: pointAt(0.9),
    };
  });
}

// The opaque area once the character has been drawn at all.
export const drawnArea = (page) => until(() => opaqueArea(page), { what: 'the character drawn' });

export const event = (page, name, payload) => page.evaluate(([n, p]) => window.__lumikinEvent(n, p), [name, payload]);
export const debugState = (page) => page.evaluate(() => JSON.parse(JSON.stringify(window.__lumikinDebug.state)));
