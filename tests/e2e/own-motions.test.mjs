// A motion file dropped beside the character's model shows up in its menu under 동작 → 내 동작
// and plays when chosen, in the real program; an idle motion beside it with a NaN in it is left out.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { copyFileSync, mkdirSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { fileURLToPath } from 'node:url';
import { toGlb } from '../../tools/model-gen/glb.mjs';
import { buildWaveVrma } from '../../tools/model-gen/vrma.mjs';
import { characterBox, geometry, makeHome, onlyCharacterWindow, screenshot, settledGeometry, startDesktop, startProgram,
         waitFor } from './desktop.mjs';
import { chooseWithKeys, openMenuOn } from './menu-keys.mjs';
import { connect, debuggingPort, pageTargets } from './page-probe.mjs';

const ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const OUT = path.join(ROOT, 'test-output');
mkdirSync(OUT, { recursive: true });

let desktop, home, run, page, id;
before(async () => {
  desktop = await startDesktop();
  home = makeHome();
  // The user's own folder: a copy of the built-in model and a motion beside it.
  const folder = path.join(home.home, 'avatars');
  mkdirSync(folder, { recursive: true });
  const model = path.join(folder, 'nimbi.vrm');
  copyFileSync(path.join(ROOT, 'build', 'nimbi.vrm'), model);
  const { json, bin } = buildWaveVrma();
  writeFileSync(path.join(folder, 'Wave.vrma'), toGlb(json, bin));
  // An idle motion with one NaN among its rotations: left out, and the character drawn without it.
  const broken = buildWaveVrma();
  const values = broken.json.bufferViews[broken.json.accessors.at(-1).bufferView];
  new DataView(broken.bin.buffer, broken.bin.byteOffset).setFloat32((values.byteOffset ?? 0) + 4 * 5, NaN, true);
  writeFileSync(path.join(folder, 'idle.vrma'), toGlb(broken.json, broken.bin));
  // Idle actions off, so that only the chosen motion moves the arm.
  home.writeConfig({ fenns: { 'fenn-1': { modelPath: model, idleActions: false } } });
  const port = await debuggingPort();
  desktop.env.QTWEBENGINE_REMOTE_DEBUGGING = `127.0.0.1:${port}`;
  run = startProgram(desktop, home);
  id = await onlyCharacterWindow(desktop.env, { what: 'the window' });
  [page] = await Promise.all((await pageTargets(port, 1)).map(connect));
  await waitFor(() => page.evaluate(async () => Boolean(window.__lumikinDebug?.model?.ownMotions?.length)),
                { what: 'the model and its motion', timeout: 60000 });
  await settledGeometry(desktop.env, id);
});

after(async () => {
  page?.close();
  await run?.stop();
  home?.remove();
  desktop?.stop();
});

const rightArm = () => page.evaluate(async () => {
  const { model, state } = window.__lumikinDebug;
  return { z: model.vrm.humanoid.getNormalizedBoneNode('rightUpperArm').rotation.z, action: state.action?.key ?? null };
});

// What the screen shows of the character: the whole figure, or the band from its middle to its
// knees, where the right hand hangs beside the hip (on the viewer's left) at rest.
function drawn(name, figure) {
  const window = geometry(desktop.env, id);
  const file = screenshot(desktop.env, path.join(OUT, name));
  if (!figure) return characterBox(file, window);
  const height = figure.bottom - figure.top;
  return characterBox(file, { x: window.x, y: figure.top + Math.round(height * 0.5), width: window.width, height: Math.round(height * 0.35) });
}

test('an idle motion with a number that is not finite is left out and the character is drawn', async () => {
  assert.equal(await page.evaluate(() => window.__lumikinDebug.model.playIdle), null);
  const box = await waitFor(() => drawn('own-motion-nan-idle.png'), { what: 'the character drawn', timeout: 30000 });
  assert.ok(box.pixels > 2000, `only ${box.pixels} pixels drawn`);
});

test('동작 → 내 동작 → Wave plays the motion beside the model', async () => {
  assert.equal((await rightArm()).action, null);
  const figure = drawn('own-motion-before.png');
  const before = drawn('own-motion-before.png', figure);
  await openMenuOn(desktop.env, id);
  // 동작, past 캐릭터 추가, 캐릭터 모음, 내 VRM 파일 고르기… and 모델 정보… (with one character
  // "이 캐릭터 닫기" is disabled and skipped), then Up wraps round to its last group, 내 동작,
  // whose first item is Wave.
  chooseWithKeys(desktop.env, ['Down', 'Down', 'Down', 'Down', 'Down', 'Right', 'Up', 'Right']);
  await sleep(500);
  screenshot(desktop.env, path.join(OUT, 'own-motions-menu.png'));
  chooseWithKeys(desktop.env, ['Return']);
  await waitFor(async () => {
    const arm = await rightArm();
    return arm.action === 'vrma:Wave' && arm.z < -0.5;
  }, { what: 'the right arm raised by the motion', timeout: 5000, interval: 50 });
  // A drawn frame or two later, the raised arm is on screen.
  await sleep(300);
  const waving = drawn('own-motion-wave.png', figure);
  assert.ok(waving.left - before.left >= 10, `the right hand left the hip by only ${waving.left - before.left} px`);
  const after = await waitFor(async () => {
    const arm = await rightArm();
    return arm.action === null && arm;
  }, { what: 'the motion to end', timeout: 5000 });
  assert.ok(Math.abs(after.z - 1.2) < 0.05, `back at rest: ${after.z}`);
  assert.doesNotMatch(run.stderr, /^page error/m);
});
