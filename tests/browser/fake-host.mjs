// A scripted stand-in for the program: serves the page and its vendored libraries over HTTP and
// answers /ipc/<command> in the shell's tagged wire format, recording every call.
import http from 'node:http';
import { randomBytes } from 'node:crypto';
import { readFile } from 'node:fs/promises';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const REPO = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const VENDOR = JSON.parse(await readFile(path.join(REPO, 'page/vendor-map.json'), 'utf8'));
const TYPES = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8' };

// Answer helpers for handlers: json(value), bytes(Uint8Array), failure(text).
export const json = (value) => ({ tag: 'J', body: Buffer.from(JSON.stringify(value), 'utf8') });
export const bytes = (data) => ({ tag: 'B', body: Buffer.from(data) });
export const failure = (text) => ({ tag: 'E', body: Buffer.from(text, 'utf8') });

export const BUILTIN = 'bundled://nimbi.vrm';

function defaultHandlers(files) {
  return {
    get_model: () => json(BUILTIN),
    read_file: ({ path: p }) => (files.has(p) ? bytes(files.get(p)) : failure('허용되지 않은 파일입니다')),
    list_motions: () => json({}),
    get_brightness: () => json(1),
    cursor: () => json({ x: -10, y: -10, w: 1, h: 1 }),
    register_actions: () => json({ opacity: 1, hoverReveal: true, mode: 'full', idleActions: false }),
  };
}

async function pageFile(route) {
  if (VENDOR[route]) return readFile(path.join(REPO, 'node_modules', VENDOR[route]));
  const name = route.slice(1);
  if (!/^[\w.-]+\.(html|js)$/.test(name)) return null;
  const text = await readFile(path.join(REPO, 'page', name), 'utf8');
  return name === 'index.html' ? text.replaceAll('{{STYLE_NONCE}}', randomBytes(12).toString('base64')) : text;
}

// files: Map of path -> bytes that read_file hands out. handlers may be replaced per test with
// host.handle(name, fn); fn(args) returns an answer helper's value (or a promise of it).
export async function startFakeHost(files = new Map()) {
  const calls = [];
  const handlers = defaultHandlers(files);
  const server = http.createServer(async (req, res) => {
    const url = new URL(req.url, 'http://host');
    if (url.pathname.startsWith('/ipc/')) {
      const name = url.pathname.slice(5);
      const args = JSON.parse(decodeURIComponent(url.search.slice(1)) || '{}');
      calls.push({ name, args });
      const answer = await (handlers[name] ?? (() => json(null)))(args);
      res.writeHead(200, { 'content-type': 'application/octet-stream' });
      res.end(Buffer.concat([Buffer.from(answer.tag), answer.body]));
      return;
    }
    try {
      const body = await pageFile(url.pathname === '/' ? '/index.html' : url.pathname);
      if (body == null) throw new Error('not served');
      res.writeHead(200, { 'content-type': TYPES[path.extname(url.pathname)] ?? 'text/javascript' });
      res.end(body);
    } catch {
      res.writeHead(404).end();
    }
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return {
    url: `http://127.0.0.1:${server.address().port}/index.html`,
    calls,
    files,
    handle(name, fn) {
      handlers[name] = fn;
    },
    callsOf(name) {
      return calls.filter((c) => c.name === name);
    },
    close() {
      server.closeAllConnections();
      return new Promise((resolve) => server.close(resolve));
    },
  };
}
