// Starts that go wrong in a user's hands: no display, a second start from another terminal or
// sandbox, an instance that was killed, and a config.json kept elsewhere and linked in.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync, lstatSync, mkdirSync, readFileSync, statSync, symlinkSync, writeFileSync, chmodSync } from 'node:fs';
import path from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { READY_TIMEOUT, characterBox, characterWindows, geometry, makeHome, menuWindows, screenshot, settledGeometry, startDesktop,
         startProgram, waitFor } from './desktop.mjs';
import { chooseWithKeys, openMenuOn } from './menu-keys.mjs';

let desktop;
before(async () => { desktop = await startDesktop(); });
after(() => desktop?.stop());

const openWindows = (count) => waitFor(() => {
  const ids = characterWindows(desktop.env);
  return ids.length === count && ids;
}, { what: `${count} character windows`, timeout: READY_TIMEOUT });

// The menu opens only on the character's own pixels: wait until it is drawn.
async function untilDrawn(home, id) {
  await settledGeometry(desktop.env, id);
  const shot = path.join(home.home, 'shot.png');
  await waitFor(() => characterBox(screenshot(desktop.env, shot), geometry(desktop.env, id)),
                { what: 'the character drawn', timeout: 60000 });
}

async function withHome(body) {
  const home = makeHome();
  const runs = [];
  const start = (changes) => { const run = startProgram(desktop, home, [], { env: changes }); runs.push(run); return run; };
  try {
    await body({ home, start });
  } finally {
    for (const run of runs) await run.stop();
    home.remove();
  }
}

test('without a display the program says why in Korean and exits 0', async () => {
  await withHome(async ({ start }) => {
    const run = start({ DISPLAY: undefined, WAYLAND_DISPLAY: undefined });
    assert.deepEqual(await run.exit, { code: 0, signal: null });
    assert.equal(run.stderr, '앱을 시작할 수 없습니다: 화면에 연결할 수 없습니다 (DISPLAY가 설정되지 않았습니다)\n');
  });
});

test('a second start with its own TMPDIR and runtime folder ends at once and the first runs on alone', async () => {
  await withHome(async ({ home, start }) => {
    start();
    await openWindows(1);
    const elsewhere = path.join(home.home, 'other-terminal');
    for (const dir of ['tmp', 'runtime']) mkdirSync(path.join(elsewhere, dir), { recursive: true, mode: 0o700 });
    const second = start({ TMPDIR: path.join(elsewhere, 'tmp'), XDG_RUNTIME_DIR: path.join(elsewhere, 'runtime') });
    const exited = await Promise.race([second.exit, sleep(10000).then(() => 'still running')]);
    assert.deepEqual(exited, { code: 0, signal: null });
    await sleep(1000);
    assert.equal(characterWindows(desktop.env).length, 1);
  });
});

test('the lock of a killed instance does not stop the next start', async () => {
  await withHome(async ({ home, start }) => {
    const first = start();
    await openWindows(1);
    first.child.kill('SIGKILL');
    await first.exit;
    await waitFor(() => characterWindows(desktop.env).length === 0, { what: 'the killed windows to go' });
    assert.ok(existsSync(path.join(path.dirname(home.configFile), 'lumikin.lock')), 'the killed instance left its lock');
    const next = start();
    await openWindows(1);
    assert.equal(next.exited, null);
  });
});

test('quitting from the menu gives the lock back', async () => {
  await withHome(async ({ home, start }) => {
    const run = start();
    const [id] = await openWindows(1);
    await untilDrawn(home, id);
    const lock = path.join(path.dirname(home.configFile), 'lumikin.lock');
    assert.ok(existsSync(lock), 'the running instance holds its lock');
    await openMenuOn(desktop.env, id);
    chooseWithKeys(desktop.env, ['Up', 'Return']); // 종료, the last item
    assert.deepEqual(await run.exit, { code: 0, signal: null });
    assert.equal(existsSync(lock), false);
  });
});

test('a config.json linked from elsewhere stays a link and the file it names takes the change', async () => {
  await withHome(async ({ home, start }) => {
    const dotfiles = path.join(home.home, 'dotfiles');
    mkdirSync(dotfiles);
    const real = path.join(dotfiles, 'lumikin.json');
    writeFileSync(real, JSON.stringify({ fenns: { 'fenn-1': { idleActions: false } } }));
    chmodSync(real, 0o600);
    mkdirSync(path.dirname(home.configFile), { recursive: true });
    symlinkSync(real, home.configFile);
    start();
    const [id] = await openWindows(1);
    await untilDrawn(home, id);
    await openMenuOn(desktop.env, id);
    chooseWithKeys(desktop.env, ['Down', 'Return']); // the first item: add a character
    await openWindows(2);
    const saved = await waitFor(() => { const doc = JSON.parse(readFileSync(real, 'utf8')); return doc.fenns['fenn-2'] && doc; },
                                { what: 'the new character in the linked file' });
    assert.equal(saved.fenns['fenn-1'].idleActions, false);
    assert.ok(lstatSync(home.configFile).isSymbolicLink(), 'config.json is still a link');
    assert.equal(statSync(real).mode & 0o777, 0o600);
    assert.equal(menuWindows(desktop.env).length, 0);
  });
});
