// Kills the real program with SIGKILL while it saves its settings as fast as it can, again and
// again, and checks after every kill that config.json is whole and that the next start shows
// every character it holds. Run: node tests/reliability/kill-test.mjs [kills, default 50]
import { spawn } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { READY_TIMEOUT, characterWindows, makeHome, startDesktop, startProgram, waitFor } from '../e2e/desktop.mjs';
import { connect, debuggingPort, pageTargets } from '../e2e/page-probe.mjs';

const kills = Number(process.argv[2] ?? 50);
const LABELS = ['fenn-1', 'fenn-2', 'fenn-3'];
const KEYS = ['modelPath', 'position', 'size', 'opacity', 'hoverReveal', 'viewMode', 'idleActions',
              'wander', 'wanderMinutes', 'wanderOnWindows'];

// The page drags its own window in a loop: every drag_end stores the window's position, and the
// pointer keeps moving, so each save writes a different file.
const SAVE_LOOP = `async () => {
  const call = (name) => new Promise((resolve) => {
    const xhr = new XMLHttpRequest();
    xhr.open('GET', '/ipc/' + name + '?' + encodeURIComponent('{}'));
    xhr.onloadend = resolve;
    xhr.send();
  });
  (async () => { for (;;) { await call('drag_start'); await call('drag_move'); await call('drag_end'); } })();
  return true;
}`;

// Throws unless the file is one the program could have saved whole.
function checkSettings(text) {
  const doc = JSON.parse(text);
  for (const label of LABELS) {
    const fenn = doc.fenns?.[label];
    if (!fenn) throw new Error(`${label} is missing`);
    for (const key of KEYS) if (!(key in fenn)) throw new Error(`${label}.${key} is missing`);
    if (!Array.isArray(fenn.position) || !fenn.position.every(Number.isInteger)) throw new Error(`${label}.position is not whole`);
  }
  return LABELS.map((label) => doc.fenns[label].position.join(',')).join(' ');
}

const desktop = await startDesktop();
const home = makeHome();
home.writeConfig({ fenns: {
  'fenn-1': { position: [300, 300], idleActions: false },
  'fenn-2': { position: [700, 300], idleActions: false },
  'fenn-3': { position: [1000, 300], idleActions: false },
} });
const pointer = spawn('bash', ['-c', 'while :; do xdotool mousemove $((RANDOM % 1200)) $((RANDOM % 760)); done'],
                      { env: desktop.env, stdio: 'ignore' });

let failures = 0;
const positions = new Set();
try {
  for (let kill = 1; kill <= kills; kill++) {
    const port = await debuggingPort();
    const env = { ...desktop.env, QTWEBENGINE_REMOTE_DEBUGGING: `127.0.0.1:${port}` };
    const run = startProgram({ ...desktop, env }, home);
    await waitFor(() => characterWindows(desktop.env).length === LABELS.length,
                  { what: `the ${LABELS.length} characters after kill ${kill - 1}`, timeout: READY_TIMEOUT });
    const [target] = await pageTargets(port, LABELS.length);
    const page = await connect(target);
    await page.evaluate(SAVE_LOOP);
    await new Promise((resolve) => setTimeout(resolve, 200 + Math.random() * 1500));
    run.child.kill('SIGKILL');
    await run.exit;
    page.close();
    try {
      positions.add(checkSettings(readFileSync(home.configFile, 'utf8')));
    } catch (error) {
      failures++;
      console.error(`kill ${kill}: config.json is not whole: ${error.message}`);
    }
    // The page's helper processes go with the program; wait so the next start is alone.
    await waitFor(() => characterWindows(desktop.env).length === 0, { what: 'the killed windows to go', timeout: 30000 });
  }
} finally {
  pointer.kill();
  home.remove();
  desktop.stop();
}

console.log(`kills: ${kills}, lost or corrupt files: ${failures}, distinct saved positions: ${positions.size}`);
// A run in which no save ever changed the file proves nothing.
if (failures || positions.size < 2) process.exit(1);
