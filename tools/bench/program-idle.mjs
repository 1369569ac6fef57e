// Benchmark, not a test: the whole program's CPU share and resident memory while its
// characters stand idle, with one and with three characters, over 30 s each.
//   node tools/bench/program-idle.mjs [seconds]
import { readFileSync, readdirSync, mkdirSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { characterWindows, makeHome, startDesktop, startProgram, waitFor } from '../../tests/e2e/desktop.mjs';

const SECONDS = Number(process.argv[2] ?? 30);
const TICKS = 100; // USER_HZ on Linux

function processTree(root) {
  const parents = new Map();
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, 'utf8');
      parents.set(Number(entry), Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]));
    } catch { /* gone meanwhile */ }
  }
  const tree = [root];
  for (let i = 0; i < tree.length; i++)
    for (const [pid, parent] of parents) if (parent === tree[i]) tree.push(pid);
  return tree;
}

function sample(pids) {
  let cpu = 0, rss = 0;
  for (const pid of pids) {
    try {
      const fields = readFileSync(`/proc/${pid}/stat`, 'utf8').split(')')[1].trim().split(' ');
      cpu += Number(fields[11]) + Number(fields[12]);
      rss += Number(readFileSync(`/proc/${pid}/statm`, 'utf8').split(' ')[1]) * 4096;
    } catch { /* gone meanwhile */ }
  }
  return { cpu, rss };
}

async function measure(desktop, characters) {
  const home = makeHome();
  const fenns = Object.fromEntries(Array.from({ length: characters }, (_, i) => [`fenn-${i + 1}`, { position: [100 + i * 300, 400] }]));
  mkdirSync(path.dirname(home.configFile), { recursive: true });
  writeFileSync(home.configFile, JSON.stringify({ fenns }));
  const run = startProgram(desktop, home);
  try {
    await waitFor(() => characterWindows(desktop.env).length === characters, { what: 'windows', timeout: 30000 });
    await sleep(8000); // let the pages load their model
    const pids = processTree(run.child.pid);
    const first = sample(pids);
    let peak = 0;
    for (let s = 0; s < SECONDS; s++) {
      await sleep(1000);
      peak = Math.max(peak, sample(pids).rss);
    }
    const last = sample(pids);
    return { characters, cpuPercent: ((last.cpu - first.cpu) / TICKS / SECONDS) * 100, rssMiB: last.rss / 2 ** 20,
             peakRssMiB: peak / 2 ** 20, processes: pids.length };
  } finally {
    await run.stop();
    home.remove();
  }
}

const desktop = await startDesktop();
try {
  for (const n of [1, 3]) {
    const r = await measure(desktop, n);
    console.log(`${r.characters} character(s): CPU ${r.cpuPercent.toFixed(1)} % of one core, ` +
                `resident ${r.rssMiB.toFixed(0)} MiB (peak ${r.peakRssMiB.toFixed(0)} MiB) over ${SECONDS} s, ${r.processes} processes`);
  }
} finally {
  desktop.stop();
}
