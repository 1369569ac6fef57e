// A desktop without a compositing manager, as many lightweight desktops are or one becomes when
// its compositor stops: the character still shows without the box of its window, a window that
// shows only a message opens its menu from its middle, and the window is whole again once a
// compositor blends it.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import path from 'node:path';
import { BACKGROUND, characterBox, characterWindows, geometry, makeHome, menuWindows, pointOnto, screenshot, settledGeometry,
         startDesktop, startProgram, waitFor, x } from './desktop.mjs';
import { writeUnloadableModel } from './unloadable-model.mjs';

// Beside the default character, one whose model will not load, its window in the top-left part of
// the screen.
const NO_CHARACTER_AT = [100, 100];
let desktop, home, run;
before(async () => {
  desktop = await startDesktop({ compositor: false });
  home = makeHome();
  const model = writeUnloadableModel(path.join(home.home, 'unknown.vrm'));
  home.writeConfig({ fenns: { 'fenn-1': {}, 'fenn-2': { modelPath: model, position: NO_CHARACTER_AT } } });
  run = startProgram(desktop, home);
});
after(async () => {
  await run?.stop();
  home?.remove();
  desktop?.stop();
});

const windowAt = (env, [left, top]) => waitFor(() => characterWindows(env).find((id) => {
  const g = geometry(env, id);
  return g.x === left && g.y === top;
}), { what: `the character window at ${left},${top}`, timeout: 120000 });

const hex = (rgb) => `#${[...rgb].map((v) => v.toString(16).padStart(2, '0')).join('')}`;
const near = (a, b) => [1, 3, 5].every((i) => Math.abs(parseInt(a.slice(i, i + 2), 16) - parseInt(b.slice(i, i + 2), 16)) <= 8);

// The colours of the window's four corners and of two points beside the character's head, which
// the character never covers.
function besideCharacter(file, g, box) {
  const points = [[g.x + 2, g.y + 2], [g.x + g.width - 3, g.y + 2], [g.x + 2, Math.min(g.y + g.height, 800) - 3],
                  [g.x + g.width - 3, Math.min(g.y + g.height, 800) - 3], [box.left - 6, box.top + 20], [box.right + 6, box.top + 20]];
  return points.map(([px, py]) => hex(execFileSync('convert', [file, '-crop', `1x1+${px}+${py}`, '-depth', '8', 'rgb:-'])));
}

const windowIsCut = (id) => !x(desktop.env, 'xwininfo', ['-shape', '-id', id]).includes('No window shape defined');

test('without a compositor a right click in the middle of a window that shows no character opens its menu', async () => {
  const id = await windowAt(desktop.env, NO_CHARACTER_AT);
  const g = await settledGeometry(desktop.env, id);
  await pointOnto(desktop.env, id, g.x + Math.round(g.width / 2), g.y + Math.round(g.height / 2));
  x(desktop.env, 'xdotool', ['click', '3']);
  await waitFor(() => menuWindows(desktop.env).length > 0, { what: 'the menu', timeout: 10000 });
  await waitFor(() => {
    if (menuWindows(desktop.env).length === 0) return true;
    x(desktop.env, 'xdotool', ['key', 'Escape']);
    return false;
  }, { what: 'the menu to close', timeout: 5000, interval: 300 });
});

test('without a compositor the desktop shows beside the character, and a compositor that starts later blends it again', async () => {
  const other = await windowAt(desktop.env, NO_CHARACTER_AT);
  const id = await waitFor(() => characterWindows(desktop.env).find((w) => w !== other), { what: 'the character window' });
  const g = await settledGeometry(desktop.env, id);
  const shot = path.join(home.home, 'shot.png');
  const box = await waitFor(() => characterBox(screenshot(desktop.env, shot), g), { what: 'the character drawn', timeout: 60000 });
  assert.ok(box.pixels > 2000, `only ${box.pixels} pixels of the character show`);
  for (const colour of besideCharacter(shot, g, box)) assert.ok(near(colour, BACKGROUND), `${colour} beside the character, not the desktop`);
  assert.ok(windowIsCut(id));

  await desktop.startCompositor();
  await waitFor(() => !windowIsCut(id), { what: 'the window whole again', timeout: 10000 });
  const blended = characterBox(screenshot(desktop.env, shot), geometry(desktop.env, id));
  assert.ok(blended && blended.pixels > 2000, 'the character shows with the compositor');
  for (const colour of besideCharacter(shot, g, blended)) assert.ok(near(colour, BACKGROUND), `${colour} beside the character`);
});
