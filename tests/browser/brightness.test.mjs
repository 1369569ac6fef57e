// Brightness as the user sees it on the built-in character: a higher setting draws it brighter,
// and light colours (skin, the coat) keep their colour instead of bleaching to white.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { event, footRatios, launchBrowser, until, withPage } from './harness.mjs';

let browser;
before(async () => {
  browser = await launchBrowser();
});
after(() => browser.close());

// Mean colour (0-255) of a 5x5 patch round a world point of the model, in the next drawn frame.
const colourAt = (page, point) =>
  page.evaluate(async (p) => {
    // At rest the page draws only when the picture would change: wait for a frame it actually drew.
    const drawn = () => window.__lumikinDebug.frames.drawn;
    const before = drawn();
    await new Promise((done) => {
      const tick = () => (drawn() > before ? done() : requestAnimationFrame(tick));
      requestAnimationFrame(tick);
    });
    const { renderer, camera, model } = window.__lumikinDebug;
    const world = model.vrm.scene.position.clone().set(...p);
    const ndc = world.project(camera);
    const gl = renderer.getContext();
    const [w, h] = [gl.drawingBufferWidth, gl.drawingBufferHeight];
    const col = Math.round(((ndc.x + 1) / 2) * w);
    const row = Math.round(((ndc.y + 1) / 2) * h);
    const px = new Uint8Array(5 * 5 * 4);
    gl.readPixels(col - 2, row - 2, 5, 5, gl.RGBA, gl.UNSIGNED_BYTE, px);
    const mean = [0, 1, 2, 3].map((k) => px.filter((_, i) => i % 4 === k).reduce((s, v) => s + v, 0) / 25);
    return mean;
  }, point);

// Front of the left thigh (skin) and of the coat below the chest, in metres.
const PLACES = [
  ['skin', [0.08, 0.4, 0.06]],
  ['coat', [0.07, 0.62, 0.13]],
];

test('at 150 % the character is brighter, and skin and coat keep their colour', async () => {
  await withPage(browser, { viewport: { width: 300, height: 400 } }, async (session) => {
    await until(() => footRatios(session.host).length > 0, { what: 'a foot ratio' });
    for (const [what, point] of PLACES) {
      await event(session.page, 'brightness', 1);
      const normal = await colourAt(session.page, point);
      await event(session.page, 'brightness', 1.5);
      const bright = await colourAt(session.page, point);
      assert.equal(normal[3], 255, `${what}: no opaque pixel at ${point}`);
      const sum = (c) => c[0] + c[1] + c[2];
      assert.ok(sum(bright) > sum(normal) * 1.03, `${what}: ${normal} at 100 %, ${bright} at 150 %`);
      // Warm colours: red above blue. Bleaching to white closes that gap.
      const warmth = (c) => c[0] - c[2];
      assert.ok(warmth(bright) >= 0.6 * warmth(normal) && warmth(bright) > 20, `${what} bleaches: ${normal} at 100 %, ${bright} at 150 %`);
    }
  });
});
