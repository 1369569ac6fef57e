// Where character windows go on a screen shorter than the largest size, what config.json says of
// them, and Qt's own dialog texts in Korean: two runs of the program on one desktop, the second
// a restart into the first one's settings.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { characterBox, characterWindows, geometry, makeHome, onlyCharacterWindow, screenshot, settledGeometry,
         startDesktop, startProgram, startSessionBus, waitFor, workArea, x } from './desktop.mjs';
import { chooseFromTray } from './menu-keys.mjs';

const HERE = path.dirname(fileURLToPath(import.meta.url));
// Shorter than the largest size (768): such a window cannot fit on it whole.
const SCREEN = { width: 1280, height: 720 };
const LARGEST = { width: 576, height: 768 };
const DEFAULT = { width: 288, height: 384 };
const EDGE_MARGIN = 20;

let desktop, home, run, bus;
before(async () => {
  desktop = await startDesktop({ tray: true, screen: SCREEN });
  bus = await startSessionBus(desktop.env);
  home = makeHome();
  home.writeConfig({ fenns: { 'fenn-1': { idleActions: false } } });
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

test('after a restart every window is where config.json says', async () => {
  const before = saved();
  await run.stop();
  run = start();
  const ids = await waitFor(() => { const all = characterWindows(desktop.env); return all.length === 2 && all; },
                            { what: 'both characters', timeout: 120000 });
  const places = [];
  for (const id of ids) places.push(position(await drawn(id)));
  const remembered = ['fenn-1', 'fenn-2'].map((label) => before[label].position);
  assert.deepEqual(places.sort(), remembered.sort());
  assert.deepEqual(['fenn-1', 'fenn-2'].map((label) => saved()[label].position).sort(), remembered.sort());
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
