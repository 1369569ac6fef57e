// Soak run, not a test: N characters wander for a long time under Xvfb while the summed memory
// and CPU of the program and its helper processes are sampled into a CSV, then plotted.
//   node tools/soak/soak.mjs [--characters 10] [--minutes 60] [--interval 60] [--out test-output/soak]
// Writes <out>.csv (minute, rss_mib, pss_mib, cpu_percent, processes) and <out>.png (gnuplot).
import { execFileSync, spawn } from 'node:child_process';
import { mkdirSync, writeFileSync, appendFileSync } from 'node:fs';
import path from 'node:path';
import { parseArgs } from 'node:util';
import { setTimeout as sleep } from 'node:timers/promises';
import { CLOCK_TICKS, usage } from '../bench/process-usage.mjs';
import { characterWindows, makeHome, startDesktop, startProgram, waitFor } from '../../tests/e2e/desktop.mjs';

const { values } = parseArgs({ options: {
  characters: { type: 'string', default: '10' },
  minutes: { type: 'string', default: '60' },
  interval: { type: 'string', default: '60' },
  out: { type: 'string', default: 'test-output/soak' },
} });
const characters = Number(values.characters), minutes = Number(values.minutes), interval = Number(values.interval);
const csv = `${values.out}.csv`, png = `${values.out}.png`;
mkdirSync(path.dirname(csv), { recursive: true });

const desktop = await startDesktop();
const home = makeHome();
// A wide window to hop onto, so the ledge code runs too.
const ledge = spawn('xlogo', ['-geometry', '700x300+300+350'], { env: desktop.env, stdio: 'ignore' });
const fenns = Object.fromEntries(Array.from({ length: characters }, (_, i) => [`fenn-${i + 1}`,
  { position: [40 + i * 120, 300], wander: true, wanderMinutes: 1, wanderOnWindows: i % 2 === 0 }]));
home.writeConfig({ fenns });
const run = startProgram(desktop, home);
try {
  await waitFor(() => characterWindows(desktop.env).length === characters, { what: 'the characters', timeout: 120000 });
  writeFileSync(csv, 'minute,rss_mib,pss_mib,cpu_percent,processes\n');
  const rows = [];
  const started = Date.now();
  let last = usage(run.child.pid), lastAt = Date.now();
  for (let sampleAt = interval; sampleAt <= minutes * 60; sampleAt += interval) {
    await sleep(Math.max(0, started + sampleAt * 1000 - Date.now()));
    if (run.exited) throw new Error(`the program ended during the soak: ${JSON.stringify(run.exited)}\n${run.stderr}`);
    const now = usage(run.child.pid), at = Date.now();
    const cpu = ((now.cpuTicks - last.cpuTicks) / CLOCK_TICKS / ((at - lastAt) / 1000)) * 100;
    const row = [(sampleAt / 60).toFixed(2), (now.rssBytes / 2 ** 20).toFixed(1), (now.pssBytes / 2 ** 20).toFixed(1),
                 cpu.toFixed(1), now.processes];
    appendFileSync(csv, row.join(',') + '\n');
    rows.push({ minute: sampleAt / 60, pss: now.pssBytes });
    console.log(row.join('\t'));
    last = now; lastAt = at;
  }
  // Growth is judged from minute 5, once every page has loaded and warmed up.
  const warm = rows.find((r) => r.minute >= 5) ?? rows[0], end = rows.at(-1);
  if (warm && end) console.log(`PSS at minute ${warm.minute.toFixed(0)}: ${(warm.pss / 2 ** 20).toFixed(0)} MiB, ` +
                               `at the end: ${(end.pss / 2 ** 20).toFixed(0)} MiB (${((end.pss / warm.pss - 1) * 100).toFixed(1)} %)`);
} finally {
  await run.stop();
  ledge.kill();
  home.remove();
  desktop.stop();
}

execFileSync('gnuplot', ['-e', [
  `set terminal png size 900,500`, `set output '${png}'`, `set datafile separator ','`,
  `set title '${characters} characters wandering: memory and CPU of all processes'`,
  `set xlabel 'minutes'`, `set ylabel 'MiB'`, `set y2label 'CPU, % of one core'`,
  `set y2tics`, `set ytics nomirror`, `set yrange [0:*]`, `set y2range [0:*]`, `set key bottom right`,
  `plot '${csv}' using 1:3 with linespoints title 'PSS (MiB)', '' using 1:2 with linespoints title 'RSS (MiB)', ` +
  `'' using 1:4 axes x1y2 with lines title 'CPU (%)'`,
].join('; ')]);
console.log(`wrote ${csv} and ${png}`);
