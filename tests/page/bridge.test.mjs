// The bridge's decoding of the channel's tagged answers, outside any page.
import { test } from 'node:test';
import assert from 'node:assert/strict';

const before = new Set(Object.getOwnPropertyNames(globalThis));
const { createBridge, decodeAnswer } = await import('../../page/bridge.js');

test('importing the bridge installs nothing global', () => {
  assert.deepEqual(Object.getOwnPropertyNames(globalThis).filter((n) => !before.has(n)), []);
});

const tagged = (tag, body) => new Uint8Array([tag.charCodeAt(0), ...(typeof body === 'string' ? new TextEncoder().encode(body) : body)]).buffer;

// What read_file hands the page for each way the channel may answer.
const READS = [
  ['bytes tagged as bytes', tagged('B', [0x67, 0x6c, 0x54, 0x46]), [0x67, 0x6c, 0x54, 0x46]],
  ['bytes tagged as JSON, an array of byte values', tagged('J', '[103,108,84,70]'), [0x67, 0x6c, 0x54, 0x46]],
  ['bytes tagged as JSON, a binary object', tagged('J', '{"bytes":[1,2,255],"subtype":null}'), [1, 2, 255]],
  ['an empty file', tagged('B', []), []],
];

for (const [name, answer, expected] of READS) {
  test(`read_file hands over a Uint8Array for ${name}`, async () => {
    const { fenn } = createBridge(async () => decodeAnswer(answer));
    const data = await fenn.readFile('/a.vrm');
    assert.ok(data instanceof Uint8Array);
    assert.deepEqual([...data], expected);
  });
}

const REFUSALS = [
  ['a failure text', tagged('E', '파일을 읽을 수 없습니다'), '파일을 읽을 수 없습니다'],
  ['JSON that is no bytes', tagged('J', '{"path":"/a.vrm"}'), '호스트와 통신할 수 없습니다'],
  ['JSON numbers that are no bytes', tagged('J', '[1,256]'), '호스트와 통신할 수 없습니다'],
  ['an unknown tag', tagged('X', 'x'), '호스트와 통신할 수 없습니다'],
  ['an empty answer', new ArrayBuffer(0), '호스트와 통신할 수 없습니다'],
];

for (const [name, answer, text] of REFUSALS) {
  test(`read_file rejects with a text for ${name}`, async () => {
    const { fenn } = createBridge(async () => decodeAnswer(answer));
    await assert.rejects(fenn.readFile('/a.vrm'), (reason) => reason === text);
  });
}

test('events reach every subscriber of their name, even when one of them throws', () => {
  const { fenn, deliver } = createBridge(async () => null);
  const got = [];
  const reported = [];
  const saved = Object.getOwnPropertyDescriptor(globalThis, 'reportError');
  globalThis.reportError = (e) => reported.push(e.message);
  try {
    fenn.onPlayAction(() => {
      throw new Error('broken');
    });
    fenn.onPlayAction((key) => got.push(['play', key]));
    fenn.onNotice((text) => got.push(['notice', text]));
    deliver('play-action', 'wave');
  } finally {
    if (saved) Object.defineProperty(globalThis, 'reportError', saved);
    else delete globalThis.reportError;
  }
  assert.deepEqual(got, [['play', 'wave']]);
  assert.deepEqual(reported, ['broken']);
});
