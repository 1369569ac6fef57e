// Where character windows go on a screen shorter than the largest size, what config.json says of
// them, and Qt's own dialog texts in Korean: two runs of the program on one desktop, the second
// a restart into the first one's settings.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { characterBox, characterWindows, geometry, makeHome, onlyCharacterWindow, screenshot, settledGeometry,
         startDesktop, startProgram, startSessionBus, waitFor, workArea, x } from './desktop.mjs';
import { chooseFromTray, chooseWithKeys, openMenuOn } from './menu-keys.mjs';

const HERE = path.dirname(fileURLToPath(import.meta.url));
// Shorter than the largest size (768): such a window cannot fit on it whole.
const SCREEN = { width: 1280, height: 720 };
const LARGEST = { width: 576, height: 768 };
const DEFAULT = { width: 288, height: 384 };
const EDGE_MARGIN = 20;

let desktop, home, run, bus, brokenModel;
before(async () => {
  desktop = await startDesktop({ tray: true, screen: SCREEN });
  bus = await startSessionBus(desktop.env);
  home = makeHome();
  // A picture renamed to a model, left from an earlier choice: the built-in character stands in.
  brokenModel = path.join(home.home, 'photo.vrm');
  writeFileSync(brokenModel, Buffer.from('\x89PNG\r\n\x1a\n\0\0\0\rIHDR', 'latin1'));
  home.writeConfig({ fenns: { 'fenn-1': { idleActions: false, modelPath: brokenModel } } });
  run = start();
});

after(async () => {
  await run?.stop();
  bus?.stop();
  home?.remove();
  desktop?.stop();
});

// A Korean user's session, whose programs speak to a screen reader over the session bus.
function start() {
  return startProgram(desktop, home, [], {
    env: { LANG: 'ko_KR.UTF-8', LC_ALL: undefined, LC_MESSAGES: undefined, LANGUAGE: undefined,
           DBUS_SESSION_BUS_ADDRESS: bus.address, QT_LINUX_ACCESSIBILITY_ALWAYS_ON: '1' },
  });
}

const floorOf = () => { const w = workArea(desktop.env); return w.y + w.height; };
const shot = () => screenshot(desktop.env, path.join(home.home, 'shot.png'));
const saved = () => JSON.parse(readFileSync(home.configFile, 'utf8')).fenns;
const position = (g) => [g.x, g.y];
const centreX = (g) => g.x + g.width / 2;

// From the tray: the first character's menu. Up from no selection wraps round to the last item,
// so the items are counted from the bottom: 크기 is the sixth, 위치 the fifth, the model file
// the thirteenth; Down from none is the first, 캐릭터 추가.
async function choose(keys, settle = []) {
  await chooseFromTray(desktop.env, keys);
  for (const id of settle) await settledGeometry(desktop.env, id);
}
const up = (n) => Array(n).fill('Up');
const size = (downs) => [...up(6), 'Right', ...Array(downs).fill('Down'), 'Return'];

// The character is drawn once something differs from the desktop in its window; the foot ratio
// the page framed is read off a character standing on the floor: how far its window reaches below.
async function drawn(id) {
  const g = await settledGeometry(desktop.env, id);
  await waitFor(() => characterBox(shot(), geometry(desktop.env, id), SCREEN), { what: 'the character drawn', timeout: 60000 });
  return g;
}

// The feet stand on the floor when the window reaches below it by the feet's share of its
// height, and the screenshot shows the lowest drawn pixel just above the floor.
async function assertOnFloor(id, ratio, what) {
  const g = geometry(desktop.env, id);
  const sink = g.y + g.height - floorOf();
  assert.ok(Math.abs(sink - ratio * g.height) <= 2, `${what}: reaches ${sink} px below the floor, feet ${ratio * g.height} px above its bottom`);
  const box = await waitFor(() => characterBox(shot(), geometry(desktop.env, id), SCREEN), { what: 'the character', timeout: 20000 });
  assert.ok(Math.abs(box.bottom - (floorOf() - 1)) <= 4, `${what}: feet at ${box.bottom}, floor at ${floorOf()}`);
}

let first, ratio;
test('the character opens at the bottom right with its feet on the floor, where it opens again next time', async () => {
  first = await onlyCharacterWindow(desktop.env);
  const g = await drawn(first);
  assert.deepEqual([g.width, g.height], [DEFAULT.width, DEFAULT.height]);
  assert.equal(g.x + g.width, SCREEN.width - EDGE_MARGIN);
  ratio = (g.y + g.height - floorOf()) / g.height;
  assert.ok(ratio > 0.02 && ratio < 0.5, `foot ratio ${ratio}`);
  await assertOnFloor(first, ratio, 'at the start');
  // Nothing remembered: the default placement holds, and nothing is written for it.
  assert.equal(saved()['fenn-1'].position, undefined);
  // The stored model is no VRM file: the built-in one is drawn, and the stored path stays.
  await run.said(new RegExp(`저장된 모델 대신 기본 모델을 보여 줍니다: ${brokenModel.replace(/[.]/g, '\\.')}: VRM 파일이 아닙니다`));
  assert.equal(saved()['fenn-1'].modelPath, brokenModel);
});

