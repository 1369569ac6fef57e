// The page and the host in the real program: commands answered inside the real webview,
// events reaching only the page they are addressed to, and the page's security policy.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { READY_TIMEOUT, characterWindows, geometry, makeHome, settledGeometry, startDesktop, startProgram, waitFor } from './desktop.mjs';
import { connect, debuggingPort, pageTargets } from './page-probe.mjs';
import { openMenuOn, chooseWithKeys } from './menu-keys.mjs';

let desktop, home, run, pages;
const windowsByLabel = {};

before(async () => {
  desktop = await startDesktop();
  home = makeHome();
  home.writeConfig({ fenns: { 'fenn-1': { position: [100, 200] }, 'fenn-2': { position: [700, 200] } } });
  const port = await debuggingPort();
  desktop.env.QTWEBENGINE_REMOTE_DEBUGGING = `127.0.0.1:${port}`;
  run = startProgram(desktop, home);
  await waitFor(() => characterWindows(desktop.env).length === 2, { what: 'two windows', timeout: READY_TIMEOUT });
  for (const id of characterWindows(desktop.env)) windowsByLabel[geometry(desktop.env, id).x < 400 ? 'fenn-1' : 'fenn-2'] = id;
  pages = await Promise.all((await pageTargets(port, 2)).map(connect));
  await Promise.all(pages.map((page) => waitFor(() => page.evaluate(async () => Boolean(window.__lumikinDebug?.model)),
                                                { what: 'the model to load', timeout: 60000 })));
});

after(async () => {
  for (const page of pages ?? []) page.close();
  await run?.stop();
  home?.remove();
  desktop?.stop();
});

test('the page starts without console errors', () => {
  assert.doesNotMatch(run.stderr, /^page error/m);
});

test('get_model and read_file hand the built-in model to the real page', async () => {
  const answer = await pages[0].evaluate(async () => {
    const path = await fenn.getModel();
    const bytes = await fenn.readFile(path);
    return { path, size: bytes.length, magic: String.fromCharCode(...bytes.slice(0, 4)) };
  });
  assert.equal(answer.path, 'bundled://nimbi.vrm');
  assert.equal(answer.magic, 'glTF');
  assert.ok(answer.size > 100000);
});

test('a file that was never handed out cannot be read, even when it exists', async () => {
  const refused = await pages[0].evaluate(async () => fenn.readFile('/etc/hostname')
    .then(() => 'read', (text) => text));
  assert.equal(refused, '허용되지 않은 파일입니다');
});

test('an event addressed to one character reaches only its page', async () => {
  await Promise.all(pages.map((page) => page.evaluate(async () => {
    window.__views = [];
    fenn.onView((payload) => window.__views.push(payload));
  })));
  const target = windowsByLabel['fenn-1'];
  await openMenuOn(desktop.env, target);
  // 보기 → 얼굴만: the eighth enabled item with two characters open.
  chooseWithKeys(desktop.env, ['Down', 'Down', 'Down', 'Down', 'Down', 'Down', 'Down', 'Down', 'Right', 'Down', 'Return']);
  const received = await Promise.all(pages.map((page) => waitFor(() => page.evaluate(async () => window.__views.length), { timeout: 3000 })
    .catch(() => 0)));
  const views = await Promise.all(pages.map((page) => page.evaluate(async () => window.__views)));
  assert.deepEqual(received.map(Boolean).sort(), [false, true], JSON.stringify(views));
  assert.deepEqual(views.flat(), [{ opacity: 1, hoverReveal: true, mode: 'face' }]);
  const face = await settledGeometry(desktop.env, target);
  assert.deepEqual([face.width, face.height], [288, 288]);
  assert.equal(JSON.parse(readFileSync(home.configFile, 'utf8')).fenns['fenn-1'].viewMode, 'face');
});

