// Start-up, model loading, framing, view and brightness, against a fake host.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { bytes, json } from './fake-host.mjs';
import { armVrma, blockVrm, glb, plainGltf, PNG_PIXEL } from './fixtures.mjs';
import { drawnArea, event, footRatios, launchBrowser, message, opaqueArea, until, withPage } from './harness.mjs';

let browser;
before(async () => {
  browser = await launchBrowser();
});
after(() => browser.close());

const loaded = ({ host }, count = 1) => until(() => footRatios(host).length >= count, { what: 'a foot ratio' });
const modelHeight = (page) => page.evaluate(() => window.__lumikinDebug.model?.height);

describe('start-up', () => {
  test('registers the actions first, waits for the answer, then asks for the model', async () => {
    let answered = false;
    let askedEarly = null;
    const setup = (host) => {
      host.handle('register_actions', async () => {
        await new Promise((r) => setTimeout(r, 300));
        answered = true;
        return json({ opacity: 1, hoverReveal: true, mode: 'full', idleActions: false });
      });
      const getModel = () => json('bundled://nimbi.vrm');
      host.handle('get_model', () => {
        askedEarly ??= !answered;
        return getModel();
      });
    };
    await withPage(browser, { setup }, async (session) => {
      await loaded(session);
      const { calls } = session.host;
      assert.equal(calls[0].name, 'register_actions');
      const list = calls[0].args.list;
      assert.equal(list.length, 57);
      assert.deepEqual(list[0], { key: 'all', label: '모든 동작 차례로 보기 (56개)', group: '전체 보기' });
      assert.equal(askedEarly, false);
    });
  });

  test('asks to be seen once the first frame with the character is drawn, not while the model loads', async () => {
    let release;
    const loadable = new Promise((resolve) => {
      release = resolve;
    });
    const setup = (host) => host.handle('read_file', async ({ path }) => {
      await loadable;
      return bytes(host.files.get(path));
    });
    await withPage(browser, { setup }, async ({ host, page }) => {
      await until(() => host.callsOf('read_file').length === 1, { what: 'the model read' });
      await until(() => page.evaluate(() => window.__lumikinDebug.frames?.steps > 5), { what: 'frames without a model' });
      assert.equal(await message(page), '불러오는 중…');
      assert.equal(host.callsOf('ready_to_show').length, 0);
      const drawnWhenAsked = [];
      host.handle('ready_to_show', async () => {
        drawnWhenAsked.push(await page.evaluate(() => window.__lumikinDebug.frames.shownAt));
        return json(null);
      });
      release();
      await until(() => drawnWhenAsked.length === 1, { what: 'ready_to_show' });
      assert.notEqual(drawnWhenAsked[0], null, 'asked before the character was drawn');
      await page.waitForTimeout(500);
      assert.equal(host.callsOf('ready_to_show').length, 1);
    });
  });

  for (const [what, path, text] of [
    ['a failed load', '/none.vrm', /^불러오기 실패: /],
    ['no model', null, /^VRM 모델이 없습니다/],
  ]) {
    test(`asks to be seen once with ${what} on its message line`, async () => {
      const setup = (host) => host.handle('get_model', () => json(path));
      await withPage(browser, { setup }, async ({ host, page }) => {
        await until(() => host.callsOf('ready_to_show').length === 1, { what: 'ready_to_show' });
        assert.match(await message(page), text);
        assert.equal((await page.evaluate(() => window.__lumikinDebug.frames)).shownAt, null);
        await page.waitForTimeout(300);
        assert.equal(host.callsOf('ready_to_show').length, 1);
      });
    });
  }

  test('the drawing buffer has the size of the window before the host answers', async () => {
    let answer;
    const answered = new Promise((resolve) => {
      answer = resolve;
    });
    const setup = (host) => host.handle('register_actions', async () => {
      await answered;
      return json({ opacity: 1, hoverReveal: true, mode: 'full', idleActions: false });
    });
    await withPage(browser, { setup }, async ({ host, page }) => {
      await until(() => host.callsOf('register_actions').length === 1, { what: 'register_actions' });
      const sizes = await page.evaluate(() => {
        const gl = window.__lumikinDebug.renderer.getContext();
        const ratio = window.devicePixelRatio;
        return [[gl.drawingBufferWidth, gl.drawingBufferHeight], [window.innerWidth * ratio, window.innerHeight * ratio].map(Math.floor)];
      });
      answer();
      assert.deepEqual(sizes[0], sizes[1]);
    });
  });

  test('a refused register_actions leaves the window empty and asks for no model', async () => {
    const setup = (host) => host.handle('register_actions', () => ({ tag: 'E', body: Buffer.from('잘못된 목록') }));
    await withPage(browser, { setup }, async ({ host, page }) => {
      await until(() => host.callsOf('register_actions').length === 1, { what: 'register_actions' });
      await page.waitForTimeout(300);
      assert.equal(host.callsOf('get_model').length, 0);
      assert.equal(await opaqueArea(page), null);
    });
  });
});

