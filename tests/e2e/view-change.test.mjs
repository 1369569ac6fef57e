// The character's feet through changes of view, place and size made from its menu.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import { characterBox, geometry, screenshot, settledGeometry, waitFor, workArea } from './desktop.mjs';
import { startStillCharacter } from './still-character.mjs';
import { chooseFromTray } from './menu-keys.mjs';

let started, desktop, home, id;
before(async () => {
  started = await startStillCharacter();
  ({ desktop, home, id } = started);
});

after(() => started?.stop());

const shot = () => screenshot(desktop.env, path.join(home.home, 'shot.png'));

// From the tray, whatever the view; Up from no selection wraps round to the last item, so the
// items are counted from the bottom: 보기 is the ninth, 크기 the sixth, 위치 the fifth.
async function choose(keys) {
  await chooseFromTray(desktop.env, keys);
  await settledGeometry(desktop.env, id);
}
const up = (n) => Array(n).fill('Up');

// The feet may stand below the screen's bottom edge, where no screenshot shows them; the window
// tells: in whole-body view the feet are a fixed fraction of its height above its bottom edge.
test('face view, right-bottom, small, full view: the feet still stand on the floor', async () => {
  const floor = workArea(desktop.env);
  const floorY = floor.y + floor.height;
  const start = geometry(desktop.env, id);
  const feetAbove = (start.y + start.height - floorY) / start.height; // the foot ratio the page framed
  await choose([...up(9), 'Right', 'Down', 'Return']); // 보기 → 얼굴만
  assert.equal(geometry(desktop.env, id).width, geometry(desktop.env, id).height, 'a square face window');
  await choose([...up(5), 'Right', 'Return']);         // 위치 → 오른쪽 아래
  await choose([...up(6), 'Right', 'Return']);         // 크기 → 작게
  await choose([...up(9), 'Right', 'Return']);         // 보기 → 전신
  const end = geometry(desktop.env, id);
  assert.deepEqual([end.width, end.height], [192, 256]);
  const sink = end.y + end.height - floorY;
  assert.ok(Math.abs(sink - feetAbove * end.height) <= 2,
            `the window reaches ${sink} px below the floor; feet ${feetAbove * end.height} px above its bottom`);
  // And where the screen shows them, the drawn feet are on the floor.
  let last = null;
  const box = await waitFor(() => {
    const now = characterBox(shot(), geometry(desktop.env, id));
    const same = last && now && Math.abs(now.bottom - last.bottom) <= 1;
    last = now;
    return same && now;
  }, { what: 'a still character', timeout: 30000, interval: 300 });
  assert.ok(Math.abs(box.bottom - (floorY - 1)) <= 4, `feet at ${box.bottom}, floor at ${floorY}`);
});
