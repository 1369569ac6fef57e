// Gestures and click-through, against a fake host.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { json } from './fake-host.mjs';
import { cursorPushes, debugState, drawnArea, event, footRatios, launchBrowser, message, settle, until, withPage } from './harness.mjs';

let browser;
before(async () => {
  browser = await launchBrowser();
});
after(() => browser.close());

// A page with the character drawn, and a point well inside it.
const withCharacter = (options, body) =>
  withPage(browser, options, async (session) => {
    await until(() => footRatios(session.host).length > 0, { what: 'the model' });
    await session.page.waitForTimeout(100);
    const area = await drawnArea(session.page);
    await body({ ...session, at: area.inner, area });
  });

const gestureCalls = (host) =>
  host.calls.map((c) => c.name).filter((n) => ['drag_start', 'drag_move', 'drag_end', 'open_menu'].includes(n));

describe('mouse', () => {
  const presses = [
    { moved: 4, hop: true, calls: [] },
    { moved: 5, hop: false, calls: ['drag_start', 'drag_move', 'drag_end'] },
  ];
  for (const { moved, hop, calls } of presses) {
    test(`a press released after moving ${moved} px ${hop ? 'is a hop' : 'is a drag'}`, async () => {
      await withCharacter({}, async ({ host, page, at }) => {
        await page.mouse.move(at.x, at.y);
        await page.mouse.down();
        await page.mouse.move(at.x + moved, at.y);
        await page.mouse.up();
        await settle(page);
        assert.deepEqual(gestureCalls(host), calls);
        assert.equal((await debugState(page)).lastAction, hop ? 'hop' : null);
      });
    });
  }

  // How a drag can end without a left-button release the page sees. `end` answers the
  // click-through state read in the same turn, before a cursor push can decide again.
  const dispatch = (page, kind, type, init = {}) =>
    page.evaluate(([k, ty, i]) => {
      window.dispatchEvent(new window[k](ty, i));
      return window.__lumikinDebug.state.ignoring;
    }, [kind, type, init]);
  const corner = { clientX: 3, clientY: 3, screenX: 3, screenY: 3, buttons: 0 };
  const dragEnds = [
    { name: 'a right click ends the drag before it opens the menu', tail: ['drag_end', 'open_menu'], ignoring: null,
      end: async (page) => {
        // The host takes commands several at once: drag_end held up on its way still comes first.
        await page.route('**/ipc/drag_end?*', (route) => setTimeout(() => route.continue(), 200));
        await page.mouse.down({ button: 'right' });
        return null;
      } },
    { name: 'a mouse move without the left button (a missed release) ends the drag', tail: ['drag_end'], ignoring: true,
      end: (page) => dispatch(page, 'MouseEvent', 'mousemove', corner) },
    { name: 'focus loss ends the drag and makes the window click-through', tail: ['drag_end'], ignoring: true,
      end: (page) => dispatch(page, 'Event', 'blur') },
  ];
  for (const { name, end, tail, ignoring } of dragEnds) {
    test(name, async () => {
      await withCharacter({}, async ({ host, page, at }) => {
        await page.mouse.move(at.x, at.y);
        await page.mouse.down();
        await page.mouse.move(at.x + 20, at.y + 5, { steps: 3 });
        const ignoringAfter = await end(page);
        await until(() => gestureCalls(host).at(-1) === tail.at(-1), { what: tail.at(-1) });
        const calls = gestureCalls(host);
        assert.deepEqual(calls.slice(0, 2), ['drag_start', 'drag_move']);
        assert.deepEqual(calls.slice(-tail.length), tail);
        assert.equal(calls.filter((n) => n === 'drag_end').length, 1);
        assert.equal((await debugState(page)).press, null);
        assert.equal(ignoringAfter, ignoring);
      });
    });
  }
});

