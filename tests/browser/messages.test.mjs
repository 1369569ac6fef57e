// The message line: the showcase counter and the host's notices.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { event, footRatios, launchBrowser, message, until, withPage } from './harness.mjs';

let browser;
before(async () => {
  browser = await launchBrowser();
});
after(() => browser.close());

test('the showcase counter keeps the line against notices; afterwards notices show and an empty one hides the box', async () => {
  await withPage(browser, {}, async ({ host, page }) => {
    await until(() => footRatios(host).length > 0, { what: 'the model' });
    await event(page, 'play-action', 'all');
    assert.equal(await message(page), '1/56 · 손 흔들기');
    await event(page, 'notice', '내려받는 중… 50%');
    assert.equal(await message(page), '1/56 · 손 흔들기');

    await event(page, 'play-action', 'wave');
    assert.equal(await message(page), '', 'another action ends the showcase');
    await event(page, 'notice', '내려받는 중… 80%');
    assert.equal(await message(page), '내려받는 중… 80%');
    await event(page, 'notice', '');
    assert.equal(await message(page), '');
    assert.equal(await page.evaluate(() => getComputedStyle(document.getElementById('msg')).display), 'none');
  });
});

// Below the feet the window reaches past the floor, over a taskbar and its tray: the line stands
// above the feet, and takes the pointer nowhere below them.
test('the message line stands above the character\'s feet', async () => {
  await withPage(browser, {}, async ({ host, page }) => {
    await until(() => footRatios(host).length > 0, { what: 'the model' });
    const ratio = footRatios(host).at(-1);
    assert.ok(ratio > 0.02, `foot ratio ${ratio}`);
    await event(page, 'notice', '불러오기 실패: VRM 파일이 아닙니다');
    const { bottom, top, height } = await page.evaluate(() => {
      const r = document.getElementById('msg').getBoundingClientRect();
      return { bottom: r.bottom, top: r.top, height: window.innerHeight };
    });
    const feet = height * (1 - ratio);
    assert.ok(Math.abs(feet - 12 - bottom) <= 1, `line bottom ${bottom}, feet at ${feet}`);
    assert.ok(top >= 0, `line top ${top}`);
  });
});
