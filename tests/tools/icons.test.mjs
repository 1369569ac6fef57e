// Every PNG icon, the program's own included, is the drawing lumikin.svg at its size: rendered
// again in the browser, it differs from the file by no more than smoothing does.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';
import { ICONS, SIZES, withIconPage } from '../../tools/docs/icons.mjs';

const dataUrl = (file, type) => `data:${type};base64,${readFileSync(path.join(ICONS, file)).toString('base64')}`;

// Mean difference per channel (0–255) between the drawing and the PNG, both drawn at `size`.
function meanDifference(page, size, png) {
  return page.evaluate(
    async ({ size, svg, png }) => {
      const pixels = async (src) => {
        const img = new Image(size, size);
        img.src = src;
        await img.decode();
        const canvas = new OffscreenCanvas(size, size);
        const context = canvas.getContext('2d');
        context.drawImage(img, 0, 0, size, size);
        return { data: context.getImageData(0, 0, size, size).data, width: img.naturalWidth };
      };
      const [drawn, file] = [await pixels(svg), await pixels(png)];
      if (file.width !== size) return Infinity;
      let sum = 0;
      for (let i = 0; i < drawn.data.length; i++) sum += Math.abs(drawn.data[i] - file.data[i]);
      return sum / drawn.data.length;
    },
    { size, svg: dataUrl('lumikin.svg', 'image/svg+xml'), png: dataUrl(png, 'image/png') },
  );
}

test('each icon size is the one drawing, and a changed drawing is told apart', async () => {
  await withIconPage(async (page) => {
    await page.setContent('<body>');
    for (const size of SIZES) {
      const difference = await meanDifference(page, size, `${size}.png`);
      assert.ok(difference < 2, `${size}.png differs from lumikin.svg by ${difference} on average`);
    }
    // The measure itself: a different size of the drawing does not pass for this one.
    const other = await meanDifference(page, 48, '64.png');
    assert.equal(other, Infinity);
  });
});