// A command over XHR with the window header forged or left out, from the page itself, a dedicated
// worker or a SharedWorker; answers the decoded answer or the failure text.
const CALL = `(forged) => new Promise((resolve) => {
  const xhr = new XMLHttpRequest();
  xhr.open('GET', 'lumikin://app/ipc/cursor?%7B%7D');
  if (forged !== null) xhr.setRequestHeader('X-Lumikin-Window', forged);
  xhr.responseType = 'arraybuffer';
  xhr.onload = () => {
    const text = new TextDecoder().decode(xhr.response);
    resolve(text[0] === 'J' ? JSON.parse(text.slice(1)) : text);
  };
  xhr.onerror = () => resolve('network error');
  xhr.send();
})`;
const WORKERS = {
  worker: `const url = URL.createObjectURL(new Blob(['const call = ' + CALL + '; onmessage = async (e) => postMessage(await call(e.data));']));
    const worker = new Worker(url);
    return new Promise((resolve) => { worker.onmessage = (e) => resolve(e.data); worker.postMessage(forged); });`,
  shared: `const url = URL.createObjectURL(new Blob(['const call = ' + CALL + '; onconnect = (c) => { const port = c.ports[0]; port.onmessage = async (e) => port.postMessage(await call(e.data)); };']));
    const shared = new SharedWorker(url);
    return new Promise((resolve) => { shared.port.onmessage = (e) => resolve(e.data); shared.port.postMessage(forged); });`,
};
// A document of no origin the page made, in a sandboxed frame: the page's own token would reach the
// host with its request, so the host must tell it by who sent it.
const FROM_DATA_FRAME = `const frame = document.createElement('iframe');
    frame.sandbox = 'allow-scripts';
    frame.srcdoc = '<script>const call = ' + CALL + '; call(' + JSON.stringify(forged) + ').then((a) => parent.postMessage(a, "*"));<' + '/script>';
    const answer = new Promise((resolve) => {
      addEventListener('message', (e) => e.source === frame.contentWindow && resolve(e.data));
      setTimeout(() => resolve('the frame did not answer'), 20000);
    });
    document.body.appendChild(frame);
    try { return await answer; } finally { frame.remove(); }`;
WORKERS.dataFrame = FROM_DATA_FRAME;
const callFrom = (page, where, forged) => page.evaluate(`async () => {
  const CALL = ${JSON.stringify(CALL)};
  const forged = ${JSON.stringify(forged)};
  ${where === 'page' ? `return (${CALL})(forged);` : WORKERS[where]}
}`);
const FORGED = [null, '0'.repeat(32), 'fenn-2'];

// The page's policy admits no worker script of the test's: lift it for the page's next load.
let policyLifted = false;
async function liftPolicy(page) {
  if (policyLifted) return;
  policyLifted = true;
  await page.send('Page.setBypassCSP', { enabled: true });
  await page.send('Page.reload');
  await waitFor(() => page.evaluate(async () => document.readyState === 'complete' && Boolean(window.fenn))
    .catch(() => false), { what: 'the page again' });
}

test('a page acts only for its own window, whatever window header it sets', async () => {
  const own = await Promise.all(pages.map((page) => page.evaluate(async () => fenn.cursor())));
  assert.notDeepEqual(own[0], own[1], 'the windows stand apart, so their cursor answers differ');
  for (const forged of FORGED) {
    assert.deepEqual(await Promise.all(pages.map((page) => callFrom(page, 'page', forged))), own, `header ${forged}`);
  }
});

test("a dedicated worker acts for its page's window, whatever window header it sets", async () => {
  await liftPolicy(pages[0]);
  const own = await pages[0].evaluate(async () => fenn.cursor());
  for (const forged of FORGED) assert.deepEqual(await callFrom(pages[0], 'worker', forged), own, `header ${forged}`);
});

test('a SharedWorker speaks for no window: with a missing or forged token it is refused', async () => {
  await liftPolicy(pages[0]);
  for (const forged of FORGED) {
    assert.equal(await callFrom(pages[0], 'shared', forged), 'E이 창에서는 명령을 쓸 수 없습니다', `header ${forged}`);
  }
});

test("a document of no origin inside the page is refused, even with the page's own token on its request", async () => {
  await liftPolicy(pages[0]);
  for (const forged of [null, 'fenn-1']) assert.equal(await callFrom(pages[0], 'dataFrame', forged), 'network error', `header ${forged}`);
});

test('the policy blocks an inline script that is not the import map', async () => {
  const outcome = await pages[1].evaluate(async () => {
    const violation = new Promise((resolve) => document.addEventListener('securitypolicyviolation',
      (e) => resolve(e.violatedDirective), { once: true }));
    const script = document.createElement('script');
    script.textContent = 'window.__inlineRan = true;';
    document.head.appendChild(script);
    return { directive: await violation, ran: Boolean(window.__inlineRan) };
  });
  assert.equal(outcome.ran, false);
  assert.match(outcome.directive, /^script-src/);
});

test('the page cannot navigate away from the application', async () => {
  const before = await pages[1].evaluate(async () => location.href);
  // Either the document request is cancelled or a new document commits: wait for whichever comes.
  let outcome = null;
  pages[1].onEvent((m) => {
    if (m.method === 'Network.loadingFailed' && m.params.type === 'Document') outcome ??= `refused: ${m.params.errorText}`;
    if (m.method === 'Page.frameNavigated' && !m.params.frame.parentId) outcome ??= `went to ${m.params.frame.url}`;
  });
  await pages[1].send('Page.enable');
  await pages[1].send('Network.enable');
  await pages[1].evaluate(async () => { location.href = 'https://example.com/'; });
  assert.equal(await waitFor(() => outcome, { what: 'the navigation to end', timeout: 60000 }), 'refused: net::ERR_ABORTED');
  assert.equal(await pages[1].evaluate(async () => location.href), before);
  assert.equal(before, 'lumikin://app/index.html');
});
