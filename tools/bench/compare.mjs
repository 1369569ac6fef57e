// Benchmark, not a test: the real program against a bare Qt WebEngine viewer of the same model in
// the same engine, in turn on one Xvfb desktop (A B A B…, each pair reported, as the load of the
// moment moves), with 1, 3 and 10 characters at rest. Memory is summed over every process; CPU
// is measured over the same span for both; start to first frame is the median of several
// start-ups. Then one character resting with idle actions on,
// and ten of which one plays every action in turn while nine rest: how often each is drawn.
//   node tools/bench/compare.mjs [seconds] [counts, e.g. 1,10]
// LUMIKIN_BENCH_PROGRAM runs another build of the program (an earlier one, to compare).
// The viewer (tools/bench/bare-viewer) is built on demand; it draws at 12 frames a second without
// multisampling, in one profile with --process-per-site: what a well-behaved viewer of this
// model on a software renderer does. The program's characters have idle actions off, so that
// both stand at rest.
import { execFileSync } from 'node:child_process';
import os from 'node:os';
import path from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { fileURLToPath } from 'node:url';
import { CLOCK_TICKS, threadTicks, usage } from './process-usage.mjs';
import { buildViewer, LUMIKIN, median, pagesOn, startLumikin, startViewer } from './bench-programs.mjs';
import { startDesktop, waitFor } from '../../tests/e2e/desktop.mjs';
import { connect, debuggingPort } from '../../tests/e2e/page-probe.mjs';

const ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const SECONDS = Number(process.argv[2] ?? 30);
const COUNTS = process.argv[3] ? process.argv[3].split(',').map(Number) : [1, 3, 10];
const STARTS = 5; // start-ups per program and count; the table shows their median
const PAIRS = Number(process.env.LUMIKIN_BENCH_PAIRS ?? 2); // measured spans per program and count, in turn
const MiB = 2 ** 20;

// Starts the program with n windows and waits until every one has drawn its first frame.
async function startDrawn(desktop, start, n) {
  const port = await debuggingPort();
  desktop.env.QTWEBENGINE_REMOTE_DEBUGGING = `127.0.0.1:${port}`;
  const started = Date.now();
  const program = start(desktop, n);
  let pages = [];
  const stop = async () => {
    for (const page of pages) page.close();
    await program.stop();
    delete desktop.env.QTWEBENGINE_REMOTE_DEBUGGING;
  };
  try {
    pages = await Promise.all((await pagesOn(port, n)).map(connect));
    const stats = () => Promise.all(pages.map((page) => page.evaluate(`async () => (${program.stats})()`).catch(() => null)));
    const shown = await waitFor(async () => { const all = await stats(); return all.every((s) => s?.shownAt) && all; },
                                { what: 'every window drawn', timeout: 120000, interval: 100 });
    return { program, pages, stats, stop, firstFrameS: (Math.max(...shown.map((s) => s.shownAt)) - started) / 1000 };
  } catch (error) {
    await stop();
    throw error;
  }
}

// `prepare(pages)` runs once every window is drawn, `settleMs` before the span measured.
async function measure(desktop, start, n, prepare = async () => {}, settleMs = 3000) {
  const { program, pages, stats, stop, firstFrameS } = await startDrawn(desktop, start, n);
  try {
    await prepare(pages);
    await sleep(settleMs);
    const [u0, t0, f0] = [usage(program.pid), threadTicks(program.pid), await stats()];
    await sleep(SECONDS * 1000);
    const [u1, t1, f1] = [usage(program.pid), threadTicks(program.pid), await stats()];
    const percent = (ticks) => (ticks / CLOCK_TICKS / SECONDS) * 100;
    const fps = f1.map((s, i) => (s.drawn - f0[i].drawn) / ((s.at - f0[i].at) / 1000));
    return { processes: u1.processes, rss: u1.rssBytes / MiB, pss: u1.pssBytes / MiB, cpu: percent(u1.cpuTicks - u0.cpuTicks),
             outside: percent(t1.other - t0.other), fps: mean(fps), fpsEach: fps, firstFrameS };
  } finally {
    await stop();
  }
}

const mean = (list) => list.reduce((a, b) => a + b, 0) / list.length;

// One start-up swings with the load of the moment: the median of several, the two programs in turn.
async function firstFrames(desktop, n, first) {
  const times = { lumikin: [first.lumikin], viewer: [first.viewer] };
  for (let i = 1; i < STARTS; i++) {
    for (const [name, start] of [['lumikin', startLumikin], ['viewer', startViewer]]) {
      const run = await startDrawn(desktop, start, n);
      await run.stop();
      times[name].push(run.firstFrameS);
    }
  }
  return { lumikin: median(times.lumikin), viewer: median(times.viewer), each: times };
}

