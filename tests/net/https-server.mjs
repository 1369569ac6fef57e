// Loopback HTTPS servers for the tests of everything the program fetches.
//
// How the tests reach the program's network code:
// - `bash tools/test-ca.sh FOLDER` makes a test certificate authority (ca.pem) with a
//   localhost certificate signed by it (server.pem/.key) and one from another authority
//   (other-server.pem/.key). testCertificates() makes that set on first use; it lives in a
//   build folder and is never committed.
// - tools/build-loopback.sh configures and builds build-loopback/: the real program with
//   LUMIKIN_UPDATER_ENDPOINT = https://localhost:<port>/lumikin/latest.json and
//   LUMIKIN_TLS_CA_FILE = build-loopback/test-ca/ca.pem. The port is fixed per checkout (so
//   that two checkouts on one machine do not collide) and read back by loopbackBuild().
// - A test serves the loopback build with startHttpsServer({ port: build.port, handler }):
//   the updater fetches `${build.base}latest.json`, the gallery `${build.base}models.json` and
//   `${build.base}models/{id}.vrm`. A handler that answers none of them ends in 404.
// - `authority: 'other'` serves a certificate the program must refuse.
import { execFileSync } from 'node:child_process';
import { existsSync, readFileSync } from 'node:fs';
import https from 'node:https';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');

export function testCertificates(folder) {
  execFileSync('bash', [path.join(ROOT, 'tools/test-ca.sh'), folder], { stdio: 'inherit' });
  const file = (name) => path.join(folder, name);
  return {
    ca: file('ca.pem'),
    test: { key: readFileSync(file('server.key')), cert: readFileSync(file('server.pem')) },
    other: { key: readFileSync(file('other-server.key')), cert: readFileSync(file('other-server.pem')) },
  };
}

// The loopback build's program, port, base URL and certificates; throws when it is not built.
export function loopbackBuild() {
  const folder = path.join(ROOT, 'build-loopback');
  const program = path.join(folder, 'lumikin');
  const cache = existsSync(path.join(folder, 'CMakeCache.txt')) ? readFileSync(path.join(folder, 'CMakeCache.txt'), 'utf8') : '';
  const endpoint = cache.match(/^LUMIKIN_UPDATER_ENDPOINT:STRING=(.*)$/m)?.[1];
  if (!existsSync(program) || !endpoint) throw new Error('build-loopback/ is missing: run bash tools/build-loopback.sh');
  const url = new URL(endpoint);
  return {
    program,
    endpoint,
    port: Number(url.port),
    base: endpoint.slice(0, endpoint.lastIndexOf('/') + 1),
    certificates: testCertificates(path.join(folder, 'test-ca')),
  };
}

// Serves `handler(request, response)` on 127.0.0.1; port 0 takes a free one.
export async function startHttpsServer({ certificates, authority = 'test', port = 0, handler }) {
  const server = https.createServer(certificates[authority], (request, response) => {
    Promise.resolve(handler(request, response)).then(() => {
      if (!response.headersSent) {
        response.writeHead(404, { 'content-type': 'text/plain' });
        response.end('not found');
      }
    }, (error) => {
      response.destroy(error);
    });
  });
  const sockets = new Set();
  server.on('connection', (socket) => {
    sockets.add(socket);
    socket.on('close', () => sockets.delete(socket));
  });
  await new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', resolve);
  });
  return {
    port: server.address().port,
    url: `https://localhost:${server.address().port}/`,
    close: () => new Promise((resolve) => {
      for (const socket of sockets) socket.destroy();
      server.close(() => resolve());
    }),
  };
}
