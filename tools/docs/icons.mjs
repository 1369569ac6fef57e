// Renders the program's icons from their one drawing, tools/release/icons/lumikin.svg, into the
// PNG sizes beside it (the launcher's, and 128 px for the program's own window and tray icon).
//   node tools/docs/icons.mjs
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

export const ICONS = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../release/icons');
export const SIZES = [16, 22, 24, 32, 48, 64, 128, 256];

// The drawing at `size` pixels, as PNG bytes with a transparent background.
export async function renderIcon(page, size) {
  const svg = readFileSync(path.join(ICONS, 'lumikin.svg')).toString('base64');
  await page.setViewportSize({ width: size, height: size });
  await page.setContent(`<body style="margin:0"><img src="data:image/svg+xml;base64,${svg}" width="${size}" height="${size}">`);
  await page.locator('img').evaluate((img) => img.decode());
  return page.screenshot({ omitBackground: true });
}

export async function withIconPage(use) {
  const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', headless: true });
  try {
    return await use(await browser.newPage());
  } finally {
    await browser.close();
  }
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const { writeFileSync } = await import('node:fs');
  await withIconPage(async (page) => {
    for (const size of SIZES) {
      const file = path.join(ICONS, `${size}.png`);
      writeFileSync(file, await renderIcon(page, size));
      console.log('wrote', path.relative(process.cwd(), file));
    }
  });
}