describe('framing', () => {
  test('full view shows the whole body with the feet low in the window', async () => {
    await withPage(browser, {}, async (session) => {
      await loaded(session);
      const [ratio] = footRatios(session.host);
      assert.ok(ratio > 0 && ratio < 0.5, `foot ratio ${ratio}`);
      const area = await drawnArea(session.page);
      assert.ok(area.top > 0, 'the head is not cut off');
      // The feet sit at the reported height above the bottom edge.
      assert.ok(Math.abs(area.height - area.bottom - ratio * area.height) < 6, JSON.stringify({ ratio, ...area }));
    });
  });

  test('face view frames the head and clips everything below the chin', async () => {
    await withPage(browser, {}, async (session) => {
      await loaded(session);
      const full = await drawnArea(session.page);
      // A resize may report the full view once more; the face view's report is the one after the event.
      const reported = footRatios(session.host).length;
      await event(session.page, 'view', { mode: 'face' });
      await loaded(session, reported + 1);
      const ratio = footRatios(session.host).at(-1);
      assert.ok(ratio >= 0 && ratio < 0.5, `chin ratio ${ratio}`);
      // The cut runs through the neck's centre; the front of the body at that height is nearer the
      // camera and shows a little lower. Without the clip the body would run to the bottom edge.
      // The face camera eases onto the face, which takes more frames on a slow machine.
      const clipped = (area) => area && area.bottom < area.height * (1 - ratio) + area.height * 0.03;
      const face = await until(async () => {
        const area = await opaqueArea(session.page);
        return clipped(area) && area;
      }, { what: 'the body clipped below the chin' });
      assert.ok(face.top > 0, 'the top of the head is inside the window');
      assert.ok(face.bottom - face.top > 2 * (full.bottom - full.top) * 0.3, 'the head fills the window');
    });
  });
  test('each resize frames the character again and reports a new foot ratio', async () => {
    await withPage(browser, {}, async (session) => {
      await loaded(session);
      for (const [i, size] of [{ width: 400, height: 300 }, { width: 200, height: 500 }].entries()) {
        await session.page.setViewportSize(size);
        await loaded(session, i + 2);
        const ratio = footRatios(session.host).at(-1);
        await session.page.waitForTimeout(100);
        const area = await drawnArea(session.page);
        assert.ok(area.top > 0 && area.left > 0 && area.right < size.width - 1, JSON.stringify(area));
        assert.ok(Math.abs(size.height - area.bottom - ratio * size.height) < 6, `feet at ${area.bottom}, ratio ${ratio}`);
      }
    });
  });
});

