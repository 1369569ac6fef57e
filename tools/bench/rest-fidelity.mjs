// Benchmark, not a test: how far a kept resting picture lies from the live drawing of the same
// moment, in pixels at 288×384 (a pixel counts when any RGBA channel differs by more than 8).
// The built-in model at rest in headless Chromium; whenever a kept picture shows, the pose of that
// step is drawn live and compared with it. Beside it, for scale: the live drawing with the
// breathing half a grid step on, which is as far as any picture shown 12 times a second lags.
//   node tools/bench/rest-fidelity.mjs [moments]
import { launchBrowser, openPage, until, footRatios } from '../../tests/browser/harness.mjs';

const MOMENTS = Number(process.argv[2] ?? 24);
const VIEWPORT = { width: 288, height: 384 };

function measure() {
  return (async () => {
    const { BREATH_CYCLE_S, breathAt } = await import('./idle-life.js');
    const { CYCLE_STEPS } = await import('./rest-cycle.js');
    const debug = window.__lumikinDebug;
    const renderer = debug.renderer;
    const model = debug.model;
    const gl = renderer.getContext();
    const scene = model.vrm.scene.parent;
    const w = gl.drawingBufferWidth;
    const h = gl.drawingBufferHeight;
    const shown = () => [...document.querySelectorAll('div > canvas')].find((c) => c.style.visibility === 'visible');
    // Wait for a step that shows a kept picture.
    let layer = null;
    for (let i = 0; i < 200 && !layer; i++) {
      await new Promise((resolve) => requestAnimationFrame(resolve));
      layer = shown();
    }
    if (!layer) return null;
    // Rows from the top, colours not premultiplied, as a 2D canvas answers them.
    const live = () => {
      renderer.render(scene, debug.camera);
      const px = new Uint8Array(w * h * 4);
      gl.readPixels(0, 0, w, h, gl.RGBA, gl.UNSIGNED_BYTE, px);
      const out = new Uint8ClampedArray(w * h * 4);
      for (let row = 0; row < h; row++) {
        for (let col = 0; col < w; col++) {
          const from = ((h - 1 - row) * w + col) * 4;
          const to = (row * w + col) * 4;
          const a = px[from + 3];
          for (let k = 0; k < 3; k++) out[to + k] = a ? Math.round((px[from + k] * 255) / a) : 0;
          out[to + 3] = a;
        }
      }
      return out;
    };
    const kept = () => {
      const out = new Uint8ClampedArray(w * h * 4);
      const ratio = renderer.getPixelRatio();
      const x0 = Math.round(parseFloat(layer.style.left) * ratio);
      const y0 = Math.round(parseFloat(layer.style.top) * ratio);
      const data = layer.getContext('2d').getImageData(0, 0, layer.width, layer.height).data;
      for (let row = 0; row < layer.height; row++) out.set(data.subarray(row * layer.width * 4, (row + 1) * layer.width * 4), ((y0 + row) * w + x0) * 4);
      return out;
    };
    const differing = (a, b) => {
      let n = 0;
      for (let i = 0; i < a.length; i += 4) {
        if (Math.abs(a[i] - b[i]) > 8 || Math.abs(a[i + 1] - b[i + 1]) > 8 || Math.abs(a[i + 2] - b[i + 2]) > 8 || Math.abs(a[i + 3] - b[i + 3]) > 8) n++;
      }
      return n;
    };
    const now = live();
    const keptPicture = differing(kept(), now);
    // Half a step of breathing on, from a moment of the sway where it moves fastest.
    const humanoid = model.vrm.humanoid;
    const spine = humanoid.getNormalizedBoneNode('spine');
    const chest = humanoid.getNormalizedBoneNode('chest') ?? spine;
    const step = BREATH_CYCLE_S / CYCLE_STEPS;
    const [a, b] = [breathAt(0), breathAt(step / 2)];
    spine.rotation.z += b.spine - a.spine;
    chest.rotation.x += b.chest - a.chest;
    humanoid.update();
    const halfStep = differing(live(), now);
    spine.rotation.z -= b.spine - a.spine;
    chest.rotation.x -= b.chest - a.chest;
    humanoid.update();
    return { keptPicture, halfStep, reused: debug.frames.reused, kept: debug.frames.kept };
  })();
}

const browser = await launchBrowser();
const session = await openPage(browser, { viewport: VIEWPORT });
const rows = [];
try {
  await until(() => footRatios(session.host).length > 0, { what: 'the model', timeout: 60000 });
  // The gaze settles and one breathing cycle is kept.
  await until(() => session.page.evaluate(() => window.__lumikinDebug.frames.reused > 50), { what: 'kept pictures shown', timeout: 120000 });
  while (rows.length < MOMENTS) {
    await new Promise((resolve) => setTimeout(resolve, 300 + Math.random() * 400));
    const row = await session.page.evaluate(measure);
    if (row) rows.push(row);
  }
} finally {
  await session.close();
  await browser.close();
}
const worst = (key) => Math.max(...rows.map((r) => r[key]));
const median = (key) => rows.map((r) => r[key]).sort((a, b) => a - b)[Math.floor(rows.length / 2)];
console.log(`${rows.length} moments at ${VIEWPORT.width}×${VIEWPORT.height}; ${rows.at(-1).kept} pictures kept, ${rows.at(-1).reused} shown again`);
console.log('| pixels differing from the live drawing of the same moment | median | worst |');
console.log('|---|---|---|');
for (const [key, what] of [['keptPicture', 'the kept picture shown'], ['halfStep', 'for scale: breathing half a step on']])
  console.log(`| ${what} | ${median(key)} | ${worst(key)} |`);
