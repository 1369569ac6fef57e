// Two monitors of different heights side by side, each with a panel along its bottom: where the
// characters stand on each, that the program's dialog stays above them, what a screen reader
// reads of an open menu, and where a character goes when its monitor is taken away. One run.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { fileURLToPath } from 'node:url';
import { characterBox, characterWindows, geometry, makeHome, pointOnto, screenshot, settledGeometry, startDesktop,
         startProgram, startSessionBus, waitFor, x } from './desktop.mjs';
import { chooseWithKeys, openMenuOn } from './menu-keys.mjs';

const HERE = path.dirname(fileURLToPath(import.meta.url));
const PANEL = path.resolve(HERE, '../../build/tests/lumikin_test_window');
const SCREEN = { width: 3200, height: 1080 };
const LEFT = { name: 'left', x: 0, y: 0, width: 1280, height: 720, floor: 690 };
const RIGHT = { name: 'right', x: 1280, y: 0, width: 1920, height: 1080, floor: 1050 };
const PANEL_HEIGHT = 30;
const EDGE_MARGIN = 20;
const SIZE = { width: 288, height: 384 };

let desktop, bus, home, run;
const panels = [];
before(async () => {
  desktop = await startDesktop({ screen: SCREEN });
  // The first monitor takes the screen's only output, which makes it the primary one.
  x(desktop.env, 'xrandr', ['--setmonitor', LEFT.name, `${LEFT.width}/339x${LEFT.height}/190+0+0`, 'screen']);
  x(desktop.env, 'xrandr', ['--setmonitor', RIGHT.name, `${RIGHT.width}/508x${RIGHT.height}/286+${RIGHT.x}+0`, 'none']);
  assert.match(x(desktop.env, 'xrandr', ['--listmonitors']), /Monitors: 2/);
  for (const m of [LEFT, RIGHT]) {
    const child = spawn(PANEL, [`panel-${m.name}`, String(m.x), String(m.floor), String(m.width), String(PANEL_HEIGHT), 'panel'],
                        { env: desktop.env, stdio: 'ignore' });
    panels.push(child);
  }
  // The window manager's one work area for the whole screen stops at the higher panel.
  await waitFor(() => /= 0, 0, 3200, 690,/.test(x(desktop.env, 'xprop', ['-root', '_NET_WORKAREA'])), { what: 'the panels\' struts' });
  bus = await startSessionBus(desktop.env);
  home = makeHome();
  // Each opens with its window's bottom on its monitor's panel, and then stands on it by its feet.
  home.writeConfig({ fenns: {
    'fenn-1': { idleActions: false, position: [200, LEFT.floor - SIZE.height] },
    'fenn-2': { idleActions: false, position: [2000, RIGHT.floor - SIZE.height] },
  } });
  run = startProgram(desktop, home, [], {
    env: { LANG: 'ko_KR.UTF-8', LC_ALL: undefined, LC_MESSAGES: undefined, LANGUAGE: undefined,
           DBUS_SESSION_BUS_ADDRESS: bus.address, QT_LINUX_ACCESSIBILITY_ALWAYS_ON: '1' },
  });
});

after(async () => {
  await run?.stop();
  for (const child of panels) child.kill('SIGTERM');
  bus?.stop();
  home?.remove();
  desktop?.stop();
});

const saved = () => JSON.parse(readFileSync(home.configFile, 'utf8')).fenns;
const shot = () => screenshot(desktop.env, path.join(home.home, 'shot.png'));
const onMonitor = (g, m) => g.x + g.width / 2 >= m.x && g.x + g.width / 2 < m.x + m.width;
const windowOn = (m) => characterWindows(desktop.env).find((id) => onMonitor(geometry(desktop.env, id), m));

