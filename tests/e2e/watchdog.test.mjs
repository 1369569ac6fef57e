// The program comes back by itself after its drawing process crashes or hangs, stops trying after
// the third crash in a row soon after its start and says so once at the next start; every other
// end stays an end, and quitting works even while the drawing process is stopped.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, readFileSync } from 'node:fs';
import path from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { PROGRAM, READY_TIMEOUT, characterBox, characterWindows, geometry, makeHome, menuWindows, messageBox, screenshot,
         settledGeometry, startDesktop, startProgram, waitFor, windowProcess } from './desktop.mjs';
import { chooseWithKeys, openMenuOn } from './menu-keys.mjs';
import { privateDirs } from '../private-home.mjs';

const SAVED = { x: 300, y: 200 };
let desktop, home, run;
const crashLog = () => home.crashLog;
const crashLines = () => (existsSync(crashLog()) ? readFileSync(crashLog(), 'utf8').split('\n').filter(Boolean) : []);

before(async () => {
  desktop = await startDesktop();
  home = makeHome();
  home.writeConfig({ fenns: { 'fenn-1': { position: [SAVED.x, SAVED.y], wander: false, idleActions: false } } });
});

after(async () => {
  await run?.stop();
  home?.remove();
  desktop?.stop();
});

// The one character window, drawn by a process other than `not` (the one that crashed), at its saved place.
async function characterBack(not, timeout = READY_TIMEOUT) {
  const found = await waitFor(() => {
    const [id] = characterWindows(desktop.env);
    const pid = id && windowProcess(desktop.env, id);
    if (!pid || pid === not) return false;
    const g = geometry(desktop.env, id);
    return g.x === SAVED.x && g.y === SAVED.y && { id, pid };
  }, { what: 'the character back at its saved place', timeout, unless: () => run.exited && 'the program ended' });
  return { ...found, seen: Date.now() };
}

async function crash(t, drawing) {
  const at = Date.now();
  process.kill(drawing, 'SIGSEGV');
  const back = await characterBack(drawing);
  t.diagnostic(`back after ${((Date.now() - at) / 1000).toFixed(1)} s`);
  return back;
}

test('--version answers without starting anything', () => {
  const env = { ...desktop.env, ...privateDirs(home.home) };
  assert.match(execFileSync(PROGRAM, ['--version'], { env, encoding: 'utf8' }), /^Lumikin \d+\.\d+\.\d+\n$/);
  assert.equal(characterWindows(desktop.env).length, 0);
});

let drawing, seen;
test('a crash of the drawing process brings its character back at its saved place, recorded', async (t) => {
  run = startProgram(desktop, home);
  ({ pid: drawing } = await characterBack(null));
  assert.notEqual(drawing, run.child.pid, 'the first process only watches');
  ({ pid: drawing } = await crash(t, drawing));
  assert.equal(run.exited, null);
  assert.match(run.stderr, /Lumikin이 예기치 않게 종료되어 다시 시작합니다 \(SIGSEGV\)\n/);
  assert.equal(crashLines().length, 1);
  assert.match(crashLines()[0], /^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ \d+\.\d+\.\d+ SIGSEGV$/);
});

test('a second start hands over to the running one and restarts nothing', async () => {
  const second = startProgram(desktop, home);
  assert.deepEqual(await second.exit, { code: 0, signal: null });
  await sleep(1000);
  assert.deepEqual(characterWindows(desktop.env).map((id) => windowProcess(desktop.env, id)), [drawing]);
  assert.equal(crashLines().length, 1);
});

test('at the third crash in a row soon after its start nothing comes back, and the next start says so once', async (t) => {
  ({ pid: drawing } = await crash(t, drawing));
  process.kill(drawing, 'SIGSEGV');
  assert.deepEqual(await run.exit, { code: 128 + 11, signal: null });
  assert.match(run.stderr, /시작한 지 1분 안에 세 번 잇달아 예기치 않게 종료되어 다시 시작하지 않습니다/);
  await waitFor(() => characterWindows(desktop.env).length === 0, { what: 'the windows to go' });
  await sleep(2000);
  assert.equal(characterWindows(desktop.env).length, 0);
  assert.equal(crashLines().length, 3);

  run = startProgram(desktop, home);
  const box = await messageBox(desktop.env, 'Lumikin');
  assert.equal(box.text, `Lumikin이 잇달아 예기치 않게 종료되어 다시 시작하지 않았습니다.\n기록: ${crashLog()}`);
  // The box waits for nobody: the character is there beside it.
  ({ pid: drawing } = await characterBack(null));
  await box.close();
});

test('quitting from the menu ends the program for good, and the notice is not shown again', async () => {
  const [id] = characterWindows(desktop.env);
  await settledGeometry(desktop.env, id);
  const shot = path.join(home.home, 'shot.png');
  await waitFor(() => characterBox(screenshot(desktop.env, shot), geometry(desktop.env, id)),
                { what: 'the character drawn', timeout: 60000 });
  await openMenuOn(desktop.env, id);
  chooseWithKeys(desktop.env, ['Up', 'Return']); // 종료, the last item
  assert.deepEqual(await run.exit, { code: 0, signal: null });
  await sleep(2000);
  assert.equal(characterWindows(desktop.env).length, 0);

  run = startProgram(desktop, home);
  ({ pid: drawing, seen } = await characterBack(null));
  await sleep(3000);
  assert.equal(menuWindows(desktop.env).length, 0, 'no box');
});

