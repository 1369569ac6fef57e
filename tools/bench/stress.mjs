// Benchmark, not a test: how often the engine's GPU thread crashes, the program beside the bare
// viewer (tools/bench/bare-viewer). Each variant runs a Lumikin desktop and a viewer desktop at
// once, each its own Xvfb + openbox + xcompmgr with fresh folders, under the same CPU load (busy
// workers) and the same window churn (other windows opening, moving and closing every few
// seconds). A program that crashes is started again and the crash counted; crashes the program's
// own watchdog records in crashes.log count too, once. Variants switch one suspect off each.
//   node tools/bench/stress.mjs [minutes per variant] [variants at once] [variant names, comma-separated] [windows]
import { spawn, execFileSync } from 'node:child_process';
import { copyFileSync, existsSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { fileURLToPath } from 'node:url';
import { buildViewer, VIEWER_BUILD } from './bench-programs.mjs';
import { privateDirs } from '../../tests/private-home.mjs';
import { makeHome, PROGRAM, SCREEN, startDesktop, startProgram, x } from '../../tests/e2e/desktop.mjs';

const ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const MINUTES = Number(process.argv[2] ?? 20);
const AT_ONCE = Number(process.argv[3] ?? 3);
const ONLY = process.argv[4]?.split(',');
const WINDOWS = Number(process.argv[5] ?? 3); // characters (and viewer windows) per desktop
const WORKERS = 1; // busy-loop processes per variant, shared by its two desktops
const CHURN_MS = 3000;
const CRASH_SIGNALS = new Set(['SIGSEGV', 'SIGBUS', 'SIGILL', 'SIGFPE', 'SIGABRT', 'SIGTRAP']);

// One suspect off each: `lumikin` and `viewer` add variables for one program, `env` for both.
const VARIANTS = [
  { name: 'everything on' },
  { name: 'no window moves', lumikin: { LUMIKIN_STRESS_NO_MOVES: '1' }, walk: false },
  { name: 'no window churn', churn: false },
  { name: 'plain pixel read', lumikin: { LUMIKIN_STRESS_PLAIN_READ: '1' } },
  { name: 'no opacity or reveal', lumikin: { LUMIKIN_STRESS_NO_OPACITY: '1' } },
  { name: 'no raising', lumikin: { LUMIKIN_STRESS_NO_RAISE: '1' } },
  { name: 'one window (one WebGL context)', windows: 1 },
  { name: 'LP_NUM_THREADS=0', env: { LP_NUM_THREADS: '0' } },
  { name: 'QT_XCB_GL_INTEGRATION=xcb_egl', env: { QT_XCB_GL_INTEGRATION: 'xcb_egl' } },
].filter((v) => !ONLY || ONLY.includes(v.name));

const where = (i) => [20 + (i % 5) * 250, 20 + Math.floor(i / 5) * 400];

// Wandering characters, idle long enough to walk after a minute, walking on other windows too.
function lumikinStarter(desktop, variant, windows) {
  const home = makeHome();
  const fenns = Object.fromEntries(Array.from({ length: windows }, (_, i) =>
    [`fenn-${i + 1}`, { position: where(i), wander: true, wanderMinutes: 1, wanderOnWindows: true }]));
  home.writeConfig({ fenns });
  const env = { ...variant.env, ...variant.lumikin, LUMIKIN_PAGE_CONSOLE: undefined };
  const crashLog = path.join(home.home, 'state', 'com.lumikin.app', 'crashes.log');
  return { home, crashLog, start: () => startProgram(desktop, home, [], { env, program: PROGRAM_COPY }) };
}

function viewerStarter(desktop, variant, windows) {
  const home = makeHome();
  const flags = ['--process-per-site', '--ignore-gpu-blocklist', ...(process.getuid() === 0 ? ['--no-sandbox'] : [])];
  const env = { ...desktop.env, ...privateDirs(home.home), ...variant.env, QTWEBENGINE_CHROMIUM_FLAGS: flags.join(' ') };
  const args = ['--root', path.join(ROOT, 'build/page-root'), '--model', path.join(ROOT, 'build/nimbi.vrm'),
                '--windows', String(windows), '--fps', '0', '--antialias', '0', '--walk', variant.walk === false ? '0' : '1'];
  return {
    home,
    crashLog: null,
    start: () => {
      const child = spawn(path.join(VIEWER_BUILD, 'bare_viewer'), args, { env, stdio: 'ignore' });
      const run = { child, exited: null };
      run.exit = new Promise((resolve) => child.on('exit', (code, signal) => resolve((run.exited = { code, signal }))));
      run.stop = async () => { if (!run.exited) child.kill('SIGTERM'); await run.exit; };
      return run;
    },
  };
}

const lines = (file) => (file && existsSync(file) ? readFileSync(file, 'utf8').split('\n').filter(Boolean).length : 0);

// Keeps one program running until `until`, starting it again after every end, and counts the
// crashes: crash signals, and lines its own watchdog adds to crashes.log (each crash once).
async function keepRunning(starter, until) {
  const tally = { crashes: 0, otherEnds: 0, signals: {} };
  let logged = lines(starter.crashLog);
  const takeLog = () => {
    const now = lines(starter.crashLog);
    const added = Math.max(0, now - logged);
    logged = now;
    tally.crashes += added;
    return added;
  };
  while (Date.now() < until) {
    const run = starter.start();
    const ended = await Promise.race([run.exit, sleep(until - Date.now()).then(() => null)]);
    if (!ended) {
      await run.stop();
      break;
    }
    await sleep(500); // a watchdog writes its line as its child ends
    const fromLog = takeLog();
    if (CRASH_SIGNALS.has(ended.signal)) {
      if (!fromLog) tally.crashes++;
      tally.signals[ended.signal] = (tally.signals[ended.signal] ?? 0) + 1;
    } else if (!fromLog) {
      tally.otherEnds++;
    }
    await sleep(1000);
  }
  takeLog();
  return tally;
}

// Other windows of the desktop open, move and close: a new one every few seconds at a random
// place, one of the others moved, the oldest closed once there are three.
function churn(desktop, until, random) {
  const open = [];
  const step = () => {
    const place = () => `+${Math.floor(random() * (SCREEN.width - 300))}+${Math.floor(random() * (SCREEN.height - 300))}`;
    open.push(spawn('xlogo', ['-geometry', `${200 + Math.floor(random() * 200)}x${150 + Math.floor(random() * 150)}${place()}`],
                    { env: desktop.env, stdio: 'ignore' }));
    const moved = open[Math.floor(random() * open.length)];
    for (const id of x(desktop.env, 'xdotool', ['search', '--pid', String(moved.pid)]).split('\n').filter(Boolean)) {
      const [, px, py] = place().split('+');
      x(desktop.env, 'xdotool', ['windowmove', id, px, py]);
    }
    if (open.length > 3) open.shift().kill('SIGTERM');
  };
  const timer = setInterval(() => { if (Date.now() < until) step(); }, CHURN_MS);
  return () => { clearInterval(timer); for (const child of open) child.kill('SIGTERM'); };
}

// A small seeded generator, so both desktops of a variant see the same churn.
function seeded(seed) {
  let s = seed >>> 0;
  return () => ((s = (s * 1664525 + 1013904223) >>> 0) / 2 ** 32);
}

function busyWorkers(n) {
  return Array.from({ length: n }, () => spawn(process.execPath, ['-e', 'for (;;) {}'], { stdio: 'ignore' }));
}

// On a loaded machine a desktop's programs now and then fail to come up; try again.
async function desktop(tries = 3) {
  for (let i = 1; ; i++) {
    try {
      return await startDesktop();
    } catch (error) {
      if (i === tries) throw error;
      console.error(`desktop not started (${error.message}), again`);
    }
  }
}

async function runVariant(variant) {
  const windows = variant.windows ?? WINDOWS;
  const lumikinDesktop = await desktop();
  const viewerDesktop = await desktop();
  const workers = busyWorkers(WORKERS);
  const until = Date.now() + MINUTES * 60000;
  const starters = [lumikinStarter(lumikinDesktop, variant, windows), viewerStarter(viewerDesktop, variant, windows)];
  const stops = variant.churn === false ? [] : [lumikinDesktop, viewerDesktop].map((d) => churn(d, until, seeded(24)));
  try {
    const started = Date.now();
    const [lumikin, viewer] = await Promise.all(starters.map((s) => keepRunning(s, until)));
    return { variant, windows, minutes: (Date.now() - started) / 60000, lumikin, viewer };
  } finally {
    for (const stop of stops) stop();
    for (const worker of workers) worker.kill('SIGKILL');
    for (const starter of starters) starter.home.remove();
    lumikinDesktop.stop();
    viewerDesktop.stop();
  }
}

buildViewer();
// The program as built now: the runs take an hour or more, and the build folder may change meanwhile.
const COPY_DIR = mkdtempSync(path.join(os.tmpdir(), 'lumikin-stress-'));
const PROGRAM_COPY = path.join(COPY_DIR, 'lumikin');
copyFileSync(PROGRAM, PROGRAM_COPY);
const REVISION = execFileSync('git', ['-C', ROOT, 'rev-parse', '--short', 'HEAD'], { encoding: 'utf8' }).trim();
process.once('exit', () => rmSync(COPY_DIR, { recursive: true, force: true }));
const loads = [];
const sampler = setInterval(() => loads.push(os.loadavg()[0]), 30000);
const results = [];
const queue = [...VARIANTS];
await Promise.all(Array.from({ length: Math.min(AT_ONCE, queue.length) }, async () => {
  for (let v = queue.shift(); v; v = queue.shift()) {
    try {
      const result = await runVariant(v);
      results.push(result);
      console.error(`${v.name}: ${result.minutes.toFixed(1)} min, Lumikin ${JSON.stringify(result.lumikin)}, ` +
                    `viewer ${JSON.stringify(result.viewer)}`);
    } catch (error) {
      console.error(`${v.name}: not run (${error.message})`);
    }
  }
}));
clearInterval(sampler);
rmSync(COPY_DIR, { recursive: true, force: true });

const perHour = (tally, minutes) => (tally.crashes / (minutes / 60)).toFixed(1);
const signals = (tally) => Object.entries(tally.signals).map(([s, n]) => `${n} ${s}`).join(', ') || '–';
const [cpu] = os.cpus();
const mean = loads.reduce((a, b) => a + b, 0) / Math.max(1, loads.length);
console.log(`${os.cpus().length} × ${cpu.model}, load average (1 min) mean ${mean.toFixed(1)}, ` +
            `max ${Math.max(0, ...loads).toFixed(1)}; ${AT_ONCE} variants at once, ${WORKERS} busy worker(s) each; ` +
            `lumikin at ${REVISION}`);
console.log('| variant | windows | minutes | Lumikin crashes | Lumikin crashes/h | viewer crashes | viewer crashes/h | signals (Lumikin; viewer) | other ends |');
console.log('|---|---|---|---|---|---|---|---|---|');
for (const r of VARIANTS.map((v) => results.find((res) => res.variant === v)).filter(Boolean)) {
  console.log(`| ${r.variant.name} | ${r.windows} | ${r.minutes.toFixed(0)} | ${r.lumikin.crashes} | ${perHour(r.lumikin, r.minutes)} | ` +
              `${r.viewer.crashes} | ${perHour(r.viewer, r.minutes)} | ${signals(r.lumikin)}; ${signals(r.viewer)} | ${r.lumikin.otherEnds}; ${r.viewer.otherEnds} |`);
}
