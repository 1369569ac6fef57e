import { test } from 'node:test';
import assert from 'node:assert/strict';
import { followCursor } from '../../page/cursor-feed.js';

// The host's cursor events, fed straight into the page's handler.
function feed() {
  let handler;
  const seen = [];
  followCursor({ onCursor: (h) => (handler = h) }, (c) => seen.push(c), () => seen.push('away'));
  return { push: (c) => handler(c), seen };
}

test('a cursor event without a positive, finite size or a finite position leaves the pointer as it was', () => {
  const { push, seen } = feed();
  const good = { x: 10, y: 20, w: 288, h: 384 };
  push(good);
  const malformed = [
    { ...good, w: 0 },
    { ...good, h: 0 },
    { ...good, w: -288 },
    { ...good, h: -1 },
    { ...good, x: NaN },
    { ...good, y: Infinity },
    { ...good, w: '288' },
    { x: 1, y: 2 },
    { away: 'yes' },
    null,
    undefined,
  ];
  for (const c of malformed) push(c);
  assert.deepEqual(seen, [good]);
  push({ ...good, x: -5 }); // outside the window is still a place
  assert.equal(seen.length, 2);
});

test('an away event says only that the pointer is away', () => {
  const { push, seen } = feed();
  push({ away: true });
  assert.deepEqual(seen, ['away']);
});
