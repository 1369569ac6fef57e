// Mean frame time of the page over 30 s idle with the built-in model, in headless chromium
// against the fake host. Usage: node tools/bench/page-frame-time.mjs [seconds]
import { footRatios, launchBrowser, openPage, until } from '../../tests/browser/harness.mjs';

const seconds = Number(process.argv[2] ?? 30);
const browser = await launchBrowser();
const session = await openPage(browser);
try {
  await until(() => footRatios(session.host).length > 0, { what: 'the model', timeout: 30000 });
  await session.page.waitForTimeout(1000);
  const result = await session.page.evaluate(
    (ms) =>
      new Promise((resolve) => {
        // Time spent drawing, apart from the page's own per-frame work.
        const renderer = window.__lumikinDebug.renderer;
        const render = renderer.render.bind(renderer);
        const draws = [];
        renderer.render = (...args) => {
          const t0 = performance.now();
          render(...args);
          draws.push(performance.now() - t0);
        };
        const gaps = [];
        let last = performance.now();
        const end = last + ms;
        const frame = (now) => {
          gaps.push(now - last);
          last = now;
          if (now < end) requestAnimationFrame(frame);
          else resolve({ gaps, draws });
        };
        requestAnimationFrame(frame);
      }),
    seconds * 1000,
  );
  const mean = (xs) => xs.reduce((a, b) => a + b, 0) / xs.length;
  const { gaps, draws } = result;
  const sorted = [...gaps].sort((a, b) => a - b);
  const p95 = sorted[Math.floor(sorted.length * 0.95)];
  console.log(`frames ${gaps.length} over ${seconds} s: mean frame time ${mean(gaps).toFixed(2)} ms, p95 ${p95.toFixed(2)} ms`);
  console.log(`mean time in renderer.render ${mean(draws).toFixed(2)} ms`);
} finally {
  await session.close();
  await browser.close();
}
