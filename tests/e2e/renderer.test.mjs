// All characters share one renderer process: one process draws them all, and when it goes every
// character comes back by itself, until it has gone three times within a minute.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { READY_TIMEOUT, characterWindows, makeHome, startDesktop, startProgram, waitFor } from './desktop.mjs';
import { connect, debuggingPort, pageTargets } from './page-probe.mjs';

let desktop, home, run, port;
const CONFIG = { fenns: { 'fenn-1': { position: [100, 200] }, 'fenn-2': { position: [500, 200] },
                          'fenn-3': { position: [900, 200] } } };

before(async () => {
  desktop = await startDesktop();
  home = makeHome();
  home.writeConfig(CONFIG);
  port = await debuggingPort();
  desktop.env.QTWEBENGINE_REMOTE_DEBUGGING = `127.0.0.1:${port}`;
  run = startProgram(desktop, home);
  await waitFor(() => characterWindows(desktop.env).length === 3, { what: 'three windows', timeout: READY_TIMEOUT });
});

after(async () => {
  await run?.stop();
  home?.remove();
  desktop?.stop();
});

// The program's renderer processes: forked from a zygote helper, whose command line they keep.
function renderers() {
  const all = execFileSync('ps', ['-e', '-o', 'pid=,ppid=,args='], { encoding: 'utf8' }).split('\n')
    .map((line) => line.trim().match(/^(\d+)\s+(\d+)\s+(.*)$/)).filter(Boolean)
    .map(([, pid, ppid, args]) => ({ pid: Number(pid), ppid: Number(ppid), args }));
  const mine = new Set([run.child.pid]);
  for (let grew = true; grew;) {
    grew = false;
    for (const p of all) if (mine.has(p.ppid) && !mine.has(p.pid)) { mine.add(p.pid); grew = true; }
  }
  const helper = (pid) => all.find((p) => p.pid === pid)?.args.includes('QtWebEngineProcess');
  return all.filter((p) => mine.has(p.pid) && helper(p.pid) && helper(p.ppid)).map((p) => p.pid);
}

async function everyModelShown() {
  const pages = await Promise.all((await pageTargets(port, 3)).map(connect));
  try {
    await Promise.all(pages.map((page) => waitFor(() => page.evaluate(async () => Boolean(window.__lumikinDebug?.model))
      .catch(() => false), { what: 'the model', timeout: 60000 })));
  } finally {
    for (const page of pages) page.close();
  }
}

const killRenderer = async () => {
  const [pid] = await waitFor(() => { const list = renderers(); return list.length === 1 && list; }, { what: 'one renderer' });
  process.kill(pid, 'SIGKILL');
  await waitFor(() => !renderers().includes(pid), { what: 'the renderer gone' });
};

test('three characters are drawn by one renderer process', async () => {
  await everyModelShown();
  assert.equal(renderers().length, 1);
});

test('when the renderer is killed every character comes back', async () => {
  await killRenderer();
  await everyModelShown();
  assert.equal(characterWindows(desktop.env).length, 3);
  assert.doesNotMatch(run.stderr, /다시 띄우지 않습니다/);
});

test('after the third loss within a minute the characters stay down, their settings kept', async () => {
  await killRenderer();
  await killRenderer();
  await waitFor(() => characterWindows(desktop.env).length === 0, { what: 'the windows to go' });
  // One line for each character that stays down.
  await waitFor(() => run.stderr.match(/다시 띄우지 않습니다/g)?.length >= 3, { what: 'the diagnostic lines', timeout: 3000 })
    .catch(() => {});
  assert.equal(run.stderr.match(/다시 띄우지 않습니다/g)?.length, 3, run.stderr);
  assert.equal(run.exited, null);
  assert.deepEqual(Object.keys(JSON.parse(readFileSync(home.configFile, 'utf8')).fenns), ['fenn-1', 'fenn-2', 'fenn-3']);
});
