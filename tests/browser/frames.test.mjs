// How often the page draws: when idle only where breathing moved it visibly, at most at the
// motion rate while an action runs on this software renderer, and not at all while nothing would
// change. Counts come from the page's own frame loop.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { event, footRatios, launchBrowser, openPage, until, withPage } from './harness.mjs';

let browser;
before(async () => {
  browser = await launchBrowser();
});
after(() => browser.close());

const frames = (page) => page.evaluate(() => window.__lumikinDebug.frames);
// The frame loop's counts over `ms` of the page's own animation-frame clock.
async function countOver(page, ms) {
  const from = await until(() => frames(page), { what: 'the frame loop' });
  await page.waitForTimeout(ms);
  const to = await frames(page);
  return { frames: to.frames - from.frames, steps: to.steps - from.steps, drawn: to.drawn - from.drawn, ms: to.at - from.at };
}

// A page once the built-in model is framed.
const withModel = (body) =>
  withPage(browser, {}, async (session) => {
    await until(() => footRatios(session.host).length > 0, { what: 'the model' });
    await body(session);
  });

test('the page knows it draws on the CPU here and draws without multisampling', async () => {
  await withModel(async ({ page }) => {
    assert.equal(await page.evaluate(() => window.__lumikinDebug.renderer.getContext().getContextAttributes().antialias), false);
  });
});

// A busy headless browser delivers only a few animation frames a second, too few to tell the
// rates apart here: they are pinned on a fake clock in tests/page/frame-loop.test.mjs.
test('an idle character steps every animation frame in a real page, breathing keeps it drawn', async () => {
  await withModel(async ({ page }) => {
    const idle = await countOver(page, 1500);
    assert.ok(idle.steps >= idle.frames - 1, JSON.stringify(idle));
    assert.ok(idle.drawn <= idle.steps, JSON.stringify(idle));
    assert.ok(idle.drawn >= 1, JSON.stringify(idle));
  });
});

test('a running action is drawn at every step, at most 30 a second on a software renderer', async () => {
  await withModel(async ({ page }) => {
    await event(page, 'play-action', 'wave');
    const acting = await countOver(page, 800);
    assert.equal((await page.evaluate(() => window.__lumikinDebug.state.action?.key)), 'wave', 'still waving');
    assert.ok(acting.steps <= Math.ceil((acting.ms / 1000) * 30) + 1, JSON.stringify(acting));
    assert.ok(acting.steps >= Math.min(acting.frames, (acting.ms / 1000) * 30) / 2, JSON.stringify(acting));
    assert.ok(acting.drawn >= acting.steps - 1, JSON.stringify(acting));
  });
});

test('without a model nothing changes, so nothing is drawn after the first frame', async () => {
  const session = await openPage(browser, {
    setup: (host) => host.handle('get_model', () => ({ tag: 'J', body: Buffer.from('"/none.vrm"') })),
  });
  try {
    await until(() => session.page.textContent('#msg').then((t) => t.startsWith('불러오기 실패')), { what: 'the failure' });
    const still = await countOver(session.page, 1000);
    assert.equal(still.drawn, 0, JSON.stringify(still));
    assert.ok(still.steps >= 5, JSON.stringify(still));
  } finally {
    await session.close();
  }
});
