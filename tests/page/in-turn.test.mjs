// Words to a host that answers in its own time: one in flight at a time, the latest following.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { sendInTurn } from '../../page/in-turn.js';

// A host whose answers the test gives, one by one; `failing` answers with an error.
function slowHost() {
  const sent = [];
  const answers = [];
  let open = 0, most = 0;
  const send = (value) => {
    sent.push(value);
    most = Math.max(most, ++open);
    return new Promise((resolve, reject) => answers.push({ resolve, reject })).finally(() => open--);
  };
  const answer = async (failing = false) => {
    const next = answers.shift();
    if (failing) next.reject(new Error('refused'));
    else next.resolve();
    await new Promise((r) => setImmediate(r));
  };
  return { send, sent, answer, most: () => most };
}

test('words told while one is in flight follow it one at a time, the latest only', async () => {
  const host = slowHost();
  const tell = sendInTurn(host.send);
  tell(0.2);
  tell(0.3);
  tell(0.4);
  assert.deepEqual(host.sent, [0.2]);
  await host.answer(true); // a refused word does not stop the next
  assert.deepEqual(host.sent, [0.2, 0.4]);
  await host.answer();
  assert.deepEqual(host.sent, [0.2, 0.4]);
  assert.equal(host.most(), 1);
});

test('a word the host already holds is not sent again', async () => {
  const host = slowHost();
  const tell = sendInTurn(host.send, { held: true });
  tell(true);
  assert.deepEqual(host.sent, []);
  tell(false);
  tell(true); // the host will hold false: true follows it
  await host.answer();
  assert.deepEqual(host.sent, [false, true]);
});

test('with repeats, a word like the last one sent is sent again, in its turn', async () => {
  const host = slowHost();
  const tell = sendInTurn(host.send, { repeats: true });
  tell(0.2);
  tell(0.2);
  assert.deepEqual(host.sent, [0.2]);
  await host.answer();
  assert.deepEqual(host.sent, [0.2, 0.2]);
  await host.answer();
  assert.deepEqual(host.sent, [0.2, 0.2]);
});
