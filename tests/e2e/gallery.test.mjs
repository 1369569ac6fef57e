// The gallery in the loopback test build: the submenu lists what the server's catalogue holds,
// choosing an entry shows a notice, downloads the model into the models folder and puts it on
// the character, and "모델 정보…" tells what the shown model says about itself.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync, mkdirSync, readFileSync, readdirSync } from 'node:fs';
import path from 'node:path';
import { READY_TIMEOUT, characterWindows, makeHome, menuWindows, geometry, messageBox, screenshot, settledGeometry, startDesktop,
         startProgram, waitFor, x } from './desktop.mjs';
import { chooseWithKeys, openMenuOn } from './menu-keys.mjs';
import { connect, debuggingPort, pageTargets } from './page-probe.mjs';
import { loopbackBuild, startHttpsServer } from '../net/https-server.mjs';

const OUT = path.resolve('test-output');
mkdirSync(OUT, { recursive: true });

// A copy of the built-in model that calls itself something else.
function renamedModel(glb, meta) {
  const jsonLength = glb.readUInt32LE(12);
  const document = JSON.parse(glb.subarray(20, 20 + jsonLength).toString('utf8'));
  Object.assign(document.extensions.VRMC_vrm.meta, meta);
  let json = Buffer.from(JSON.stringify(document));
  json = Buffer.concat([json, Buffer.alloc((4 - (json.length % 4)) % 4, 0x20)]);
  const rest = glb.subarray(20 + jsonLength);
  const header = Buffer.alloc(20);
  header.write('glTF', 0);
  header.writeUInt32LE(2, 4);
  header.writeUInt32LE(20 + json.length + rest.length, 8);
  header.writeUInt32LE(json.length, 12);
  header.write('JSON', 16);
  return Buffer.concat([header, json, rest]);
}

// A promise that the test resolves when the server may answer.
function gate() {
  let open;
  const opened = new Promise((resolve) => { open = resolve; });
  return { opened, open };
}

const build = loopbackBuild();
const rin = renamedModel(readFileSync(path.join(path.dirname(build.program), 'nimbi.vrm')),
                         { name: 'Rin', authors: ['Gallery Maker'], otherLicenseUrl: 'https://example.com/rin-licence' });
const catalogue = gate(), download = gate();
const served = [];
let desktop, home, run, server, page, id;

before(async () => {
  const base = new URL(build.base).pathname;
  server = await startHttpsServer({
    certificates: build.certificates,
    port: build.port,
    handler: async (request, response) => {
      served.push(request.url);
      if (request.url === `${base}models.json`) {
        await catalogue.opened;
        response.writeHead(200, { 'content-type': 'application/json' });
        response.end(JSON.stringify([{ id: 'rin', name: '린', size: rin.length }, ['sol', '솔', 12345678], ['broken', '깨진 모델']]));
      } else if (request.url === `${base}models/broken.vrm`) {
        // Starts like a model and is none: 27 bytes, with no size in the catalogue to compare.
        response.writeHead(200, { 'content-length': 27 });
        response.end(Buffer.concat([Buffer.from('glTF'), Buffer.alloc(23, 0x7f)]));
      } else if (request.url === `${base}models/rin.vrm`) {
        await download.opened;
        response.writeHead(200, { 'content-length': rin.length });
        response.end(rin);
      }
    },
  });
  desktop = await startDesktop();
  home = makeHome();
  const port = await debuggingPort();
  desktop.env.QTWEBENGINE_REMOTE_DEBUGGING = `127.0.0.1:${port}`;
  run = startProgram(desktop, home, [], { program: build.program });
  [id] = await waitFor(() => characterWindows(desktop.env).length === 1 && characterWindows(desktop.env),
                       { what: 'the window', timeout: READY_TIMEOUT });
  [page] = await Promise.all((await pageTargets(port, 1)).map(connect));
  await waitFor(() => page.evaluate(async () => Boolean(window.__lumikinDebug?.model)), { what: 'the model', timeout: 60000 });
  await settledGeometry(desktop.env, id);
});

after(async () => {
  page?.close();
  await run?.stop();
  await server?.close();
  home?.remove();
  desktop?.stop();
});

// The menu, once the character takes the pointer (on a busy machine that can take a while).
async function openMenu() {
  const g = geometry(desktop.env, id);
  x(desktop.env, 'xdotool', ['mousemove', String(g.x + Math.round(g.width / 2)), String(g.y + Math.round(g.height * 0.65))]);
  await waitFor(async () => (await page.evaluate(async () => window.__lumikinDebug.state.ignoring)) === false,
                { what: 'the character to take the pointer' });
  await openMenuOn(desktop.env, id);
}

