// Benchmark, not a test: where the start-up of many windows goes, in the program and in the bare
// viewer, in turn on one Xvfb desktop with fresh folders. In ms from launching the process, for
// the first and the last window (medians over the start-ups): when the first child process
// started (the program's drawing process, which its first process only watches; the viewer's
// web engine helper), the page's navigation, the model's bytes read,
// parsed and measured, and the first frame with the model; beside them the CPU time of each
// thread until every window was drawn.
//   node tools/bench/startup-timeline.mjs [windows] [start-ups]
import { readFileSync } from 'node:fs';
import os from 'node:os';
import { buildViewer, median, pagesOn, startLumikin, startViewer } from './bench-programs.mjs';
import { CLOCK_TICKS, ticksByThread } from './process-usage.mjs';
import { startDesktop, waitFor } from '../../tests/e2e/desktop.mjs';
import { connect, debuggingPort } from '../../tests/e2e/page-probe.mjs';

const WINDOWS = Number(process.argv[2] ?? 10);
const STARTS = Number(process.argv[3] ?? 3);

function children(pid) {
  try {
    return readFileSync(`/proc/${pid}/task/${pid}/children`, 'utf8').trim().split(/\s+/).filter(Boolean).map(Number);
  } catch {
    return [];
  }
}

// CPU ms of every thread below root so far, by name, llvmpipe's workers together.
function threadMs(root) {
  const byName = {};
  for (const [name, ticks] of Object.entries(ticksByThread(root))) {
    const key = name.replace(/^llvmpipe-.*/, 'llvmpipe-*');
    byName[key] = (byName[key] ?? 0) + (ticks / CLOCK_TICKS) * 1000;
  }
  return byName;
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
  const program = start(desktop, WINDOWS);
  let child = null;
  const watch = setInterval(() => { if (child == null && children(program.pid).length) child = Date.now(); }, 5);
  let pages = [];
  try {
    const targets = await pagesOn(port, WINDOWS, { interval: 50 });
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

buildViewer();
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
