// The container check that runs before a model's bytes reach the glTF loader: the cases the
// browser tests do not load.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { JSON_DEPTH_LIMIT, JSON_LIMIT, glbProblem, vrmFileProblem } from '../../page/glb-check.js';
import { DAMAGED_REASON, NOT_VRM_REASON } from '../../page/model-failure.js';
import { blockVrm, glb } from '../browser/fixtures.mjs';

const withUint32 = (bytes, at, value) => {
  const copy = Buffer.from(bytes);
  copy.writeUInt32LE(value, at);
  return new Uint8Array(copy);
};
const good = blockVrm();
// The offset of the binary chunk's header: after the file header and the JSON chunk.
const binChunkAt = 12 + 8 + Buffer.from(good).readUInt32LE(12);

test('the container check tells a VRM from other and from broken files', () => {
  const cases = [
    ['a VRM 1.0 figure', good, null],
    ['a VRM 0.x extension', glb({ asset: { version: '2.0' }, extensions: { VRM: { meta: {} } } }, Buffer.alloc(0)), null],
    ['three bytes', new Uint8Array([0x67, 0x6c, 0x54]), NOT_VRM_REASON],
    ['the magic and nothing else', new Uint8Array(Buffer.from('glTF')), DAMAGED_REASON],
    ['glTF version 1', withUint32(good, 4, 1), NOT_VRM_REASON],
    ['a header length beyond the file', withUint32(good, 8, good.length + 4), DAMAGED_REASON],
    ['extra bytes after the last chunk', new Uint8Array(Buffer.concat([good, Buffer.alloc(4)])), DAMAGED_REASON],
    ['a chunk running past the end', withUint32(good, binChunkAt, 1 << 20), DAMAGED_REASON],
    ['a binary chunk first', withUint32(good, 16, 0x004e4942), DAMAGED_REASON],
    ['a JSON chunk holding a number', glb('42', Buffer.alloc(0)), DAMAGED_REASON],
    ['extensions without VRM', glb({ asset: { version: '2.0' }, extensions: { KHR_x: {} } }, Buffer.alloc(0)), NOT_VRM_REASON],
  ];
  for (const [what, bytes, reason] of cases) assert.equal(vrmFileProblem(bytes), reason, what);
});

test('the JSON is parsed only within its size and nesting limits', () => {
  const vrm = { asset: { version: '2.0' }, extensions: { VRMC_vrm: { humanoid: {} } } };
  const nested = (levels) => ({ ...vrm, deep: JSON.parse('['.repeat(levels) + ']'.repeat(levels)) });
  const padded = (length) => { const text = JSON.stringify(vrm); return text + ' '.repeat(length - text.length); };
  const cases = [
    ['nested to the limit', glb(nested(JSON_DEPTH_LIMIT - 1), Buffer.alloc(0)), null],
    ['nested one level more', glb(nested(JSON_DEPTH_LIMIT), Buffer.alloc(0)), DAMAGED_REASON],
    ['brackets in a string', glb({ ...vrm, s: '\\"' + '['.repeat(1000) }, Buffer.alloc(0)), null],
    ['at the size limit', glb(padded(JSON_LIMIT), Buffer.alloc(0)), null],
    ['over the size limit', glb(padded(JSON_LIMIT + 4), Buffer.alloc(0)), DAMAGED_REASON],
  ];
  for (const [what, bytes, reason] of cases) assert.equal(vrmFileProblem(bytes), reason, what);
});

test('a motion file needs only a sound container, no VRM', () => {
  assert.equal(glbProblem(glb({ asset: { version: '2.0' } }, Buffer.alloc(0))), null);
  assert.equal(glbProblem(good.subarray(0, good.length - 4)), DAMAGED_REASON);
});

test('bytes lying inside a larger buffer are read where they lie', () => {
  const framed = new Uint8Array(good.length + 8);
  framed.set(good, 8);
  assert.equal(vrmFileProblem(framed.subarray(8)), null);
});