describe('loading', () => {
  test('a second load overtakes a slower first one, which fails silently', async () => {
    const small = blockVrm({ scale: 0.5 });
    const setup = (host) =>
      host.handle('read_file', async ({ path }) => {
        if (path === '/slow.vrm') {
          await new Promise((r) => setTimeout(r, 1000));
          return { tag: 'B', body: Buffer.from(plainGltf()) };
        }
        return { tag: 'B', body: Buffer.from(path === '/small.vrm' ? small : host.files.get(path)) };
      });
    await withPage(browser, { setup }, async (session) => {
      await loaded(session);
      const builtinHeight = await modelHeight(session.page);
      await event(session.page, 'load-model', '/slow.vrm');
      await event(session.page, 'load-model', '/small.vrm');
      await loaded(session, 2);
      await session.page.waitForTimeout(1300);
      const height = await modelHeight(session.page);
      assert.ok(Math.abs(height - builtinHeight) > 0.1, 'the second model is shown');
      assert.equal(await message(session.page), '');
    });
  });

  // At the default window size each failure's line shows whole: the line never wraps, so a
  // wider one would run off both sides of the window.
  const DEFAULT_VIEWPORT = { width: 288, height: 384 };
  const cutOff = blockVrm();
  const NOT_VRM = '불러오기 실패: VRM 파일이 아닙니다';
  const DAMAGED = '불러오기 실패: 파일이 손상되었거나 잘렸습니다';
  const failures = [
    { name: 'a PNG picture', file: PNG_PIXEL, text: NOT_VRM },
    { name: 'an empty file', file: new Uint8Array(0), text: NOT_VRM },
    { name: 'a cut-off file', file: cutOff.slice(0, cutOff.length >> 1), text: DAMAGED },
    { name: 'a JSON chunk that does not parse', file: glb('{"asset": {"version": "2.0"', Buffer.alloc(0)), text: DAMAGED },
    { name: 'a glTF without VRM data', file: plainGltf(), text: NOT_VRM },
    { name: 'a texture that cannot be decoded', file: blockVrm({ texture: Buffer.from('no picture at all') }), text: '불러오기 실패: 텍스처를 읽을 수 없습니다' },
    { name: 'a file the host refuses', file: null, text: '불러오기 실패: 허용되지 않은 파일입니다' },
  ];
  for (const { name, file, text } of failures) {
    test(`${name} shows its reason whole and keeps the previous character`, async () => {
      const files = file ? { '/model.vrm': file } : {};
      await withPage(browser, { files, viewport: DEFAULT_VIEWPORT }, async (session) => {
        await loaded(session);
        await session.page.evaluate(() => (window.__shownBefore = window.__lumikinDebug.model));
        await event(session.page, 'load-model', '/model.vrm');
        await until(async () => (await message(session.page)).startsWith('불러오기 실패'), { what: 'the failure' });
        assert.equal(await message(session.page), text);
        const line = await session.page.evaluate(() => {
          const box = document.getElementById('msg').getBoundingClientRect();
          return { left: box.left, right: box.right, width: window.innerWidth };
        });
        assert.ok(line.left >= 0 && line.right <= line.width, `the line spans ${line.left}..${line.right} of ${line.width}`);
        assert.ok(await session.page.evaluate(() => window.__shownBefore === window.__lumikinDebug.model));
        assert.ok(await opaqueArea(session.page), 'the character is still drawn');
      });
    });
  }

  test('a model whose texture decodes loads with it', async () => {
    const files = { '/textured.vrm': blockVrm({ texture: PNG_PIXEL }) };
    const setup = (host) => host.handle('get_model', () => json('/textured.vrm'));
    await withPage(browser, { files, setup }, async (session) => {
      await loaded(session);
      assert.equal(await message(session.page), '');
      const image = await session.page.evaluate(() => {
        let found = null;
        window.__lumikinDebug.model.vrm.scene.traverse((o) => (found ??= o.material?.map?.image ?? null));
        return found && { width: found.width, height: found.height };
      });
      assert.deepEqual(image, { width: 1, height: 1 });
    });
  });

  test('an "idle" motion beside the model is played in a loop', async () => {
    const files = { '/m/a.vrm': blockVrm(), '/m/idle.vrma': armVrma(0.7) };
    const setup = (host) => {
      host.handle('get_model', () => json('/m/a.vrm'));
      host.handle('list_motions', ({ path }) => json(path === '/m/a.vrm' ? { idle: '/m/idle.vrma', wave: '/m/x.vrma' } : {}));
    };
    await withPage(browser, { files, setup }, async (session) => {
      await loaded(session);
      await session.page.waitForTimeout(300);
      const arm = await session.page.evaluate(() => {
        const { vrm, mixer } = window.__lumikinDebug.model;
        return { playing: mixer?._actions.some((a) => a.isRunning()), z: vrm.humanoid.getNormalizedBoneNode('leftUpperArm').rotation.z };
      });
      assert.equal(arm.playing, true);
      assert.ok(Math.abs(arm.z - 0.7) < 0.02, `left upper arm z ${arm.z}`);
    });
  });
});

describe('view and brightness', () => {
  test('brightness scales both lights; a non-number counts as 1', async () => {
    const setup = (host) => host.handle('get_brightness', () => json(0.5));
    await withPage(browser, { setup }, async (session) => {
      await loaded(session);
      const lights = () => session.page.evaluate(() => window.__lumikinDebug.lights);
      const close = (actual, expected) =>
        assert.ok(Math.abs(actual.ambient - expected[0]) < 1e-9 && Math.abs(actual.key - expected[1]) < 1e-9, JSON.stringify(actual));
      close(await lights(), [0.4, 0.95]);
      await event(session.page, 'brightness', 1.5);
      close(await lights(), [1.2, 2.85]);
      await event(session.page, 'brightness', null);
      close(await lights(), [0.8, 1.9]);
    });
  });

  test('opacity reaches the canvas, and hover reveal shows it whole while the window takes the mouse', async () => {
    await withPage(browser, {}, async (session) => {
      await loaded(session);
      const opacity = () => session.page.evaluate(() => document.querySelector('canvas').style.opacity);
      await event(session.page, 'view', { opacity: 0.3, hoverReveal: true, mode: 'full' });
      assert.equal(await opacity(), '0.3');
      Object.assign(session.cursor, (await drawnArea(session.page)).inner);
      await until(async () => (await opacity()) === '1', { what: 'the reveal' });
      await event(session.page, 'view', { opacity: 0.3, hoverReveal: false, mode: 'full' });
      assert.equal(await opacity(), '0.3');
    });
  });
});
