// What a program and all its helper processes use, read from /proc: CPU time and memory
// summed over the process tree. PSS counts shared pages once; RSS counts them in every process.
import { readFileSync, readdirSync } from 'node:fs';

export const CLOCK_TICKS = 100; // USER_HZ on Linux

// The root and every process below it, root first.
export function processTree(root) {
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

// { cpuTicks, rssBytes, pssBytes, processes } summed over the tree below root right now.
export function usage(root) {
  const pids = processTree(root);
  let cpuTicks = 0, rssBytes = 0, pssBytes = 0, processes = 0;
  for (const pid of pids) {
    try {
      const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      const rollup = readFileSync(`/proc/${pid}/smaps_rollup`, 'utf8');
      const kib = (name) => Number(rollup.match(new RegExp(`^${name}:\\s+(\\d+) kB`, 'm'))?.[1] ?? 0) * 1024;
      cpuTicks += Number(fields[11]) + Number(fields[12]);
      rssBytes += kib('Rss');
      pssBytes += kib('Pss');
      processes++;
    } catch { /* gone meanwhile */ }
  }
  return { cpuTicks, rssBytes, pssBytes, processes };
}

// Threads that draw: the in-process GPU thread, the display compositor and Mesa's llvmpipe workers.
const DRAWING_THREAD = /^(Chrome_InProcGp|VizCompositorTh|llvmpipe-)/;

// CPU ticks of every thread below root so far, by thread name.
export function ticksByThread(root) {
  const byName = {};
  for (const pid of processTree(root)) {
    let tasks = [];
    try { tasks = readdirSync(`/proc/${pid}/task`); } catch { continue; }
    for (const tid of tasks) {
      try {
        const stat = readFileSync(`/proc/${pid}/task/${tid}/stat`, 'utf8');
        const name = stat.slice(stat.indexOf('(') + 1, stat.lastIndexOf(')'));
        const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
        byName[name] = (byName[name] ?? 0) + Number(fields[11]) + Number(fields[12]);
      } catch { /* gone meanwhile */ }
    }
  }
  return byName;
}

// CPU ticks of every thread below root so far, split into drawing and everything else.
export function threadTicks(root) {
  let drawing = 0, other = 0;
  for (const [name, ticks] of Object.entries(ticksByThread(root))) {
    if (DRAWING_THREAD.test(name)) drawing += ticks;
    else other += ticks;
  }
  return { drawing, other };
}
