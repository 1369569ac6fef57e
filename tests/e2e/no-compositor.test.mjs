// A desktop without a compositing manager, as many lightweight desktops are or one becomes when
// its compositor stops: the character still shows without the box of its window, and the window
// is whole again once a compositor blends it.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import path from 'node:path';
import { BACKGROUND, characterBox, geometry, makeHome, onlyCharacterWindow, screenshot, settledGeometry, startDesktop,
         startProgram, waitFor, x } from './desktop.mjs';

let desktop;
before(async () => { desktop = await startDesktop({ compositor: false }); });
after(() => desktop?.stop());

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

test('without a compositor the desktop shows beside the character, and a compositor that starts later blends it again', async () => {
  const home = makeHome();
  const run = startProgram(desktop, home);
  try {
    const id = await onlyCharacterWindow(desktop.env);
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
  } finally {
    await run.stop();
    home.remove();
  }
});
