// Benchmark, not a test: where the start-up of many windows goes, in the program and in the bare
// viewer, in turn on one Xvfb desktop with fresh folders. In ms from launching the process, for
// the first and the last window (medians over the start-ups): when the first child process
// started (the program's drawing process, which its first process only watches; the viewer's
// web engine helper), the page's navigation, the model's bytes read,
// parsed and measured, and the first frame with the model; beside them the CPU time of each
// thread until every window was drawn.
//   node tools/bench/startup-timeline.mjs [windows] [start-ups]
import { spawn, execFileSync } from 'node:child_process';
import { readFileSync, readdirSync } from 'node:fs';
import { processTree } from './process-usage.mjs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { privateDirs } from '../../tests/private-home.mjs';
import { makeHome, PROGRAM, startDesktop, startProgram, waitFor } from '../../tests/e2e/desktop.mjs';
import { connect, debuggingPort } from '../../tests/e2e/page-probe.mjs';

const ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const WINDOWS = Number(process.argv[2] ?? 10);
const STARTS = Number(process.argv[3] ?? 3);
const LUMIKIN = process.env.LUMIKIN_BENCH_PROGRAM ?? PROGRAM;
const VIEWER_BUILD = path.join(ROOT, 'build', 'bench-viewer');
const where = (i) => [20 + (i % 5) * 250, 20 + Math.floor(i / 5) * 400];

function children(pid) {
  try {
    return readFileSync(`/proc/${pid}/task/${pid}/children`, 'utf8').trim().split(/\s+/).filter(Boolean).map(Number);
  } catch {
    return [];
  }
}

// CPU ms of every thread below root so far, by thread name (llvmpipe's workers together).
function threadMs(root) {
  const byName = {};
  for (const pid of processTree(root)) {
    let tasks = [];
    try { tasks = readdirSync(`/proc/${pid}/task`); } catch { continue; }
    for (const tid of tasks) {
      try {
        const stat = readFileSync(`/proc/${pid}/task/${tid}/stat`, 'utf8');
        const name = stat.slice(stat.indexOf('(') + 1, stat.lastIndexOf(')')).replace(/^llvmpipe-.*/, 'llvmpipe-*');
        const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
        byName[name] = (byName[name] ?? 0) + (Number(fields[11]) + Number(fields[12])) * 10;
      } catch { /* gone meanwhile */ }
    }
  }
  return byName;
}

function startLumikin(desktop) {
  const home = makeHome();
  home.writeConfig({ fenns: Object.fromEntries(Array.from({ length: WINDOWS }, (_, i) => [`fenn-${i + 1}`, { position: where(i), idleActions: false }])) });
  const run = startProgram(desktop, home, [], { program: LUMIKIN });
  return { pid: run.child.pid, stop: async () => { await run.stop(); home.remove(); } };
}

function startViewer(desktop) {
  const home = makeHome();
  const flags = ['--process-per-site', '--ignore-gpu-blocklist', ...(process.getuid() === 0 ? ['--no-sandbox'] : [])];
  const env = { ...desktop.env, ...privateDirs(home.home), QTWEBENGINE_CHROMIUM_FLAGS: flags.join(' ') };
  const child = spawn(path.join(VIEWER_BUILD, 'bare_viewer'), ['--root', path.join(ROOT, 'build/page-root'),
    '--model', path.join(ROOT, 'build/nimbi.vrm'), '--windows', String(WINDOWS), '--fps', '12', '--antialias', '0'], { env, stdio: 'ignore' });
  const exit = new Promise((resolve) => child.on('exit', resolve));
  return { pid: child.pid, stop: async () => { child.kill('SIGTERM'); await exit; home.remove(); } };
}

// What one page knows of its own start, in ms since the epoch: its navigation, the first time
// of each start-up mark (the first file read is the model's) and its first frame with the model.
const PAGE_TIMES = `async () => {
  const origin = performance.timeOrigin;
  const marks = {};
  for (const m of performance.getEntriesByType('mark')) marks[m.name] ??= origin + m.startTime;
  const stats = window.__lumikinDebug?.frames ?? window.__frames;
  return { navigated: origin, ...marks, shown: stats?.shownAt ?? null };
}`;

async function timeline(desktop, start) {
  const port = await debuggingPort();
  desktop.env.QTWEBENGINE_REMOTE_DEBUGGING = `127.0.0.1:${port}`;
  const launched = Date.now();
  const program = start(desktop);
  let child = null;
  const watch = setInterval(() => { if (child == null && children(program.pid).length) child = Date.now(); }, 5);
  let pages = [];
  try {
    const targets = await waitFor(async () => {
      try {
        const list = (await (await fetch(`http://127.0.0.1:${port}/json/list`)).json()).filter((t) => t.type === 'page');
        return list.length === WINDOWS && list;
      } catch {
        return false;
      }
    }, { what: 'pages', timeout: 60000, interval: 50 });
    pages = await Promise.all(targets.map(connect));
    const times = await waitFor(async () => {
      const all = await Promise.all(pages.map((p) => p.evaluate(PAGE_TIMES).catch(() => null)));
      return all.every((t) => t?.shown) && all;
    }, { what: 'every window drawn', timeout: 120000, interval: 100 });
    const threads = threadMs(program.pid);
    const rel = (t) => (t == null ? null : t - launched);
    return { threads, child: rel(child), pages: times.map((t) => Object.fromEntries(Object.entries(t).map(([k, v]) => [k, rel(v)]))) };
  } finally {
    clearInterval(watch);
    for (const p of pages) p.close();
    await program.stop();
    delete desktop.env.QTWEBENGINE_REMOTE_DEBUGGING;
  }
}

const median = (list) => [...list].sort((a, b) => a - b)[Math.floor(list.length / 2)];

function report(name, runs) {
  const keys = Object.keys(runs[0].pages[0]);
  console.log(`\n${name}: median over ${runs.length} start-ups, ms from launch (first window / last window)`);
  console.log(`  first child process started: ${median(runs.map((r) => r.child)).toFixed(0)}`);
  const names = Object.keys(runs[0].threads).sort((a, b) => runs[0].threads[b] - runs[0].threads[a]).slice(0, 8);
  console.log(`  CPU ms by thread: ${names.map((n) => `${n} ${median(runs.map((r) => r.threads[n] ?? 0))}`).join(', ')}`);
  for (const key of keys) {
    const first = median(runs.map((r) => Math.min(...r.pages.map((p) => p[key] ?? Infinity))));
    const last = median(runs.map((r) => Math.max(...r.pages.map((p) => p[key] ?? -Infinity))));
    console.log(`  ${key.padEnd(15)} ${first.toFixed(0).padStart(6)} / ${last.toFixed(0).padStart(6)}`);
  }
}

execFileSync('cmake', ['-S', path.join(ROOT, 'tools/bench/bare-viewer'), '-B', VIEWER_BUILD, '-G', 'Ninja'], { stdio: 'ignore' });
execFileSync('cmake', ['--build', VIEWER_BUILD, '-j4'], { stdio: 'ignore' });
const desktop = await startDesktop();
const runs = { lumikin: [], viewer: [] };
try {
  for (let i = 0; i < STARTS; i++) {
    runs.lumikin.push(await timeline(desktop, startLumikin));
    runs.viewer.push(await timeline(desktop, startViewer));
  }
} finally {
  desktop.stop();
}
console.log(`${os.cpus().length} × ${os.cpus()[0].model}, load average ${os.loadavg().map((l) => l.toFixed(1)).join(' ')}`);
report('Lumikin', runs.lumikin);
report('bare viewer', runs.viewer);
