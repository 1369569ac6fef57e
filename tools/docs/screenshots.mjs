// Renders the pictures in docs/ with the real program: Nimbi whole and face only, at the largest
// size with a close-up of it, waving, and its menu.   node tools/docs/screenshots.mjs
import { execFileSync } from 'node:child_process';
import { mkdirSync } from 'node:fs';
import path from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { fileURLToPath } from 'node:url';
import { geometry, makeHome, menuWindows, onlyCharacterWindow, screenshot, settledGeometry, startDesktop, startProgram }
  from '../../tests/e2e/desktop.mjs';
import { chooseWithKeys, openMenuOn } from '../../tests/e2e/menu-keys.mjs';

const DOCS = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../docs');
mkdirSync(DOCS, { recursive: true });

async function withCharacter(desktop, record, body) {
  const home = makeHome();
  home.writeConfig({ fenns: { 'fenn-1': record } });
  const run = startProgram(desktop, home);
  try {
    const id = await onlyCharacterWindow(desktop.env, { timeout: 20000 });
    await settledGeometry(desktop.env, id);
    await sleep(4000); // the model loads and the first idle action passes
    await body(id);
  } finally {
    await run.stop();
    home.remove();
  }
}

function save(desktop, name, region) {
  const file = path.join(DOCS, name);
  screenshot(desktop.env, file);
  if (region) {
    const { x, y, width, height } = region;
    execFileSync('convert', [file, '-crop', `${width}x${height}+${x}+${y}`, '+repage', file]);
  }
  console.log('wrote', path.relative(process.cwd(), file));
}

const desktop = await startDesktop();
try {
  const big = { size: { width: 384, height: 512 }, idleActions: false, position: [400, 200] };
  await withCharacter(desktop, big, async (id) => {
    save(desktop, 'nimbi-full.png', geometry(desktop.env, id));
  });
  const largest = { size: { width: 576, height: 768 }, idleActions: false, position: [300, 0] };
  await withCharacter(desktop, largest, async (id) => {
    const g = geometry(desktop.env, id);
    save(desktop, 'nimbi-large.png', g);
    // Head and shoulders at full resolution, where the outline and the two-tone shading show.
    save(desktop, 'nimbi-closeup.png', { x: g.x + 138, y: g.y + 170, width: 300, height: 300 });
  });
  await withCharacter(desktop, { ...big, viewMode: 'face' }, async (id) => {
    save(desktop, 'nimbi-face.png', geometry(desktop.env, id));
  });
  await withCharacter(desktop, { idleActions: false }, async (id) => {
    save(desktop, 'desktop.png');
    const g = geometry(desktop.env, id);
    await openMenuOn(desktop.env, id);
    // The menu and the character, out to the screen's corner.
    const menu = geometry(desktop.env, menuWindows(desktop.env)[0]);
    const left = Math.min(g.x, menu.x) - 10, top = Math.min(g.y, menu.y) - 10;
    const corner = { x: left, y: top, width: 1280 - left, height: 800 - top };
    save(desktop, 'menu.png', corner);
    // 동작 → 인사·감정 → 손 흔들기
    chooseWithKeys(desktop.env, ['Down', 'Down', 'Down', 'Down', 'Down', 'Right', 'Down', 'Down', 'Right', 'Return']);
    await sleep(900);
    save(desktop, 'wave.png', corner);
  });
} finally {
  desktop.stop();
}
