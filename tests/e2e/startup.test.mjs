// The real program under Xvfb: which windows open, where, and what is written to disk.
import { spawn } from 'node:child_process';
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync, mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { READY_TIMEOUT, characterBox, characterWindows, geometry, menuWindows, makeHome, onlyCharacterWindow, screenshot,
         settledGeometry, startDesktop, startProgram, waitFor, workArea, x } from './desktop.mjs';
import { connect, debuggingPort, pageTargets } from './page-probe.mjs';
import { openMenuOn } from './menu-keys.mjs';

let desktop;
before(async () => { desktop = await startDesktop(); });
after(() => desktop?.stop());

async function withProgram(config, body, env = {}) {
  const home = makeHome();
  if (config !== undefined) {
    mkdirSync(path.dirname(home.configFile), { recursive: true });
    writeFileSync(home.configFile, config);
  }
  const run = startProgram(desktop, home, [], { env });
  try {
    await body({ run, home });
  } finally {
    await run.stop();
    home.remove();
  }
}

const openWindows = (count) => waitFor(() => {
  const ids = characterWindows(desktop.env);
  return ids.length === count && ids;
}, { what: `${count} character windows`, timeout: READY_TIMEOUT });

test('no config.json: one 288×384 window at the bottom right, click-through, nothing written', async () => {
  await withProgram(undefined, async ({ run, home }) => {
    const [id] = await openWindows(1);
    const g = geometry(desktop.env, id);
    const area = workArea(desktop.env);
    assert.equal(g.width, 288);
    assert.equal(g.height, 384);
    assert.equal(g.x + g.width, area.x + area.width - 20);
    // Placed with its bottom on the floor; once the page knows where the feet are the window
    // may sink by the foot offset, never by more than half its height.
    const sink = g.y + g.height - (area.y + area.height);
    assert.ok(sink >= 0 && sink <= g.height / 2, `bottom ${g.y + g.height} vs floor ${area.y + area.height}`);
    assert.equal(x(desktop.env, 'xprop', ['-id', id, 'WM_NAME']).trim(), 'WM_NAME(STRING) = "Lumikin"');
    assert.equal(run.exited, null);
    assert.equal(existsSync(home.configFile), false);
  });
});

test('the window is seen only once its page has drawn the character, and then shows it', async () => {
  const port = await debuggingPort();
  await withProgram(undefined, async ({ home }) => {
    const page = await connect((await pageTargets(port, 1))[0]);
    try {
      const id = await onlyCharacterWindow(desktop.env, { what: 'the window to be seen', interval: 20 });
      const frames = await page.evaluate('async () => window.__lumikinDebug.frames');
      assert.notEqual(frames?.shownAt ?? null, null, 'seen before its page drew the character');
      const g = geometry(desktop.env, id);
      const box = await waitFor(() => characterBox(screenshot(desktop.env, path.join(home.home, 'seen.png')), g),
                                { what: 'the character on the screen' });
      assert.ok(box.pixels > 2000, JSON.stringify(box));
    } finally {
      page.close();
    }
  }, { QTWEBENGINE_REMOTE_DEBUGGING: `127.0.0.1:${port}` });
});

test('a click on a character that has not been reached by the pointer falls through', async () => {
  await withProgram(undefined, async () => {
    const [id] = await openWindows(1);
    const g = geometry(desktop.env, id);
    // A window behind the character's top-left corner; it ends when its button is pressed.
    const behind = startWindowBehind(g.x, g.y);
    const found = await waitFor(() => x(desktop.env, 'xdotool', ['search', '--onlyvisible', '--name', '^xmessage$']).trim(),
                                { what: 'xmessage' });
    const target = geometry(desktop.env, found.split('\n')[0]);
    // xmessage's button sits at the bottom left of its window.
    x(desktop.env, 'xdotool', ['mousemove', String(target.x + 18), String(target.y + target.height - 17), 'click', '1']);
    const code = await Promise.race([behind.exit, new Promise((r) => setTimeout(() => r('still open'), 5000))]);
    behind.kill();
    assert.equal(code, 0, 'the click did not reach the window behind');
  });
});

