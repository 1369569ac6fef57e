// Renders the launcher icons in tools/release/icons/ with the real program: Nimbi's face view on a
// plain background, cut out as a round badge, at 48, 64, 128 and 256 pixels.
//   node tools/docs/icons.mjs
import { execFileSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { fileURLToPath } from 'node:url';
import { characterBox, geometry, makeHome, onlyCharacterWindow, screenshot, settledGeometry, startDesktop, startProgram }
  from '../../tests/e2e/desktop.mjs';

const ICONS = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../release/icons');
const SIZES = [48, 64, 128, 256];
const BADGE = '#f6e7d2'; // the badge behind the face
const RIM = '#7a4f2c';
const MASTER = 512;

mkdirSync(ICONS, { recursive: true });
const work = mkdtempSync(path.join(tmpdir(), 'lumikin-icons-'));
const desktop = await startDesktop();
const home = makeHome();
try {
  execFileSync('hsetroot', ['-solid', BADGE], { env: desktop.env });
  home.writeConfig({ fenns: { 'fenn-1': { size: { width: 384, height: 512 }, viewMode: 'face', idleActions: false, position: [400, 100] } } });
  const run = startProgram(desktop, home);
  try {
    const id = await onlyCharacterWindow(desktop.env, { timeout: 60000 });
    await settledGeometry(desktop.env, id);
    await sleep(4000); // the model loads and settles
    const shot = screenshot(desktop.env, path.join(work, 'face.png'));
    const box = characterBox(shot, geometry(desktop.env, id));
    if (!box) throw new Error('no character on the screen');
    // A square around the face with a margin, cut out as a disc with a thin rim.
    const side = Math.round(Math.max(box.right - box.left, box.bottom - box.top) * 1.15);
    const cx = Math.round((box.left + box.right) / 2), cy = Math.round((box.top + box.bottom) / 2);
    const master = path.join(work, 'master.png');
    const r = MASTER / 2;
    execFileSync('convert', [shot, '-crop', `${side}x${side}+${cx - side / 2}+${cy - side / 2}`, '+repage',
      '-resize', `${MASTER}x${MASTER}!`,
      '(', '-size', `${MASTER}x${MASTER}`, 'xc:none', '-fill', 'white', '-draw', `circle ${r},${r} ${r},4`, ')',
      '-alpha', 'set', '-compose', 'DstIn', '-composite',
      '-compose', 'Over', '-fill', 'none', '-stroke', RIM, '-strokewidth', '14', '-draw', `circle ${r},${r} ${r},11`,
      master]);
    for (const size of SIZES) {
      const file = path.join(ICONS, `${size}.png`);
      execFileSync('convert', [master, '-filter', 'Lanczos', '-resize', `${size}x${size}`, '-strip', `PNG32:${file}`]);
      console.log('wrote', path.relative(process.cwd(), file));
    }
  } finally {
    await run.stop();
  }
} finally {
  home.remove();
  desktop.stop();
  rmSync(work, { recursive: true, force: true });
}