// The lowest pixel drawn above the panel is the last row before it: the window reaches down
// over the panel by as much as the feet are drawn above its bottom edge.
async function assertOnPanel(id, m, what) {
  const g = await settledGeometry(desktop.env, id, 800);
  assert.ok(onMonitor(g, m), `${what}: ${JSON.stringify(g)} is on the ${m.name} monitor`);
  assert.ok(g.y + g.height > m.floor, `${what}: ${JSON.stringify(g)} reaches over the panel at ${m.floor}`);
  const abovePanel = { ...g, height: m.floor - g.y };
  const box = await waitFor(() => characterBox(shot(), abovePanel, SCREEN), { what: 'the character drawn', timeout: 60000 });
  assert.ok(Math.abs(box.bottom - (m.floor - 1)) <= 4, `${what}: feet at ${box.bottom}, the ${m.name} panel at ${m.floor}`);
  return g;
}

let ids;
test('a character stands on the panel of each monitor at the start', async () => {
  ids = await waitFor(() => { const l = windowOn(LEFT), r = windowOn(RIGHT); return l && r && { left: l, right: r }; },
                      { what: 'a character on each monitor', timeout: 120000 });
  await assertOnPanel(ids.left, LEFT, 'on the left at the start');
  await assertOnPanel(ids.right, RIGHT, 'on the right at the start');
});

test('위치 → 오른쪽 아래 puts each at the bottom right of its own monitor, on its panel', async () => {
  for (const [id, m] of [[ids.left, LEFT], [ids.right, RIGHT]]) {
    await openMenuOn(desktop.env, id);
    await sleep(400); // keys typed before the menu takes the keyboard are lost
    // 위치 is the fifth item from the bottom; its submenu opens on its first, 오른쪽 아래.
    chooseWithKeys(desktop.env, ['Up', 'Up', 'Up', 'Up', 'Up', 'Right', 'Return']);
    await waitFor(() => geometry(desktop.env, id).x + SIZE.width === m.x + m.width - EDGE_MARGIN,
                  { what: `the ${m.name} one at the right, not at ${JSON.stringify(geometry(desktop.env, id))}` });
    await assertOnPanel(id, m, `오른쪽 아래 on the ${m.name}`);
  }
});

test('a character dropped near the floor of either monitor lands on its panel', async () => {
  for (const [id, m] of [[ids.left, LEFT], [ids.right, RIGHT]]) {
    const start = geometry(desktop.env, id);
    const grab = { x: start.x + start.width / 2, y: start.y + start.height * 0.65 };
    await pointOnto(desktop.env, id, grab.x, grab.y);
    x(desktop.env, 'xdotool', ['mousedown', '1']);
    // Up out of the floor's pull, then down again to 25 px above where it stood, well within it
    // for this panel but not for the screen's bottom edge.
    const path = [...Array.from({ length: 10 }, (_, k) => [-30 * (k + 1), -12 * (k + 1)]),
                  ...Array.from({ length: 5 }, (_, k) => [-300 - 20 * (k + 1), -120 + 19 * (k + 1)])];
    for (const [dx, dy] of path) {
      x(desktop.env, 'xdotool', ['mousemove', String(Math.round(grab.x + dx)), String(Math.round(grab.y + dy))]);
      await sleep(30);
    }
    await sleep(300);
    x(desktop.env, 'xdotool', ['mouseup', '1']);
    const g = await assertOnPanel(id, m, `dropped on the ${m.name}`);
    assert.ok(g.x <= start.x - 300, `dragged from ${start.x} to ${g.x}`);
    await waitFor(() => JSON.stringify(saved()[labelOf(id)]?.position) === JSON.stringify([g.x, g.y]),
                  { what: 'config.json to hold the drop' });
  }
});

// The labels follow the start order: fenn-1 opened on the left.
const labelOf = (id) => (id === ids.left ? 'fenn-1' : 'fenn-2');

// Top first, as the X server stacks the root's children.
function stackingOrder() {
  return x(desktop.env, 'xwininfo', ['-root', '-children']).split('\n').map((line) => line.match(/^\s+(0x[0-9a-f]+)\s/)?.[1])
    .filter(Boolean).map(Number);
}