// A small window whose button ends it with code 0, so a click that reaches it is seen.
function startWindowBehind(left, top) {
  const child = spawn('xmessage', ['-geometry', `+${left}+${top}`, '-buttons', 'ok:0', ' behind '],
                      { env: desktop.env, stdio: 'ignore' });
  const exit = new Promise((resolve) => child.on('exit', (code) => resolve(code)));
  return { exit, kill: () => child.kill() };
}

test('a window raised over the character goes back behind it within a second', async () => {
  await withProgram(undefined, async () => {
    const [id] = await openWindows(1);
    const g = geometry(desktop.env, id);
    // Unmanaged like the character, so nothing but the program can put the character back.
    const at = `+${g.x + 20}+${g.y + 20}`;
    const other = spawn('xmessage', ['-geometry', at, '-xrm', '*overrideRedirect: true', ' above '],
                        { env: desktop.env, stdio: 'ignore' });
    try {
      // xwininfo lists the root's children from the top of the stack down; the unmanaged
      // xmessage has no name, so it is known by where it stands.
      const children = () => x(desktop.env, 'xwininfo', ['-root', '-children']).split('\n');
      const above = (upper, lower) => {
        const stack = children();
        const index = (window) => stack.findIndex((line) => line.trim().startsWith(`${window} `));
        return index(upper) >= 0 && index(upper) < index(lower);
      };
      const client = await waitFor(() => children().find((line) => line.trim().endsWith(`${at}  ${at}`))?.trim().split(' ')[0],
                                   { what: 'xmessage' });
      const character = `0x${Number(id).toString(16)}`;
      // The program's own pass may put the character back between the raise and the look;
      // then the raise is tried again, since only the way back is under test.
      await waitFor(() => {
        x(desktop.env, 'xdotool', ['windowraise', client]);
        return above(client, character);
      }, { what: 'the other window on top', interval: 50, timeout: 3000 });
      await waitFor(() => above(character, client), { what: 'the character back on top', timeout: 1500 });
    } finally {
      other.kill();
    }
  });
});

test('config.json with fenn-3 and fenn-1 opens two windows', async () => {
  const config = JSON.stringify({ fenns: { 'fenn-3': { position: [100, 100] }, 'fenn-1': {} } });
  await withProgram(config, async () => {
    const ids = await openWindows(2);
    const positions = ids.map((id) => geometry(desktop.env, id));
    assert.ok(positions.some((g) => g.x === 100 && g.y === 100), JSON.stringify(positions));
  });
});

test('a malformed config.json gives the defaults and stays byte for byte', async () => {
  const config = '{"fenns": {"fenn-2": {"size": {"width": 300}}}}';
  await withProgram(config, async ({ home }) => {
    const [id] = await openWindows(1);
    assert.equal(geometry(desktop.env, id).width, 288);
    assert.equal(readFileSync(home.configFile, 'utf8'), config);
  });
});

test('a second start exits 0 at once and the first shows no change', async () => {
  await withProgram(undefined, async ({ home }) => {
    const [id] = await openWindows(1);
    const before = await settledGeometry(desktop.env, id);
    const second = startProgram(desktop, home);
    // It ends by itself, without a window of its own; how fast is for the benchmarks.
    const exited = await waitFor(() => second.exited, { what: 'the second start to end', timeout: READY_TIMEOUT });
    assert.deepEqual(exited, { code: 0, signal: null });
    // The first has read the hand-over once its main loop has opened and closed a menu since.
    await openMenuOn(desktop.env, id);
    x(desktop.env, 'xdotool', ['key', 'Escape']);
    await waitFor(() => menuWindows(desktop.env).length === 0, { what: 'the menu to close', timeout: 5000 });
    assert.equal(characterWindows(desktop.env).length, 1);
    assert.deepEqual(geometry(desktop.env, id), before);
    assert.equal(existsSync(home.configFile), false);
  });
});
