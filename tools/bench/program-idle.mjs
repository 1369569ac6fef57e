// Benchmark, not a test: the whole program's CPU share and resident memory while its
// characters stand idle, with one and with three characters, over 30 s each.
//   node tools/bench/program-idle.mjs [seconds]
import { mkdirSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { CLOCK_TICKS, usage } from './process-usage.mjs';
import { characterWindows, makeHome, startDesktop, startProgram, waitFor } from '../../tests/e2e/desktop.mjs';

const SECONDS = Number(process.argv[2] ?? 30);

async function measure(desktop, characters) {
  const home = makeHome();
  const fenns = Object.fromEntries(Array.from({ length: characters }, (_, i) => [`fenn-${i + 1}`, { position: [100 + i * 300, 400] }]));
  mkdirSync(path.dirname(home.configFile), { recursive: true });
  writeFileSync(home.configFile, JSON.stringify({ fenns }));
  const run = startProgram(desktop, home);
  try {
    await waitFor(() => characterWindows(desktop.env).length === characters, { what: 'windows', timeout: 30000 });
    await sleep(8000); // let the pages load their model
    const first = usage(run.child.pid);
    let peak = 0;
    for (let s = 0; s < SECONDS; s++) {
      await sleep(1000);
      peak = Math.max(peak, usage(run.child.pid).rssBytes);
    }
    const last = usage(run.child.pid);
    return { characters, cpuPercent: ((last.cpuTicks - first.cpuTicks) / CLOCK_TICKS / SECONDS) * 100,
             rssMiB: last.rssBytes / 2 ** 20, peakRssMiB: peak / 2 ** 20, processes: last.processes };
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