describe('touch', () => {
  const touch = (cdp, type, points) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });
  const cases = [
    { name: 'a two-finger touch does nothing', fingers: 2, menu: 0 },
    { name: 'a finger held still for 600 ms opens the menu, and lifting it is no hop', fingers: 1, menu: 1 },
  ];
  for (const { name, fingers, menu } of cases) {
    test(name, async () => {
      await withCharacter({ touch: true }, async ({ host, page, at }) => {
        const cdp = await page.context().newCDPSession(page);
        const points = [at, { x: at.x + 30, y: at.y }].slice(0, fingers);
        await touch(cdp, 'touchStart', points);
        await page.waitForTimeout(750);
        await touch(cdp, 'touchEnd', []);
        await settle(page);
        assert.equal(host.callsOf('open_menu').length, menu);
        assert.deepEqual(gestureCalls(host).filter((n) => n !== 'open_menu'), []);
        assert.equal((await debugState(page)).lastAction, null);
      });
    });
  }
});

const debugFrames = (page) => page.evaluate(() => window.__lumikinDebug.frames);
const ignoreCalls = (host) => host.callsOf('set_ignore_mouse').map((c) => c.args.ignore);

describe('click-through', () => {
  test('the pushed pointer over a transparent pixel keeps it click-through', async () => {
    await withCharacter({}, async (session) => {
      Object.assign(session.cursor, { x: 3, y: 3 });
      await cursorPushes(session, 5);
      await settle(session.page);
      assert.deepEqual(ignoreCalls(session.host), []);
    });
  });

  // A soft edge, one device pixel column per alpha, painted into the drawing buffer a few rows
  // below its top and probed in the same task, before the next frame draws over it; the answers
  // come later, as the page's own hit test gets them. A pixel is
  // the character's when its alpha is above 10. Probing at the middle of each device pixel tells
  // a hit test that misses the pixel ratio or the buffer's bottom-up rows from a right one.
  const EDGE = [0, 1, 5, 9, 10, 11, 12, 20, 64, 128, 254, 255];
  for (const scale of [1, 2]) {
    test(`at pixel ratio ${scale} the pointer over alpha ${EDGE.join(', ')} is over the character above alpha 10`, async () => {
      await withCharacter({ scale }, async ({ page }) => {
        const hits = await page.evaluate(async (alphas) => {
          const renderer = window.__lumikinDebug.renderer;
          const gl = renderer.getContext();
          const ratio = renderer.getPixelRatio();
          const row = 7; // device rows from the top
          gl.bindFramebuffer(gl.FRAMEBUFFER, null);
          gl.clearColor(0, 0, 0, 0);
          gl.disable(gl.SCISSOR_TEST);
          gl.clear(gl.COLOR_BUFFER_BIT);
          gl.enable(gl.SCISSOR_TEST);
          alphas.forEach((alpha, col) => {
            gl.scissor(col, gl.drawingBufferHeight - 1 - (row + 1), 1, 3);
            gl.clearColor(0, 0, 0, alpha / 255);
            gl.clear(gl.COLOR_BUFFER_BIT);
          });
          // three.js tracks the GL state it set; it must not trust it after this.
          renderer.resetState();
          const over = alphas.map((_, col) => window.__lumikinDebug.hitTest((col + 0.5) / ratio, (row + 0.5) / ratio));
          return { ratio, over: await Promise.all(over) };
        }, EDGE);
        assert.equal(hits.ratio, scale);
        assert.deepEqual(hits.over, EDGE.map((alpha) => alpha > 10));
      });
    });
  }

  test('a pointer that leaves before the pixel under it is read keeps the window click-through', async () => {
    await withCharacter({}, async ({ host, page, at }) => {
      await page.evaluate(([x, y]) => {
        window.__lumikinEvent('cursor', { x, y, w: innerWidth, h: innerHeight });
        window.__lumikinEvent('cursor', { x: -10, y: -10, w: innerWidth, h: innerHeight });
      }, [at.x, at.y]);
      await settle(page);
      assert.deepEqual(ignoreCalls(host), []);
      assert.equal((await debugState(page)).ignoring, true);
    });
  });

  test('a character that moves away under a pointer no longer pushed goes click-through with its next frame', async () => {
    await withCharacter({}, async (session) => {
      const { host, page, cursor, area } = session;
      Object.assign(cursor, area.low);
      await cursorPushes(session, 3);
      session.pushes.stopped = true;
      await settle(page);
      assert.deepEqual(ignoreCalls(host), [false]);
      // The face view cuts the legs away.
      await event(page, 'view', { opacity: 1, hoverReveal: false, mode: 'face' });
      await until(() => ignoreCalls(host).length === 2, { what: 'click-through again' });
      assert.deepEqual(ignoreCalls(host), [false, true]);
    });
  });

  test('a pointer over the character that goes away makes the window click-through, and later frames leave it so', async () => {
    await withCharacter({}, async (session) => {
      const { host, page, cursor, area } = session;
      Object.assign(cursor, area.inner);
      await cursorPushes(session, 3);
      session.pushes.stopped = true;
      await settle(page);
      assert.deepEqual(ignoreCalls(host), [false]);
      await event(page, 'cursor', { away: true });
      await until(() => ignoreCalls(host).length === 2, { what: 'click-through again' });
      // The frames drawn since test no pointer: the last position is not taken for a still one.
      const drawn = (await debugFrames(page)).drawn;
      await until(async () => (await debugFrames(page)).drawn >= drawn + 5, { what: 'five frames drawn' });
      await settle(page);
      assert.deepEqual(ignoreCalls(host), [false, true]);
    });
  });

  // The host runs commands several at once, so two switches in flight could land in either order.
  test('switches reach the host one at a time and end on the page\'s last word', async () => {
    await withCharacter({}, async ({ host, page, cursor, area }) => {
      let open = 0, most = 0;
      host.handle('set_ignore_mouse', async () => {
        most = Math.max(most, ++open);
        await new Promise((r) => setTimeout(r, 600));
        open--;
        return json(null);
      });
      // Each change comes while the host is still busy with the one before.
      for (const [spot, ignoring] of [[area.inner, false], [{ x: 3, y: 3 }, true], [area.inner, false], [{ x: 3, y: 3 }, true]]) {
        Object.assign(cursor, spot);
        await until(async () => (await debugState(page)).ignoring === ignoring, { what: `the page at ${ignoring}` });
      }
      await until(async () => open === 0 && ignoreCalls(host).at(-1) === (await debugState(page)).ignoring,
                  { what: 'the host to follow the page' });
      assert.equal(most, 1);
    });
  });

  // `low` lies in the legs, so a hit test that missed the buffer's bottom-up rows or the pixel
  // ratio would read a transparent pixel there.
  const overCharacter = [
    { opacity: 1, scale: 1, spot: 'inner' },
    { opacity: 0.3, scale: 1, spot: 'inner' },
    { opacity: 1, scale: 1, spot: 'low' },
    { opacity: 1, scale: 2, spot: 'low' },
  ];
  for (const { opacity, scale, spot } of overCharacter) {
    test(`at opacity ${opacity} and pixel ratio ${scale} the pointer pushed over the character (${spot}) switches click-through off exactly once`, async () => {
      await withCharacter({ scale }, async (session) => {
        const { host, page, cursor, area } = session;
        await event(page, 'view', { opacity, hoverReveal: false, mode: 'full' });
        Object.assign(cursor, area[spot]);
        await cursorPushes(session, 8);
        await settle(page);
        assert.deepEqual(ignoreCalls(host), [false]);
        Object.assign(cursor, { x: 3, y: 3 });
        await cursorPushes(session, 3);
        await settle(page);
        assert.deepEqual(ignoreCalls(host), [false, true]);
        assert.equal(await page.evaluate(() => document.querySelector('canvas').style.opacity), String(opacity));
      });
    });
  }
});

