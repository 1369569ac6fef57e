// What a user sees of a character in the real program: standing on the floor, waving when
// asked from its menu, hopping when clicked, carried by the mouse, its menu and the tray.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { copyFileSync, existsSync, mkdirSync, readFileSync } from 'node:fs';
import path from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { fileURLToPath } from 'node:url';
import { characterBox, characterWindows, geometry, menuWindows, pointOnto, screenshot, settledGeometry, trayIcon,
         waitFor, workArea, x } from './desktop.mjs';
import { startStillCharacter } from './still-character.mjs';
import { chooseWithKeys, openMenuOn } from './menu-keys.mjs';

const OUT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../test-output');
mkdirSync(OUT, { recursive: true });
const shot = (name) => screenshot(desktop.env, path.join(OUT, name));

let started, desktop, home, run, id;
before(async () => {
  started = await startStillCharacter({ firstShot: path.join(OUT, 'start.png') });
  ({ desktop, home, run, id } = started);
});

after(() => started?.stop());

const window = () => geometry(desktop.env, id);

// The breathing sways the body a little; a still moment is one where two frames agree.
async function stillBox(name) {
  let last = null;
  return waitFor(() => {
    const box = characterBox(shot(name), window());
    const same = last && box && Math.abs(box.top - last.top) <= 2 && Math.abs(box.right - last.right) <= 2;
    last = box;
    return same && box;
  }, { what: 'a still character', timeout: 30000, interval: 300 });
}

// An action runs on the page's own clock, which a busy machine slows: a late frame moves it on by
// at most 0.1 s, so a 1.2 s action can take many seconds to play. Screenshots are taken as often
// as the screen allows until one measures `enough` by `measure(file)`, or the slowest play would
// be over; answers the most measured (at least 0), its screenshot kept as `<name>.png`.
const ACTION_LOOK_MS = 10000;
async function mostDuringAction(name, enough, measure) {
  let most = 0;
  const end = Date.now() + ACTION_LOOK_MS;
  for (let i = 0; Date.now() < end && most < enough; i++) {
    const file = shot(`${name}-${i % 2}.png`);
    const measured = measure(file);
    if (measured > most) {
      most = measured;
      copyFileSync(file, path.join(OUT, `${name}.png`));
    }
  }
  return most;
}

test('the character stands with its feet on the bottom of the work area', async () => {
  const box = await stillBox('standing.png');
  const floor = workArea(desktop.env);
  assert.ok(Math.abs(box.bottom - (floor.y + floor.height - 1)) <= 4, `feet at ${box.bottom}, floor at ${floor.y + floor.height}`);
});

test('"손 흔들기" from the menu raises an arm beside the head', async () => {
  const standing = await stillBox('before-wave.png');
  await openMenuOn(desktop.env, id);
  shot('menu.png');
  // 동작 → 인사·감정 → 손 흔들기 (with one character "이 캐릭터 닫기" is disabled and skipped).
  chooseWithKeys(desktop.env, ['Down', 'Down', 'Down', 'Down', 'Down', 'Right', 'Down', 'Down', 'Right', 'Return']);
  // The raised hand shows beside the head: the upper part of the figure grows wider.
  const upper = (box) => ({ x: window().x, y: box.top, width: window().width, height: Math.round((box.bottom - box.top) * 0.4) });
  const band = (file) => characterBox(file, upper(standing));
  const still = band(path.join(OUT, 'before-wave.png'));
  const widest = await mostDuringAction('wave', 12, (file) => {
    const now = band(file);
    return now ? (now.right - now.left) - (still.right - still.left) : 0;
  });
  assert.ok(widest >= 12, `the upper body grew only ${widest} px wider`);
});

test('a click on the character makes it hop', async () => {
  const standing = await stillBox('before-hop.png');
  const g = window();
  await pointOnto(desktop.env, id, g.x + g.width / 2, g.y + g.height * 0.65);
  x(desktop.env, 'xdotool', ['click', '1']);
  // Two bounces of at most 5 % of the body's height: look as often as the screen allows. The feet
  // stand on the screen's bottom edge, so the top of the head shows the rise.
  const rise = await mostDuringAction('hop', 6, (file) => {
    const box = characterBox(file, window());
    return box ? standing.top - box.top : 0;
  });
  assert.ok(rise >= 6, `the character rose only ${rise} px`);
});

test('carrying the character with the mouse moves its window and remembers where it was put', async () => {
  await stillBox('before-drag.png');
  const start = window();
  const grab = { x: start.x + Math.round(start.width / 2), y: start.y + Math.round(start.height * 0.65) };
  await pointOnto(desktop.env, id, grab.x, grab.y);
  x(desktop.env, 'xdotool', ['mousedown', '1']);
  for (let step = 1; step <= 20; step++) {
    x(desktop.env, 'xdotool', ['mousemove', String(grab.x - step * 20), String(grab.y - step * 12)]);
    await sleep(30);
  }
  await sleep(300);
  x(desktop.env, 'xdotool', ['mouseup', '1']);
  const moved = await settledGeometry(desktop.env, id, 800);
  // The drag begins at the first step the page sees past its threshold (a busy machine may merge
  // the first moves); from there on the grabbed point follows the pointer to its last step.
  const followed = Array.from({ length: 20 }, (_, k) => k + 1).some((k) =>
    Math.abs(moved.x - (start.x - 20 * (20 - k))) <= 2 && Math.abs(moved.y - (start.y - 12 * (20 - k))) <= 2);
  assert.ok(followed && moved.x <= start.x - 200, `from ${JSON.stringify(start)} to ${JSON.stringify(moved)}`);
  const saved = await waitFor(() => existsSync(home.configFile) &&
    JSON.parse(readFileSync(home.configFile, 'utf8')).fenns?.['fenn-1']?.position, { what: 'the saved position' });
  assert.deepEqual(saved, [moved.x, moved.y]);
});

test('a click on the tray icon opens the menu of the first character', async () => {
  const icon = await waitFor(() => trayIcon(desktop.env), { what: 'the tray icon' });
  const g = geometry(desktop.env, icon);
  x(desktop.env, 'xdotool', ['mousemove', String(g.x + g.width / 2), String(g.y + g.height / 2), 'click', '1']);
  await waitFor(() => menuWindows(desktop.env).length > 0, { what: 'the menu', timeout: 5000 });
  shot('tray-menu.png');
  x(desktop.env, 'xdotool', ['key', 'Escape']);
  await waitFor(() => menuWindows(desktop.env).length === 0, { what: 'the menu to close', timeout: 5000 });
});

test('"종료" ends the program with exit code 0', async () => {
  await openMenuOn(desktop.env, id);
  // The last item; Up from no selection wraps round to it.
  chooseWithKeys(desktop.env, ['Up', 'Return']);
  assert.deepEqual(await run.exit, { code: 0, signal: null });
  assert.equal(characterWindows(desktop.env).length, 0);
});
