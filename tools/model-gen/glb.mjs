// Binary glTF container: a 12-byte header, then a JSON chunk and a BIN chunk, each padded to
// four bytes (JSON with spaces, BIN with zeros).
const MAGIC = 0x46546c67; // "glTF"
const JSON_CHUNK = 0x4e4f534a;
const BIN_CHUNK = 0x004e4942;

const padded = (bytes, fill) => {
  const out = Buffer.alloc(Math.ceil(bytes.length / 4) * 4, fill);
  bytes.copy(out);
  return out;
};

function chunk(type, data) {
  const head = Buffer.alloc(8);
  head.writeUInt32LE(data.length, 0);
  head.writeUInt32LE(type, 4);
  return Buffer.concat([head, data]);
}

export function toGlb(json, bin) {
  const jsonBytes = padded(Buffer.from(JSON.stringify(json), 'utf8'), 0x20);
  const body = [chunk(JSON_CHUNK, jsonBytes), chunk(BIN_CHUNK, padded(Buffer.from(bin), 0))];
  const header = Buffer.alloc(12);
  header.writeUInt32LE(MAGIC, 0);
  header.writeUInt32LE(2, 4);
  header.writeUInt32LE(12 + body.reduce((n, c) => n + c.length, 0), 8);
  return Buffer.concat([header, ...body]);
}
