// Checks a binary glTF container before its bytes reach the loader, which would take a cut-off
// file half-way without a word, or refuse other files with an engine message nobody can read.
import { DAMAGED_REASON, NOT_VRM_REASON } from './model-failure.js';

const MAGIC = 0x46546c67; // "glTF"
const VERSION = 2;
const HEADER_BYTES = 12;
const CHUNK_HEADER_BYTES = 8;
const JSON_CHUNK = 0x4e4f534a; // "JSON"
// The most JSON a container may hold, and how deep it may nest: a VRM's is a few MiB and fewer than
// ten levels; more would only take the page's memory while the parser builds it.
export const JSON_LIMIT = 16 * 1024 * 1024;
export const JSON_DEPTH_LIMIT = 128;
// The extensions that make a glTF a VRM: 1.0 and 0.x.
const VRM_EXTENSIONS = ['VRMC_vrm', 'VRM'];

// The container's JSON, or the reason it cannot be read: not glTF 2.0 at all, or a header, chunk
// or JSON that does not hold together (a damaged or cut-off file).
function readGlb(bytes) {
  const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  if (bytes.byteLength < 4 || view.getUint32(0, true) !== MAGIC) return { reason: NOT_VRM_REASON };
  if (bytes.byteLength < HEADER_BYTES) return { reason: DAMAGED_REASON };
  if (view.getUint32(4, true) !== VERSION) return { reason: NOT_VRM_REASON };
  if (view.getUint32(8, true) !== bytes.byteLength) return { reason: DAMAGED_REASON };
  let json = null;
  for (let at = HEADER_BYTES; at < bytes.byteLength; ) {
    if (bytes.byteLength - at < CHUNK_HEADER_BYTES) return { reason: DAMAGED_REASON };
    const length = view.getUint32(at, true);
    const type = view.getUint32(at + 4, true);
    const start = at + CHUNK_HEADER_BYTES;
    if (length > bytes.byteLength - start) return { reason: DAMAGED_REASON };
    // The first chunk is the JSON one; the loader reads no other.
    if (at === HEADER_BYTES) {
      if (type !== JSON_CHUNK) return { reason: DAMAGED_REASON };
      json = parseJson(bytes.subarray(start, start + length));
      if (!json) return { reason: DAMAGED_REASON };
    }
    at = start + length;
  }
  return json ? { json } : { reason: DAMAGED_REASON };
}

const QUOTE = 0x22;
const BACKSLASH = 0x5c;
const OPENERS = new Set([0x5b, 0x7b]); // [ {
const CLOSERS = new Set([0x5d, 0x7d]); // ] }

// Counted on the bytes, before the parser builds a level for each one.
function nestsWithinLimit(chunk) {
  let depth = 0;
  let inString = false;
  let escaped = false;
  for (const byte of chunk) {
    if (inString) {
      if (escaped) escaped = false;
      else if (byte === BACKSLASH) escaped = true;
      else if (byte === QUOTE) inString = false;
    } else if (byte === QUOTE) {
      inString = true;
    } else if (OPENERS.has(byte)) {
      if (++depth > JSON_DEPTH_LIMIT) return false;
    } else if (CLOSERS.has(byte) && depth > 0) {
      depth--;
    }
  }
  return true;
}

function parseJson(chunk) {
  if (chunk.length > JSON_LIMIT || !nestsWithinLimit(chunk)) return null;
  try {
    const json = JSON.parse(new TextDecoder().decode(chunk));
    return json !== null && typeof json === 'object' && !Array.isArray(json) ? json : null;
  } catch {
    return null;
  }
}

// The reason the bytes are no readable glTF 2.0 binary, or null.
export const glbProblem = (bytes) => readGlb(bytes).reason ?? null;

// The reason a model file cannot be a VRM avatar, or null when its container holds one.
export function vrmFileProblem(bytes) {
  const { json, reason } = readGlb(bytes);
  if (reason) return reason;
  const extensions = json.extensions;
  const isVrm = extensions !== null && typeof extensions === 'object' && VRM_EXTENSIONS.some((name) => extensions[name]);
  return isVrm ? null : NOT_VRM_REASON;
}