test('크기 → 아주 크게 and back keeps the centre and the feet on the floor, taller than the screen', async () => {
  const start = geometry(desktop.env, first);
  await choose(size(3), [first]); // 아주 크게
  const large = geometry(desktop.env, first);
  assert.deepEqual([large.width, large.height], [LARGEST.width, LARGEST.height]);
  assert.ok(Math.abs(centreX(large) - centreX(start)) <= 1, `centre from ${centreX(start)} to ${centreX(large)}`);
  await assertOnFloor(first, ratio, 'at 아주 크게');
  assert.deepEqual(saved()['fenn-1'].position, position(large));

  await choose(size(1), [first]); // 보통
  const back = geometry(desktop.env, first);
  assert.deepEqual([back.width, back.height], [DEFAULT.width, DEFAULT.height]);
  assert.ok(Math.abs(back.x - start.x) <= 1 && Math.abs(back.y - start.y) <= 1, `from ${position(start)} back to ${position(back)}`);
  assert.deepEqual(saved()['fenn-1'].position, position(back));
});

test('a character added at 아주 크게 with no room beside its source stands at the bottom right on the floor', async () => {
  await choose(size(3), [first]);
  await choose([...up(5), 'Right', 'Down', 'Down', 'Return'], [first]); // 위치 → 왼쪽 아래
  await choose(['Down', 'Return']); // 캐릭터 추가
  const added = await waitFor(() => characterWindows(desktop.env).find((id) => id !== first), { what: 'the added character', timeout: 120000 });
  const g = await drawn(added);
  assert.deepEqual([g.width, g.height], [LARGEST.width, LARGEST.height]);
  assert.equal(g.x + g.width, SCREEN.width - EDGE_MARGIN);
  await assertOnFloor(added, ratio, 'the added character');
  await waitFor(() => JSON.stringify(saved()['fenn-2']?.position) === JSON.stringify(position(geometry(desktop.env, added))),
                { what: 'config.json to hold the added window\'s position' });
});

// Windows crowd each other when one covers more than a quarter of the narrower one's width.
const crowd = (a, b) => {
  const across = Math.min(a.x + a.width, b.x + b.width) - Math.max(a.x, b.x);
  const down = Math.min(a.y + a.height, b.y + b.height) - Math.max(a.y, b.y);
  return down > 0 && across * 4 > Math.min(a.width, b.width);
};

async function added(before) {
  const id = await waitFor(() => characterWindows(desktop.env).find((w) => !before.includes(w)),
                           { what: 'the added character', timeout: 120000 });
  await settledGeometry(desktop.env, id);
  return id;
}

test('characters added from the tray and from a character\'s menu stand clear of the others', async () => {
  const second = characterWindows(desktop.env).find((id) => id !== first);
  await openMenuOn(desktop.env, second);
  chooseWithKeys(desktop.env, size(1)); // 보통
  await settledGeometry(desktop.env, second);
  await choose(size(1), [first]);
  await choose([...up(5), 'Right', 'Down', 'Return'], [first]); // 위치 → 가운데 아래
  await choose(['Down', 'Return']); // 캐릭터 추가, beside the first character
  const third = await added([first, second]);
  await openMenuOn(desktop.env, third);
  chooseWithKeys(desktop.env, ['Down', 'Return']); // 캐릭터 추가, beside the third
  await added([first, second, third]);
  const windows = characterWindows(desktop.env).map((id) => geometry(desktop.env, id));
  assert.equal(windows.length, 4);
  for (const [i, a] of windows.entries()) {
    for (const b of windows.slice(i + 1)) assert.ok(!crowd(a, b), `${JSON.stringify(a)} and ${JSON.stringify(b)} crowd each other`);
  }
  await waitFor(() => {
    const places = Object.values(saved()).map((cfg) => JSON.stringify(cfg.position)).sort();
    return JSON.stringify(places) === JSON.stringify(windows.map((g) => JSON.stringify(position(g))).sort());
  }, { what: 'config.json to hold every window where it is' });
});

test('after a restart every window is where config.json says', async () => {
  const before = saved();
  const labels = Object.keys(before);
  await run.stop();
  run = start();
  const ids = await waitFor(() => { const all = characterWindows(desktop.env); return all.length === labels.length && all; },
                            { what: 'every character', timeout: 120000 });
  const places = [];
  for (const id of ids) places.push(position(await drawn(id)));
  const remembered = labels.map((label) => before[label].position);
  assert.deepEqual(places.sort(), remembered.sort());
  assert.deepEqual(labels.map((label) => saved()[label].position).sort(), remembered.sort());
});

// Read the way a screen reader reads it: the dialog's accessible names over AT-SPI.
test('under a Korean locale the model file dialog speaks Korean', async () => {
  await choose([...up(13), 'Return']); // 내 VRM 파일 고르기…
  const reader = path.join(HERE, 'accessible-texts.py');
  const env = { ...desktop.env, DBUS_SESSION_BUS_ADDRESS: bus.address };
  const names = await waitFor(() => {
    const found = JSON.parse(x(env, '/usr/bin/python3', [reader, 'VRM 모델 선택']) || '[]');
    return found.some((n) => n.role === 'push button' && n.name.startsWith('취소')) && found.map((n) => n.name);
  }, { what: 'the dialog\'s buttons over AT-SPI', timeout: 60000, interval: 500 });
  for (const text of ['열기', '취소', '다음에서 찾기:', '파일 형식:']) {
    assert.ok(names.some((n) => n.startsWith(text)), `"${text}" among ${JSON.stringify(names)}`);
  }
  for (const english of ['Open', 'Cancel', 'Look in:', 'File name:']) assert.ok(!names.includes(english), `"${english}" is left`);
  const dialog = x(desktop.env, 'xdotool', ['search', '--onlyvisible', '--name', '^VRM 모델 선택$']).trim().split('\n')[0];
  x(desktop.env, 'xdotool', ['windowactivate', '--sync', dialog, 'key', 'Escape']);
});
