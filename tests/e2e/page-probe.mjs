// Evaluates script inside the real program's pages through the webview's remote debugging
// port (set by QTWEBENGINE_REMOTE_DEBUGGING), speaking the DevTools protocol directly.
import { createRequire } from 'node:module';
import { createServer } from 'node:net';
import { waitFor } from './desktop.mjs';

const { ws: WebSocket } = createRequire(import.meta.url)('playwright-core/lib/utilsBundle');

// A port the system reports free; Chromium binds it moments later, so a clash needs another
// program to take that very port in between.
export async function debuggingPort() {
  const server = createServer();
  await new Promise((resolve, reject) => server.once('error', reject).listen(0, '127.0.0.1', resolve));
  const { port } = server.address();
  await new Promise((resolve) => server.close(resolve));
  return port;
}

export async function pageTargets(port, count) {
  return waitFor(async () => {
    try {
      const list = await (await fetch(`http://127.0.0.1:${port}/json/list`)).json();
      const pages = list.filter((t) => t.type === 'page' && t.url.startsWith('lumikin://app/'));
      return pages.length === count && pages;
    } catch {
      return false;
    }
  }, { what: `${count} pages`, timeout: 30000 });
}

export async function connect(target) {
  const socket = new WebSocket(target.webSocketDebuggerUrl, { perMessageDeflate: false });
  await new Promise((resolve, reject) => { socket.once('open', resolve); socket.once('error', reject); });
  let next = 1;
  const pending = new Map();
  const listeners = [];
  socket.on('message', (data) => {
    const message = JSON.parse(String(data));
    if (message.id && pending.has(message.id)) {
      pending.get(message.id)(message);
      pending.delete(message.id);
    } else if (message.method) {
      for (const listen of listeners) listen(message);
    }
  });
  const send = (method, params = {}) => new Promise((resolve, reject) => {
    const id = next++;
    pending.set(id, (m) => (m.error ? reject(new Error(m.error.message)) : resolve(m.result)));
    socket.send(JSON.stringify({ id, method, params }));
  });
  return {
    send,
    onEvent: (listen) => listeners.push(listen),
    // Runs an async function's source in the page and answers its JSON-able result.
    async evaluate(source) {
      const { result, exceptionDetails } = await send('Runtime.evaluate',
        { expression: `(${source})()`, awaitPromise: true, returnByValue: true });
      if (exceptionDetails) throw new Error(exceptionDetails.exception?.description ?? exceptionDetails.text);
      return result.value;
    },
    close: () => socket.close(),
  };
}