const COLUMNS = [
  ['processes', (r) => r.processes.toFixed(0)],
  ['RSS MiB', (r) => r.rss.toFixed(0)],
  ['PSS MiB', (r) => r.pss.toFixed(0)],
  ['CPU %', (r) => r.cpu.toFixed(0)],
  ['CPU outside drawing %', (r) => r.outside.toFixed(0)],
  ['frames/s per window', (r) => r.fps.toFixed(1)],
  ['start to first frame s', (r) => r.firstFrameS.toFixed(2)],
];
const KEYS = ['processes', 'rss', 'pss', 'cpu', 'outside', 'fps', 'firstFrameS'];

buildViewer();
const desktop = await startDesktop();
const rows = [];
const startUps = []; // every start-up's time to the last window's first frame, in order
const pairsOf = []; // every pair's CPU ratio, per count
let acting = null; // ten characters, the first one playing every action in turn
try {
  for (const n of COUNTS) {
    // In turn, each pair's CPU ratio kept; the table shows the last pair and the ratios' median.
    let lumikin;
    let viewer;
    const cpuRatios = [];
    for (let i = 0; i < PAIRS; i++) {
      lumikin = await measure(desktop, startLumikin, n);
      viewer = await measure(desktop, startViewer, n);
      cpuRatios.push(lumikin.cpu / viewer.cpu);
    }
    pairsOf.push(`${n}: ${cpuRatios.map((r) => r.toFixed(2)).join(' ')} (median ${median(cpuRatios).toFixed(2)})`);
    const starts = await firstFrames(desktop, n, { lumikin: lumikin.firstFrameS, viewer: viewer.firstFrameS });
    lumikin.firstFrameS = starts.lumikin;
    viewer.firstFrameS = starts.viewer;
    const sorted = (list) => [...list].sort((a, b) => a - b).map((t) => t.toFixed(2)).join(' ');
    startUps.push(`${n}: Lumikin ${sorted(starts.each.lumikin)}; viewer ${sorted(starts.each.viewer)}`);
    const ratio = Object.fromEntries(KEYS.map((k) => [k, lumikin[k] / viewer[k]]));
    rows.push([`Lumikin, ${n}`, lumikin], [`bare viewer, ${n}`, viewer], [`ratio, ${n}`, ratio]);
  }
  // What resting costs with idle actions on, beside the viewer's figure for one window above.
  if (COUNTS.includes(1)) {
    const viewer = rows.find(([name]) => name === 'bare viewer, 1')[1];
    const lively = await measure(desktop, (d, n) => startLumikin(d, n, { idleActions: true }), 1);
    lively.firstFrameS = NaN;
    rows.push(['Lumikin, 1, idle actions on', lively],
              ['ratio, 1, idle actions on', Object.fromEntries(KEYS.map((k) => [k, lively[k] / viewer[k]]))]);
  }
  // Resting characters do not leave the drawing to the acting one while their gaze still turns
  // towards the pointer after the start: the span begins once it has.
  acting = await measure(desktop, startLumikin, 10, (pages) =>
    pages[0].evaluate("async () => window.__lumikinEvent('play-action', 'all')"), 8000);
} finally {
  desktop.stop();
}
const [cpuModel] = os.cpus();
console.log(`${os.cpus().length} × ${cpuModel.model}, load average ${os.loadavg().map((l) => l.toFixed(1)).join(' ')} at the end, ` +
            `${SECONDS} s per run, ${path.basename(LUMIKIN)} at ${execFileSync('git', ['-C', ROOT, 'rev-parse', '--short', 'HEAD'], { encoding: 'utf8' }).trim()}`);
console.log(`| | ${COLUMNS.map(([name]) => name).join(' | ')} |`);
console.log(`|---|${COLUMNS.map(() => '---').join('|')}|`);
for (const [name, r] of rows) {
  const cells = name.startsWith('ratio')
    ? KEYS.map((k) => (Number.isFinite(r[k]) ? `${r[k].toFixed(2)} ×` : '–'))
    : COLUMNS.map(([, format], i) => (Number.isFinite(r[KEYS[i]]) ? format(r) : '–'));
  console.log(`| ${name} | ${cells.join(' | ')} |`);
}
console.log(`\nCPU, Lumikin to the viewer, pair after pair, with ${pairsOf.join('; with ')}`);
console.log(`\nStart to first frame, every start-up in s (sorted), with ${startUps.join('; with ')}`);
console.log(`\nTen characters, the first playing every action in turn, nine resting: frames/s ${acting.fpsEach[0].toFixed(1)} ` +
            `for the acting one, ${mean(acting.fpsEach.slice(1)).toFixed(1)} on average for the resting ones ` +
            `(${acting.fpsEach.slice(1).map((f) => f.toFixed(1)).join(' ')}); CPU ${acting.cpu.toFixed(0)} %, PSS ${acting.pss.toFixed(0)} MiB`);