// A window that shows only a message (its model would not load, its drawing surface was lost)
// still answers the pointer over the message and over its central third, and nowhere else.
describe('a window without a character', () => {
  const BROKEN = '/models/broken.vrm';
  // "glTF" and a header, then nothing: what a cut-off download leaves.
  const truncated = new Uint8Array([...Buffer.from('glTF'), 2, 0, 0, 0, 27, 0, 0, 0, ...new Array(15).fill(0)]);
  const brokenModel = (host) => host.handle('get_model', () => json(BROKEN));

  const withMessageOnly = (body) =>
    withPage(browser, { files: { [BROKEN]: truncated }, setup: brokenModel }, async (session) => {
      await until(() => session.host.callsOf('ready_to_show').length > 0, { what: 'the failure on the message line' });
      const box = await session.page.evaluate(() => {
        const r = document.getElementById('msg').getBoundingClientRect();
        return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
      });
      await body({ ...session, message: box });
    });

  // The window is 300×400: its central third spans x 100–200 and y 133–267.
  const spots = [
    { name: 'the middle', at: () => ({ x: 150, y: 200 }), takes: true },
    { name: 'just inside the central third', at: () => ({ x: 101, y: 134 }), takes: true },
    { name: 'just outside the central third', at: () => ({ x: 99, y: 140 }), takes: false },
    { name: 'a top corner', at: () => ({ x: 5, y: 5 }), takes: false },
    { name: 'the message line', at: (message) => message, takes: true },
  ];
  for (const { name, at, takes } of spots) {
    test(`the pointer pushed over ${name} ${takes ? 'is taken' : 'falls through'}`, async () => {
      await withMessageOnly(async (session) => {
        Object.assign(session.cursor, at(session.message));
        await cursorPushes(session, 4);
        await settle(session.page);
        assert.deepEqual(ignoreCalls(session.host), takes ? [false] : []);
      });
    });
  }

  // Where nothing blends the window into the desktop only its drawn pixels take clicks: the line
  // stands where the character would, in the middle.
  test('the message stands in the middle of the window', async () => {
    await withMessageOnly(async ({ message: box }) => {
      assert.ok(Math.abs(box.x - 150) <= 1 && Math.abs(box.y - 200) <= 1, `the message's middle at ${box.x}, ${box.y}`);
    });
  });

  test('a right click in the middle opens the menu and a press moved there carries the window', async () => {
    await withMessageOnly(async (session) => {
      const { host, page, cursor } = session;
      Object.assign(cursor, { x: 150, y: 200 });
      await until(() => ignoreCalls(host).length === 1, { what: 'the pointer taken' });
      await page.mouse.move(150, 200);
      await page.mouse.click(150, 200, { button: 'right' });
      await page.mouse.down();
      await page.mouse.move(170, 210);
      await page.mouse.up();
      await settle(page);
      assert.deepEqual(gestureCalls(host), ['open_menu', 'drag_start', 'drag_move', 'drag_end']);
    });
  });

  test('a lost drawing surface shows a message and takes the middle until it is back', async () => {
    await withCharacter({}, async (session) => {
      const { host, page, cursor } = session;
      const lose = await page.evaluate(() => {
        const ext = window.__lumikinDebug.renderer.getContext().getExtension('WEBGL_lose_context');
        window.__lose = ext;
        ext.loseContext();
        return Boolean(ext);
      });
      assert.ok(lose);
      await until(async () => (await message(page)) !== '', { what: 'the message' });
      Object.assign(cursor, { x: 150, y: 200 });
      await until(() => ignoreCalls(host).includes(false), { what: 'the middle taken' });
      Object.assign(cursor, { x: 3, y: 3 });
      await until(() => ignoreCalls(host).at(-1) === true, { what: 'the corner passed' });
      await page.evaluate(() => window.__lose.restoreContext());
      await until(async () => (await message(page)) === '', { what: 'the message gone' });
    });
  });
});