// The window manager's frame around a managed window: its ancestor just below the root.
function frameOf(id) {
  for (let w = Number(id); ;) {
    const parent = x(desktop.env, 'xwininfo', ['-children', '-id', String(w)]).match(/Parent window id: (0x[0-9a-f]+)( \(the root window\))?/);
    if (!parent || parent[2]) return w;
    w = Number(parent[1]);
  }
}

test('the model dialog stays above every character while it is open', async () => {
  await openMenuOn(desktop.env, ids.left);
  await sleep(400);
  chooseWithKeys(desktop.env, [...Array(13).fill('Up'), 'Return']); // 내 VRM 파일 고르기…
  // Its title is "VRM 모델 선택"; xdotool's patterns match only its ASCII part.
  const findDialog = () => x(desktop.env, 'xdotool', ['search', '--onlyvisible', '--name', '^VRM ']).trim().split('\n')[0];
  const dialog = await waitFor(findDialog, { what: 'the model dialog', timeout: 60000 });
  const above = () => {
    const order = stackingOrder();
    const at = order.indexOf(frameOf(dialog));
    return at >= 0 && characterWindows(desktop.env).every((id) => order.indexOf(Number(id)) > at);
  };
  await waitFor(above, { what: 'the dialog above the characters' });
  // The characters are put back on top twice a second: the dialog stays above them all the same.
  await sleep(1500);
  assert.ok(above(), 'the dialog is still above every character');
  x(desktop.env, 'xdotool', ['windowactivate', '--sync', dialog, 'key', 'Escape']);
  await waitFor(() => !findDialog(), { what: 'the dialog to close' });
});

test('a screen reader reads the open menu under the character it belongs to, with its check marks', async () => {
  await openMenuOn(desktop.env, ids.left);
  const reader = path.join(HERE, 'accessible-texts.py');
  const env = { ...desktop.env, DBUS_SESSION_BUS_ADDRESS: bus.address };
  // The character window bears its model's name; the menu open on it is a popup menu among its children.
  const nodes = await waitFor(() => {
    const found = JSON.parse(x(env, '/usr/bin/python3', [reader, '내장 캐릭터']) || '[]');
    return found.some((n) => n.role === 'popup menu' && n.depth === 1) && found;
  }, { what: 'the menu over AT-SPI', timeout: 30000, interval: 500 });
  chooseWithKeys(desktop.env, ['Escape']);
  const items = nodes.filter((n) => n.role === 'menu item').map((n) => n.name);
  for (const name of ['캐릭터 추가 (2/10)', '밝기 (지금 모델)', '위치', '오른쪽 아래', '항상 위', '종료']) {
    assert.ok(items.includes(name), `"${name}" among ${JSON.stringify(items)}`);
  }
  // The brightness submenu lies under its item; its 100% is checked and no other of it.
  const brightness = nodes.findIndex((n) => n.name === '밝기 (지금 모델)');
  const end = nodes.findIndex((n, k) => k > brightness && n.depth <= nodes[brightness].depth);
  const submenu = nodes.slice(brightness + 1, end);
  assert.equal(submenu[0]?.role, 'popup menu');
  assert.deepEqual(submenu.filter((n) => n.checked).map((n) => n.name), ['100% (기본)']);
  assert.ok(nodes.find((n) => n.name === '항상 위').checked, '항상 위 is checked');
});

test('taking a monitor away moves its character to the primary monitor\'s default placement', async () => {
  x(desktop.env, 'xrandr', ['--delmonitor', RIGHT.name]);
  const g = await waitFor(() => {
    const now = geometry(desktop.env, ids.right);
    return now.x + now.width === LEFT.width - EDGE_MARGIN && now;
  }, { what: 'the character at the bottom right of the left monitor', timeout: 10000 });
  await assertOnPanel(ids.right, LEFT, 'after its monitor went');
  await waitFor(() => JSON.stringify(saved()['fenn-2']?.position) === JSON.stringify([g.x, g.y]),
                { what: 'config.json to follow', timeout: 5000 });
});
