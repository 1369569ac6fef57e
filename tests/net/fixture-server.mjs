// The server the network tests of the host run against: node fixture-server.mjs CA-FOLDER.
// Prints one line {"port", "otherPort", "plainPort", "ca"} once every server listens, then serves
// until killed or until its standard input closes (the test program that started it has gone).
// otherPort serves the same routes with a certificate from an authority the tests never trust,
// plainPort the same routes over plain http, so that a refusal of http is told from a failure.
import http from 'node:http';
import { startHttpsServer, testCertificates } from './https-server.mjs';

const MiB = 1024 * 1024;
const MODEL_LIMIT = 200 * MiB;
const ZEROS = Buffer.alloc(MiB);
const VRM_JSON = Buffer.from('{"extensions":{"VRMC_vrm":{"specVersion":"1.0","humanoid":{"humanBones":{}}}}}  ');

// The start of a VRM model of `size` bytes: GLB header, JSON chunk and the header of a binary
// chunk of zeros that fills the rest.
function modelHead(size) {
  const head = Buffer.alloc(MiB);
  head.write('glTF', 0);
  head.writeUInt32LE(2, 4);
  head.writeUInt32LE(size % 2 ** 32, 8);
  head.writeUInt32LE(VRM_JSON.length, 12);
  head.write('JSON', 16);
  VRM_JSON.copy(head, 20);
  const bin = 20 + VRM_JSON.length;
  head.writeUInt32LE(Math.max(0, size - bin - 8) % 2 ** 32, bin);
  head.write('BIN\0', bin + 4, 'latin1');
  return head;
}

// A VRM model of `size` bytes, sent in pieces and held back while the socket is full.
async function sendModel(response, size, { announce }) {
  response.writeHead(200, announce ? { 'content-length': size } : {});
  for (let sent = 0; sent < size;) {
    const piece = (sent === 0 ? modelHead(size) : ZEROS).subarray(0, Math.min(MiB, size - sent));
    sent += piece.length;
    if (!response.write(piece)) await new Promise((resolve) => response.once('drain', resolve));
    if (response.destroyed) return;
  }
  response.end();
}

// A container whose JSON chunk is `json` alone, sent whole.
function sendContainer(response, json) {
  const head = Buffer.alloc(20);
  head.write('glTF', 0);
  head.writeUInt32LE(20 + json.length, 8);
  head.writeUInt32LE(2, 4);
  head.writeUInt32LE(json.length, 12);
  head.write('JSON', 16);
  response.writeHead(200, { 'content-length': 20 + json.length });
  response.end(Buffer.concat([head, json]));
}

const models = {
  small: (response) => sendModel(response, 4096, { announce: true }),
  exact: (response) => sendModel(response, MODEL_LIMIT, { announce: true }),
  over: (response) => sendModel(response, MODEL_LIMIT + 1, { announce: true }),
  'exact-chunked': (response) => sendModel(response, MODEL_LIMIT, { announce: false }),
  'over-chunked': (response) => sendModel(response, MODEL_LIMIT + 1, { announce: false }),
  // Starts like a model and then never sends another byte.
  stall: (response) => {
    response.writeHead(200, { 'content-length': 4096 });
    response.write('glTF');
  },
  // JSON that a reader building it would need gigabytes for: nested 20 MiB deep, or 8 MiB.
  'json-over-the-cap': (response) => sendContainer(response, Buffer.alloc(20 * MiB, '[')),
  'json-too-deep': (response) => sendContainer(response, Buffer.alloc(8 * MiB, '[')),
  page: (response) => {
    response.writeHead(200, { 'content-type': 'text/html' });
    response.end('<!doctype html><html><body>Not here</body></html>');
  },
};

function handler(request, response) {
  const url = new URL(request.url, `https://${request.headers.host}`);
  if (url.pathname === '/big/models.json') {
    response.writeHead(200, { 'content-type': 'application/json' });
    response.end('[' + ' '.repeat(512 * 1024 - 1) + ']'); // one byte over 512 KiB
  } else if (url.pathname === '/g/models.json') {
    response.writeHead(200, { 'content-type': 'application/json' });
    response.end(JSON.stringify([{ id: 'small', name: '작은 모델', size: 4096 }, ['exact', '큰 모델']]));
  } else if (url.pathname === '/user-agent') {
    response.writeHead(200);
    response.end(request.headers['user-agent'] ?? '');
  } else if (url.pathname === '/redirect-to-http') {
    response.writeHead(302, { location: `http://localhost:${plain.address().port}/g/models.json` });
    response.end();
  } else if (url.pathname === '/redirect-to-https') {
    response.writeHead(302, { location: '/g/models.json' });
    response.end();
  } else {
    const model = url.pathname.match(/^\/g\/models\/([a-z0-9-]+)\.vrm$/)?.[1];
    if (model && models[model]) return models[model](response);
  }
}

const certificates = testCertificates(process.argv[2]);
const test = await startHttpsServer({ certificates, handler });
const other = await startHttpsServer({ certificates, authority: 'other', handler });
const plain = http.createServer(handler);
await new Promise((resolve) => plain.listen(0, '127.0.0.1', resolve));
process.stdout.write(JSON.stringify({ port: test.port, otherPort: other.port, plainPort: plain.address().port,
                                      ca: certificates.ca }) + '\n');
process.stdin.on('end', () => process.exit(0));
process.stdin.resume();
