// Benchmark, not a test: how far a resting picture lies from the live pose, and how often it is
// drawn. The built-in model at rest in headless Chromium at 288×384; over the span, at every
// animation frame, the frame loop's own bound of how far (physical pixels) any vertex on screen
// lies from where the live pose has it, and beside it, at moments, the pixels that differ
// (any RGBA channel by more than 8) between the picture on screen and one drawn of the pose now.
//   node tools/bench/rest-fidelity.mjs [seconds]
import { launchBrowser, openPage, until, footRatios } from '../../tests/browser/harness.mjs';

const SECONDS = Number(process.argv[2] ?? 60);
const VIEWPORT = { width: 288, height: 384 };

// Runs in the page: follows the loop's counts on every animation frame for `ms`.
function follow(ms) {
  return new Promise((resolve) => {
    const debug = window.__lumikinDebug;
    const from = debug.frames;
    let worst = 0;
    const end = performance.now() + ms;
    const look = () => {
      worst = Math.max(worst, debug.frames.off);
      if (performance.now() < end) requestAnimationFrame(look);
      else {
        const to = debug.frames;
        resolve({ worst, drawn: to.drawn - from.drawn, seconds: (to.at - from.at) / 1000 });
      }
    };
    requestAnimationFrame(look);
  });
}

// Runs in the page: the pixels the picture on screen differs by from the pose drawn now.
function differing() {
  const { renderer, camera, model } = window.__lumikinDebug;
  const gl = renderer.getContext();
  const w = gl.drawingBufferWidth;
  const h = gl.drawingBufferHeight;
  const read = () => {
    const px = new Uint8Array(w * h * 4);
    gl.readPixels(0, 0, w, h, gl.RGBA, gl.UNSIGNED_BYTE, px);
    return px;
  };
  const shown = read();
  renderer.render(model.vrm.scene.parent, camera);
  const now = read();
  let n = 0;
  for (let i = 0; i < now.length; i++) if (Math.abs(now[i] - shown[i]) > 8) n++;
  return n;
}

const browser = await launchBrowser();
const session = await openPage(browser, { viewport: VIEWPORT });
try {
  await until(() => footRatios(session.host).length > 0, { what: 'the model', timeout: 60000 });
  await new Promise((resolve) => setTimeout(resolve, 3000));
  const run = await session.page.evaluate(follow, SECONDS * 1000);
  const pixels = [];
  for (let i = 0; i < 5; i++) pixels.push(await session.page.evaluate(differing));
  console.log(`${VIEWPORT.width}×${VIEWPORT.height}, ${run.seconds.toFixed(0)} s at rest`);
  console.log('| largest bound, shown to live (px) | pictures a second | channels differing from the pose now (5 moments) |');
  console.log('|---|---|---|');
  console.log(`| ${run.worst.toFixed(3)} | ${(run.drawn / run.seconds).toFixed(2)} | ${pixels.join(', ')} |`);
} finally {
  await session.close();
  await browser.close();
}
