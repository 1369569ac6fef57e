// A window never becomes a dead rectangle, and nothing in the settings folder can hold up the
// start: a character whose model will not load still opens its menu and can be carried, the
// program's boxes leave the characters working, a stopped renderer leaves the window to the
// host, and a pipe or a huge file in place of config.json starts with the defaults.
import { test, before, after, describe } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawn } from 'node:child_process';
import { mkdirSync, openSync, closeSync, ftruncateSync, readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { geometry, makeHome, menuWindows, messageBox, onlyCharacterWindow, settledGeometry, startDesktop,
         renderers, startProgram, waitFor, x } from './desktop.mjs';
import { chooseWithKeys, openMenuOn } from './menu-keys.mjs';
import { writeUnloadableModel } from './unloadable-model.mjs';

let desktop;
before(async () => { desktop = await startDesktop(); });
after(() => desktop?.stop());

const xdo = (...args) => x(desktop.env, 'xdotool', args.map(String));
const menuShown = () => waitFor(() => menuWindows(desktop.env).length > 0, { what: 'the menu', timeout: 10000 });
const closeMenus = () => waitFor(() => {
  if (menuWindows(desktop.env).length === 0) return true;
  xdo('key', 'Escape');
  return false;
}, { what: 'the menu to close', timeout: 5000, interval: 300 });
const middleOf = (g) => ({ x: g.x + Math.round(g.width / 2), y: g.y + Math.round(g.height / 2) });

// A small window behind a point whose button ends it with code 0, so a click that reaches it is seen.
async function windowBehind(left, top) {
  const child = spawn('xmessage', ['-geometry', `+${left}+${top}`, '-buttons', 'ok:0', ' behind '],
                      { env: desktop.env, stdio: 'ignore' });
  const exit = new Promise((resolve) => child.on('exit', (code) => resolve(code)));
  const id = await waitFor(() => xdo('search', '--onlyvisible', '--name', '^xmessage$').trim().split('\n')[0],
                           { what: 'xmessage' });
  return { exit, geometry: geometry(desktop.env, id), kill: () => child.kill() };
}

describe('a character whose model will not load', () => {
  let home, run, id;
  before(async () => {
    home = makeHome();
    const model = writeUnloadableModel(path.join(home.home, 'broken.vrm'));
    home.writeConfig({ fenns: { 'fenn-1': { modelPath: model, position: [400, 200] } } });
    run = startProgram(desktop, home);
    id = await onlyCharacterWindow(desktop.env);
  });
  after(async () => {
    await run?.stop();
    home?.remove();
  });

  test('a right click on the middle of its window opens its menu, and a left drag there moves it', async () => {
    const g = await settledGeometry(desktop.env, id);
    const at = middleOf(g);
    xdo('mousemove', at.x, at.y);
    await sleep(500);
    xdo('click', 3);
    await menuShown();
    await closeMenus();

    xdo('mousemove', at.x, at.y);
    await sleep(300);
    xdo('mousedown', 1);
    for (let step = 1; step <= 10; step++) {
      xdo('mousemove', at.x - step * 15, at.y - step * 5);
      await sleep(50);
    }
    xdo('mouseup', 1);
    const moved = await settledGeometry(desktop.env, id);
    assert.ok(moved.x <= g.x - 100, `moved from ${g.x} to ${moved.x}`);
  });

  test('with one of its boxes open, a right click on the character still opens its menu', async () => {
    const at = middleOf(geometry(desktop.env, id));
    xdo('mousemove', at.x, at.y);
    await sleep(500);
    xdo('click', 3);
    await menuShown();
    chooseWithKeys(desktop.env, ['Down', 'Down', 'Down', 'Down', 'Return']); // add, 캐릭터 모음, 내 VRM 파일 고르기…, 모델 정보…
    const box = await messageBox(desktop.env, '모델 정보');
    assert.match(box.text, /파일: broken\.vrm/);
    xdo('mousemove', at.x, at.y);
    await sleep(500);
    xdo('click', 3);
    await menuShown();
    await closeMenus();
    await box.close();
  });

  test('while its renderer is stopped a right click opens the menu from the host; resumed, clicks pass the empty corner again', async () => {
    const stopped = renderers(run.child.pid);
    assert.ok(stopped.length > 0, 'a renderer process');
    const g = geometry(desktop.env, id);
    for (const pid of stopped) process.kill(pid, 'SIGSTOP');
    try {
      // The pointer over the window makes the host ask the page, which cannot answer.
      xdo('mousemove', g.x + 10, g.y + 10);
      await sleep(400);
      xdo('mousemove', g.x + 12, g.y + 12);
      await sleep(1500);
      xdo('click', 3);
      await menuShown();
      await closeMenus();
    } finally {
      for (const pid of stopped) process.kill(pid, 'SIGCONT');
    }
    // Back in the page's hands: the empty top-left corner lets a click through to the window behind.
    const behind = await windowBehind(g.x, g.y);
    try {
      const button = { x: behind.geometry.x + 18, y: behind.geometry.y + behind.geometry.height - 17 };
      await waitFor(async () => {
        xdo('mousemove', button.x, button.y);
        await sleep(300);
        xdo('click', 1);
        return Promise.race([behind.exit.then(() => true), sleep(700).then(() => false)]);
      }, { what: 'a click through the empty corner', timeout: 15000, interval: 0 });
    } finally {
      behind.kill();
    }
  });
});

// A config.json with one wrong value: the defaults start, and the first save, the character added
// from the menu, keeps the user's file aside, keeps the record of the character that was there
// and says which member was wrong.
test('a malformed config.json is kept as config.json.bad by the first save, which keeps every open character', async () => {
  const home = makeHome();
  const bytes = JSON.stringify({ fenns: { 'fenn-1': { position: [100, 200], opacity: 0.5 }, 'fenn-2': { opacity: '0.5' } } });
  mkdirSync(path.dirname(home.configFile), { recursive: true });
  writeFileSync(home.configFile, bytes);
  const run = startProgram(desktop, home);
  try {
    const first = await onlyCharacterWindow(desktop.env);
    const g = await settledGeometry(desktop.env, first);
    assert.equal(readFileSync(home.configFile, 'utf8'), bytes, 'untouched until the first save');
    await openMenuOn(desktop.env, first);
    chooseWithKeys(desktop.env, ['Down', 'Return']); // 캐릭터 추가
    await run.said(/설정 파일을 쓸 수 없어 기본 설정으로 시작했습니다 \(fenns\.fenn-2\.opacity: 숫자여야 합니다\)\. 원래 파일은 .*config\.json\.bad에 보관했습니다/);
    assert.equal(readFileSync(`${home.configFile}.bad`, 'utf8'), bytes);
    const saved = await waitFor(() => {
      const fenns = JSON.parse(readFileSync(home.configFile, 'utf8')).fenns;
      return fenns['fenn-2'] && fenns;
    }, { what: 'the added character saved' });
    assert.deepEqual(saved['fenn-1'].position, [g.x, g.y], 'the character that was open is kept where it stands');
    assert.equal(saved['fenn-1'].opacity, 1);
  } finally {
    await run.stop();
    home.remove();
  }
});

// config.json replaced by something that is not a settings file: the start neither waits on it
// nor reads it whole, says why on standard error, and opens the default character.
describe('a config.json that is not a settings file', () => {
  const cases = [
    { name: 'a pipe with no writer', make: (file) => execFileSync('mkfifo', [file]), reason: '일반 파일이 아닙니다' },
    { name: 'a sparse file of 2 GiB',
      make: (file) => {
        const fd = openSync(file, 'w');
        ftruncateSync(fd, 2 ** 31);
        closeSync(fd);
      },
      reason: '파일이 너무 큽니다' },
  ];
  for (const { name, make, reason } of cases) {
    test(`${name}: the default character appears and the host stays small`, async () => {
      const home = makeHome();
      mkdirSync(path.dirname(home.configFile), { recursive: true });
      make(home.configFile);
      const run = startProgram(desktop, home);
      try {
        const id = await onlyCharacterWindow(desktop.env);
        assert.equal(geometry(desktop.env, id).width, 288);
        assert.match(run.stderr, new RegExp(`설정 파일을 읽을 수 없어 기본 설정으로 시작합니다: ${reason}`));
        const rssKiB = Number(readFileSync(`/proc/${run.child.pid}/status`, 'utf8').match(/VmRSS:\s+(\d+)/)[1]);
        assert.ok(rssKiB < 512 * 1024, `host RSS ${rssKiB} KiB`);
      } finally {
        await run.stop();
        home.remove();
      }
    });
  }
});
