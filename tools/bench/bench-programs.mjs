// The two programs the benchmarks set side by side, each started with n windows on a desktop and
// its own fresh folders: the real program (LUMIKIN_BENCH_PROGRAM runs another build of it) and
// the bare viewer (tools/bench/bare-viewer), built on demand. Each answers its process id, a
// function the page evaluates for its frame counts, and stop().
import { spawn, execFileSync } from 'node:child_process';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { privateDirs } from '../../tests/private-home.mjs';
import { makeHome, PROGRAM, startProgram, waitFor } from '../../tests/e2e/desktop.mjs';

const ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
export const LUMIKIN = process.env.LUMIKIN_BENCH_PROGRAM ?? PROGRAM;
// Outside the checkout, which may be read-only.
export const VIEWER_BUILD = path.join(process.env.XDG_CACHE_HOME ?? path.join(os.homedir(), '.cache'), 'lumikin-bench-viewer');

export function buildViewer() {
  execFileSync('cmake', ['-S', path.join(ROOT, 'tools/bench/bare-viewer'), '-B', VIEWER_BUILD, '-G', 'Ninja'], { stdio: 'ignore' });
  execFileSync('cmake', ['--build', VIEWER_BUILD], { stdio: 'inherit' });
}

const where = (i) => [20 + (i % 5) * 250, 20 + Math.floor(i / 5) * 400];

export function startLumikin(desktop, n, { idleActions = false } = {}) {
  const home = makeHome();
  const fenns = Object.fromEntries(Array.from({ length: n }, (_, i) => [`fenn-${i + 1}`, { position: where(i), idleActions }]));
  home.writeConfig({ fenns });
  const run = startProgram(desktop, home, [], { program: LUMIKIN });
  return { pid: run.child.pid, stats: () => window.__lumikinDebug.frames,
           stop: async () => { await run.stop(); home.remove(); } };
}

export function startViewer(desktop, n) {
  const home = makeHome();
  // The same switches the program gives itself here, and its own fresh folders as the program
  // gets: a shader cache kept from the last run would start the viewer warm.
  const flags = ['--process-per-site', '--ignore-gpu-blocklist', ...(process.getuid() === 0 ? ['--no-sandbox'] : [])];
  const env = { ...desktop.env, ...privateDirs(home.home), QTWEBENGINE_CHROMIUM_FLAGS: flags.join(' ') };
  const child = spawn(path.join(VIEWER_BUILD, 'bare_viewer'), ['--root', path.join(ROOT, 'build/page-root'),
    '--model', path.join(ROOT, 'build/nimbi.vrm'), '--windows', String(n), '--fps', '12', '--antialias', '0'], { env, stdio: 'ignore' });
  const exit = new Promise((resolve) => child.on('exit', resolve));
  return { pid: child.pid, stats: () => window.__frames,
           stop: async () => { child.kill('SIGTERM'); await exit; home.remove(); } };
}

// The n pages of whichever program listens on the debugging port, once all n are there.
export const pagesOn = (port, n, { interval } = {}) => waitFor(async () => {
  try {
    const pages = (await (await fetch(`http://127.0.0.1:${port}/json/list`)).json()).filter((t) => t.type === 'page');
    return pages.length === n && pages;
  } catch {
    return false;
  }
}, { what: `${n} pages`, timeout: 60000, interval });

export const median = (list) => [...list].sort((a, b) => a - b)[Math.floor(list.length / 2)];
