// Opens the page in headless chromium against a fake host.
import { chromium } from 'playwright-core';
import { execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { BUILTIN, startFakeHost } from './fake-host.mjs';
import { blockVrm } from './fixtures.mjs';

const REPO = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const GENERATOR = path.join(REPO, 'tools/model-gen/generate.mjs');

// Software WebGL for headless runs.
const ARGS = ['--ignore-gpu-blocklist', '--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'];

export function launchBrowser() {
  return chromium.launch({ executablePath: '/usr/bin/chromium', headless: true, args: ARGS });
}

let builtin = null;
// The built-in model, generated once per test process.
export function builtinModel() {
  if (!builtin && !existsSync(GENERATOR)) builtin = blockVrm(); // TEMP until the generator lands
  if (!builtin) {
    const out = path.join(mkdtempSync(path.join(os.tmpdir(), 'lumikin-page-')), 'nimbi.vrm');
    execFileSync(process.execPath, [GENERATOR, out], { cwd: REPO, stdio: 'inherit' });
    builtin = new Uint8Array(readFileSync(out));
  }
  return builtin;
}
export const hasBuiltinModel = () => existsSync(GENERATOR);

// A fake host with the given read_file contents (the built-in model included by default), a
// page of the given size on it, and a helper to wait for a recorded command.
export async function openPage(browser, { files = {}, viewport = { width: 300, height: 400 }, setup, touch = false } = {}) {
  const map = new Map(Object.entries({ [BUILTIN]: builtinModel(), ...files }));
  const host = await startFakeHost(map);
  setup?.(host);
  const context = await browser.newContext({ viewport, hasTouch: touch, deviceScaleFactor: 1 });
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e));
  await page.goto(host.url);
  const close = async () => {
    await context.close();
    await host.close();
  };
  return { host, page, errors, close };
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
