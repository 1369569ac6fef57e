// Updates of the real program against an update server on loopback: the loopback test build
// packed by cpack as two versions, A and B, installed for one user the way a user installs it,
// with packages signed by minisign with the test key the loopback build trusts.
import { execFileSync } from 'node:child_process';
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { lstatSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, readlinkSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { READY_TIMEOUT, characterWindows, geometry, makeHome, settledGeometry, startDesktop, startProgram, waitFor, x } from './desktop.mjs';
import { chooseWithKeys, openMenuOn } from './menu-keys.mjs';
import { loopbackBuild, startHttpsServer } from '../net/https-server.mjs';
import { privateDirs } from '../private-home.mjs';

const ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const A = '1.0.0';
const B = '1.1.0';
const TITLE = 'Lumikin 업데이트';

let desktop, build, packages, work, server;
let files = {}; // what the update server serves, by path

function packVersion(version) {
  const folder = path.dirname(build.program);
  execFileSync('cmake', ['-S', ROOT, '-B', folder, `-DLUMIKIN_VERSION_OVERRIDE=${version}`], { stdio: 'ignore' });
  // The packages carry the release documents beside the program.
  execFileSync('cmake', ['--build', folder, '--target', 'lumikin', 'lumikin_release_docs'], { stdio: 'ignore' });
  execFileSync('cpack', ['-G', 'TGZ', '-B', packages], { cwd: folder, stdio: 'ignore' });
  return path.join(packages, `lumikin-${version}-linux-x86_64.tar.gz`);
}

before(async () => {
  build = loopbackBuild();
  work = mkdtempSync(path.join(tmpdir(), 'lumikin-updates-'));
  packages = path.join(work, 'packages');
  // Only the one file that holds the version is compiled again for each.
  packVersion(A);
  packVersion(B);
  desktop = await startDesktop();
  server = await startHttpsServer({
    certificates: build.certificates, port: build.port,
    handler: (request, response) => {
      const body = files[new URL(request.url, 'https://localhost').pathname];
      if (body === undefined) return;
      if (body === 503) { response.writeHead(503); response.end(); return; }
      response.writeHead(200, { 'content-length': body.length });
      response.end(body);
    },
  });
});

after(async () => {
  await server?.close();
  desktop?.stop();
  rmSync(work, { recursive: true, force: true });
  const folder = path.dirname(build.program);
  execFileSync('cmake', ['-S', ROOT, '-B', folder, '-DLUMIKIN_VERSION_OVERRIDE='], { stdio: 'ignore' });
  execFileSync('cmake', ['--build', folder, '--target', 'lumikin'], { stdio: 'ignore' });
});

// latest.json for B, written by the release script; `spoil` changes the package after signing.
// `release` publishes another version's package, and `offered` a made-up version in latest.json
// for the genuine package, as a hostile manifest would.
function publishB({ spoil, release = B, offered = release } = {}) {
  const folder = mkdtempSync(path.join(work, 'release-'));
  const file = path.join(folder, `lumikin-${release}-linux-x86_64.tar.gz`);
  writeFileSync(file, readFileSync(path.join(packages, `lumikin-${release}-linux-x86_64.tar.gz`)));
  writeFileSync(path.join(folder, 'notes.md'), '\n\n- 새 기능\n\n');
  const url = `${build.base}lumikin-${release}-linux-x86_64.tar.gz`;
  execFileSync('node', [path.join(ROOT, 'tools/release/sign-release.mjs'), '--key', path.join(path.dirname(build.program), 'test-key/test.key'),
                        '--version', release, '--notes', path.join(folder, 'notes.md'), '--out', folder, `${file}=${url}`], { stdio: 'ignore' });
  const body = readFileSync(file);
  spoil?.(body);
  const manifest = JSON.parse(readFileSync(path.join(folder, 'latest.json'), 'utf8'));
  manifest.version = offered;
  files = { [new URL(build.endpoint).pathname]: Buffer.from(JSON.stringify(manifest)),
            [new URL(url).pathname]: body };
}

// A's archive installed for the user of `home` with the release's install script.
function installA(home) {
  const env = { ...process.env, ...privateDirs(home.home) };
  execFileSync('bash', [path.join(ROOT, 'tools/release/install-user.sh'), path.join(packages, `lumikin-${A}-linux-x86_64.tar.gz`)],
               { env, stdio: 'ignore' });
  return { env, link: path.join(home.home, '.local/bin/lumikin'), versions: path.join(home.home, '.local/lib/lumikin') };
}

// Every file and link under `folder` with its size or target.
function tree(folder) {
  const out = {};
  const walk = (dir) => {
    for (const name of readdirSync(dir)) {
      const full = path.join(dir, name);
      const stat = lstatSync(full);
      if (stat.isSymbolicLink()) out[path.relative(folder, full)] = `-> ${readlinkSync(full)}`;
      else if (stat.isDirectory()) walk(full);
      else out[path.relative(folder, full)] = stat.size;
    }
  };
  walk(folder);
  return out;
}

const boxes = () => x(desktop.env, 'xdotool', ['search', '--onlyvisible', '--name', `^${TITLE}$`]).split('\n').filter(Boolean);

// The text of the box the user sees, copied the way a user copies it: a click into the text,
// Ctrl+A, Ctrl+C.
function boxText(id) {
  const g = geometry(desktop.env, id);
  x(desktop.env, 'xdotool', ['windowactivate', '--sync', id]);
  x(desktop.env, 'xdotool', ['mousemove', String(g.x + Math.round(g.width * 0.6)), String(g.y + 24), 'click', '1']);
  x(desktop.env, 'xdotool', ['key', '--clearmodifiers', 'ctrl+a', 'ctrl+c']);
  return x(desktop.env, 'xclip', ['-o', '-selection', 'clipboard']);
}

async function nextBox(seen = []) {
  const id = await waitFor(() => boxes().find((b) => !seen.includes(b)), { what: `a "${TITLE}" box`, timeout: 60000 });
  return { id, text: await waitFor(() => boxText(id), { what: 'the box text' }) };
}

function press(id, key) {
  x(desktop.env, 'xdotool', ['windowactivate', '--sync', id]);
  x(desktop.env, 'xdotool', ['key', key]);
}

const version = (program, env) => execFileSync(program, ['--version'], { env, encoding: 'utf8' }).trim();

async function withInstalledA(body) {
  const home = makeHome();
  const installed = installA(home);
  const run = startProgram(desktop, home, [], { program: installed.link });
  try {
    const [id] = await waitFor(() => characterWindows(desktop.env).length === 1 && characterWindows(desktop.env),
                               { what: 'the character window', timeout: READY_TIMEOUT });
    await body({ home, run, id, ...installed });
  } finally {
    await run.stop();
    home.remove();
  }
}

async function chooseUpdateCheck(id) {
  await settledGeometry(desktop.env, id);
  await openMenuOn(desktop.env, id);
  // From the bottom: "종료", then "업데이트 확인…" (the version line above it cannot be chosen).
  chooseWithKeys(desktop.env, ['Up', 'Up', 'Return']);
}

test('no newer version: the silent check shows nothing, the menu\'s check names the running version', async () => {
  files = { [new URL(build.endpoint).pathname]: Buffer.from(JSON.stringify({ version: A, notes: '', pub_date: '', platforms: {} })) };
  await withInstalledA(async ({ run, id, link, env }) => {
    assert.equal(version(link, env), `Lumikin ${A}`);
    await chooseUpdateCheck(id);
    const box = await nextBox();
    assert.match(box.text, new RegExp(`지금 최신 버전\\(${A.replaceAll('.', '\\.')}\\)을 쓰고 있습니다\\.`));
    press(box.id, 'Return');
    assert.doesNotMatch(run.stderr, /업데이트/);
  });
});

test('a check that fails: silently only the diagnostic line, from the menu the connection box', async () => {
  files = { [new URL(build.endpoint).pathname]: 503 };
  const checkFailed = /^업데이트 확인 실패: .+$/m;
  await withInstalledA(async ({ run, id }) => {
    await run.said(checkFailed, { timeout: 60000 });
    assert.deepEqual(boxes(), []);
    await chooseUpdateCheck(id);
    const box = await nextBox();
    assert.match(box.text, /업데이트 서버에 연결할 수 없습니다\.\n인터넷 연결을 확인한 뒤 다시 시도해 주세요\./);
    press(box.id, 'Return');
    await run.said(checkFailed, { count: 2 });
    assert.equal(run.stderr.match(new RegExp(checkFailed, 'gm')).length, 2, run.stderr);
  });
});

test('a tampered package, and the genuine older package offered as a newer version, are refused: the running version stays and nothing on disk changes', async () => {
  publishB({ spoil: (body) => { body[Math.floor(body.length / 2)] ^= 1; } });
  await withInstalledA(async ({ home, run, id, link, env }) => {
    const question = await nextBox();
    assert.match(question.text, new RegExp(`새 버전 ${B} 이\\(가\\) 나왔습니다\\. \\(지금 ${A}\\)\n\n- 새 기능\n\n지금 업데이트할까요\\?`));
    const before = tree(home.home + '/.local');
    press(question.id, 'Return');
    const failed = await nextBox([question.id]);
    assert.match(failed.text, /업데이트를 내려받지 못했습니다\. 나중에 다시 시도해 주세요\./);
    await run.said(/^업데이트 설치 실패: .+$/m);
    assert.equal(run.exited, null);
    assert.deepEqual(tree(home.home + '/.local'), before);
    assert.equal(version(link, env), `Lumikin ${A}`);
    press(failed.id, 'Return');

    // A's own signed package under a made-up higher version, asked for from the menu.
    publishB({ release: A, offered: '9.9.9' });
    await chooseUpdateCheck(id);
    const offer = await nextBox([question.id, failed.id]);
    assert.match(offer.text, new RegExp(`새 버전 9\\.9\\.9 이\\(가\\) 나왔습니다\\. \\(지금 ${A}\\)`));
    press(offer.id, 'Return');
    const refused = await nextBox([question.id, failed.id, offer.id]);
    assert.match(refused.text, /업데이트를 내려받지 못했습니다\. 나중에 다시 시도해 주세요\./);
    const reason = new RegExp(`^업데이트 설치 실패: 서명된 버전\\(${A.replaceAll('.', '\\.')}\\)이 알려 온 버전\\(9\\.9\\.9\\)과 다릅니다$`, 'm');
    await run.said(reason);
    assert.equal(run.exited, null);
    assert.deepEqual(tree(home.home + '/.local'), before);
    assert.equal(version(link, env), `Lumikin ${A}`);
    press(refused.id, 'Return');
  });
});

test(`a real update from ${A} to ${B}: B runs, A's folder is gone, config.json is unchanged`, async () => {
  publishB();
  const home = makeHome();
  const config = '{"fenns": {"fenn-1": {"wander": false, "opacity": 0.8}}}\n';
  mkdirSync(path.dirname(home.configFile), { recursive: true });
  writeFileSync(home.configFile, config);
  const { env, link, versions } = installA(home);
  const run = startProgram(desktop, home, [], { program: link });
  let successor;
  try {
    const question = await nextBox();
    assert.match(question.text, new RegExp(`새 버전 ${B} 이\\(가\\) 나왔습니다\\. \\(지금 ${A}\\)`));
    press(question.id, 'Return');
    assert.deepEqual(await run.exit, { code: 0, signal: null });
    // The new program is no child of the test: find it through its window.
    successor = await waitFor(() => {
      const [window] = characterWindows(desktop.env);
      const pid = window && Number(x(desktop.env, 'xdotool', ['getwindowpid', window]).trim());
      return pid && pid !== run.child.pid && pid;
    }, { what: 'the new version\'s window', timeout: READY_TIMEOUT });
    assert.equal(readlinkSync(`/proc/${successor}/exe`), path.join(versions, B, 'bin/lumikin'));
    assert.equal(version(link, env), `Lumikin ${B}`);
    await waitFor(() => !readdirSync(versions).includes(A), { what: `${A}'s folder to go` });
    assert.deepEqual(readdirSync(versions), [B]);
    assert.equal(readFileSync(home.configFile, 'utf8'), config);
  } finally {
    await run.stop();
    if (successor) {
      process.kill(successor, 'SIGTERM');
      await waitFor(() => characterWindows(desktop.env).length === 0, { what: 'the new version to end' });
    }
    home.remove();
  }
});