// Opens 캐릭터 모음 (add, then the gallery: "이 캐릭터 닫기" is disabled with one character)
// and answers the submenu's geometry.
async function openGallery() {
  await openMenu();
  const [root] = menuWindows(desktop.env);
  chooseWithKeys(desktop.env, ['Down', 'Down', 'Right']);
  const submenu = await waitFor(() => menuWindows(desktop.env).find((w) => w !== root), { what: 'the submenu' });
  return geometry(desktop.env, submenu);
}
async function closeMenus() {
  chooseWithKeys(desktop.env, ['Escape', 'Escape']);
  await waitFor(() => menuWindows(desktop.env).length === 0, { what: 'the menu to close', timeout: 5000 });
}
const messageLine = () => page.evaluate(async () => document.getElementById('msg').textContent);
const modelName = () => page.evaluate(async () => window.__lumikinDebug.model?.vrm.meta?.name);

test('the submenu waits for the catalogue, then lists its entries', async () => {
  await waitFor(() => served.some((url) => url.endsWith('/models.json')), { what: 'the catalogue request' });
  const waiting = await openGallery();
  screenshot(desktop.env, path.join(OUT, 'gallery-waiting.png'));
  await closeMenus();

  catalogue.open();
  // Two entries where there was one placeholder row, once the answer has reached the program.
  await waitFor(async () => {
    const listed = await openGallery();
    if (listed.height > waiting.height * 1.5) return true;
    await closeMenus();
    return false;
  }, { what: 'the listed entries', interval: 500 });
  screenshot(desktop.env, path.join(OUT, 'gallery-listed.png'));
  await closeMenus();
});

test('choosing an entry downloads it with a notice and shows it on the character', async () => {
  await openGallery();
  chooseWithKeys(desktop.env, ['Return']);
  await waitFor(async () => (await messageLine()) === "'린' 받는 중…", { what: 'the notice' });
  const file = path.join(home.home, 'data', 'com.lumikin.app', 'models', 'rin.vrm');
  assert.equal(existsSync(file), false);

  download.open();
  await waitFor(async () => (await modelName()) === 'Rin', { what: 'the downloaded model', timeout: 60000 });
  assert.equal(await messageLine(), '');
  assert.deepEqual(readFileSync(file), rin);
  assert.equal(JSON.parse(readFileSync(home.configFile, 'utf8')).fenns['fenn-1'].modelPath, file);
  await openGallery();
  screenshot(desktop.env, path.join(OUT, 'gallery-current.png'));
  await closeMenus();
});

test('"모델 정보…" shows the shown model\'s name and licence', async () => {
  await openMenu();
  chooseWithKeys(desktop.env, ['Down', 'Down', 'Down', 'Down', 'Return']); // add, 캐릭터 모음, 내 VRM 파일 고르기…, 모델 정보…
  const box = await messageBox(desktop.env, '모델 정보');
  screenshot(desktop.env, path.join(OUT, 'model-info.png'));
  assert.match(box.text, /파일: rin\.vrm/);
  assert.match(box.text, /이름: Rin/);
  assert.match(box.text, /만든 사람: Gallery Maker/);
  assert.match(box.text, /라이선스: https:\/\/vrm\.dev\/licenses\/1\.0\//);
  assert.match(box.text, /그 밖의 라이선스: https:\/\/example\.com\/rin-licence/);
  await box.close();
});

test('a model the server does not have ends in the warning box', async () => {
  await openGallery();
  // Up, round to 깨진 모델 and on to 솔 (린 is shown, so its entry is disabled and skipped), which the
  // server answers with 404.
  chooseWithKeys(desktop.env, ['Up', 'Up', 'Return']);
  const box = await messageBox(desktop.env, '캐릭터 모음');
  assert.match(box.text, /캐릭터를 받지 못했습니다\.\s+인터넷 연결을 확인한 뒤 다시 시도해 주세요\./);
  await box.close();
  await run.said(/캐릭터를 받을 수 없습니다 \(sol\): .*404/);
  assert.equal(await modelName(), 'Rin');
});

test('a file that starts with "glTF" and is no model ends in the warning box and replaces nothing', async () => {
  const models = path.join(home.home, 'data', 'com.lumikin.app', 'models');
  const config = readFileSync(home.configFile, 'utf8');
  await openGallery();
  chooseWithKeys(desktop.env, ['Up', 'Return']); // round to the last entry, 깨진 모델
  const box = await messageBox(desktop.env, '캐릭터 모음');
  assert.match(box.text, /캐릭터를 받지 못했습니다\./);
  await box.close();
  await run.said(/캐릭터를 받을 수 없습니다 \(broken\): VRM 파일이 아닙니다/);
  assert.equal(readFileSync(home.configFile, 'utf8'), config);
  assert.equal(JSON.parse(config).fenns['fenn-1'].modelPath, path.join(models, 'rin.vrm'));
  assert.deepEqual(readdirSync(models), ['rin.vrm']);
  assert.equal(await modelName(), 'Rin');
});