test('a drawing process that stops answering is ended and started again, recorded as a hang', async (t) => {
  const at = Date.now();
  process.kill(drawing, 'SIGSTOP');
  ({ pid: drawing, seen } = await characterBack(drawing, 30000));
  t.diagnostic(`back after ${((seen - at) / 1000).toFixed(1)} s`);
  await run.said(/Lumikin이 예기치 않게 종료되어 다시 시작합니다 \(응답 없음\)\n/);
  assert.equal(crashLines().length, 4);
  assert.match(crashLines()[3], /^\S+ \S+ 응답 없음$/);
});

// What the kernel's out-of-memory killer does: the watchdog was told nothing, so this is a crash.
test('SIGKILL to the drawing process alone brings the character back, recorded once', async (t) => {
  const at = Date.now();
  process.kill(drawing, 'SIGKILL');
  ({ pid: drawing, seen } = await characterBack(drawing));
  t.diagnostic(`back after ${((Date.now() - at) / 1000).toFixed(1)} s`);
  assert.equal(run.exited, null);
  assert.equal(run.stderr.match(/다시 시작합니다 \(SIGKILL\)\n/g)?.length, 1, run.stderr);
  assert.equal(crashLines().length, 5);
  assert.match(crashLines()[4], / SIGKILL$/);
});

test('crashes each more than a minute after the start bring the character back every time', async (t) => {
  for (let i = 0; i < 3; i++) {
    // The process started before its window was seen.
    await sleep(seen + 61000 - Date.now());
    ({ pid: drawing, seen } = await crash(t, drawing));
  }
  assert.equal(run.exited, null);
  assert.equal(crashLines().length, 8);
  assert.doesNotMatch(run.stderr, /다시 시작하지 않습니다/);
});

const drawingGone = (pid) => () => {
  try { return /^\S+ \(.*\) [ZX]/.test(readFileSync(`/proc/${pid}/stat`, 'utf8')); } catch { return true; }
};

test('SIGTERM to the program takes its drawing process with it and restarts nothing', async () => {
  process.kill(run.child.pid, 'SIGTERM');
  assert.deepEqual(await run.exit, { code: null, signal: 'SIGTERM' });
  await waitFor(drawingGone(drawing), { what: 'the drawing process to end' });
  await sleep(2000);
  assert.equal(characterWindows(desktop.env).length, 0);
  assert.equal(crashLines().length, 8);
});

test('SIGKILL to the program takes its drawing process with it and restarts nothing', async () => {
  run = startProgram(desktop, home);
  ({ pid: drawing } = await characterBack(null));
  process.kill(run.child.pid, 'SIGKILL');
  assert.deepEqual(await run.exit, { code: null, signal: 'SIGKILL' });
  await waitFor(drawingGone(drawing), { what: 'the drawing process to end' });
  await waitFor(() => characterWindows(desktop.env).length === 0, { what: 'the windows to go' });
  await sleep(2000);
  assert.equal(characterWindows(desktop.env).length, 0);
  assert.equal(crashLines().length, 8);
});

// Every process of the program: the watchdog and what it started, and what those started.
function processTree(root) {
  const rows = execFileSync('ps', ['-e', '-o', 'pid=,ppid='], { encoding: 'utf8' }).trim().split('\n')
    .map((line) => line.trim().split(/\s+/)).map(([p, pp]) => ({ pid: Number(p), ppid: Number(pp) }));
  const found = new Set([root]);
  for (let grew = true; grew;) {
    grew = false;
    for (const r of rows) if (found.has(r.ppid) && !found.has(r.pid)) { found.add(r.pid); grew = true; }
  }
  return [...found];
}

test('SIGTERM to the program while its drawing process is stopped still ends everything soon', async () => {
  run = startProgram(desktop, home);
  ({ pid: drawing } = await characterBack(null));
  const all = processTree(run.child.pid);
  assert.ok(all.length > 2, 'the web engine\'s processes are there');
  process.kill(drawing, 'SIGSTOP');
  const at = Date.now();
  process.kill(run.child.pid, 'SIGTERM');
  assert.deepEqual(await run.exit, { code: null, signal: 'SIGTERM' });
  await waitFor(() => all.every((pid) => drawingGone(pid)()), { what: 'every process of the program to end', timeout: 10000 - (Date.now() - at) });
  assert.equal(crashLines().length, 8);
});

test('the desktop going away ends the program with one line and no crash', async () => {
  const ending = await startDesktop();
  const own = makeHome();
  try {
    const last = startProgram(ending, own);
    await waitFor(() => characterWindows(ending.env).length === 1, { what: 'the character', timeout: READY_TIMEOUT });
    ending.server.kill('SIGKILL');
    assert.deepEqual(await last.exit, { code: 0, signal: null });
    assert.equal(last.stderr.match(/화면과의 연결이 끊어져 종료합니다/g)?.length, 1, last.stderr);
    assert.equal(existsSync(own.crashLog), false);
  } finally {
    own.remove();
    ending.stop();
  }
});
