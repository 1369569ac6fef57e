// Pages telling each other that a character moves: heard by the others and not by the teller,
// for a while after the last word, and said no more often than needed.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { createNeighbourMotion, HEARD_FOR_MS, TELL_EVERY_MS } from '../../page/neighbour-motion.js';

// Channels that deliver, as a BroadcastChannel does, to every other one and not to the sender.
function channels(n) {
  const all = Array.from({ length: n }, () => ({
    posted: 0,
    onmessage: null,
    postMessage(data) {
      this.posted++;
      for (const other of all) if (other !== this) other.onmessage?.({ data });
    },
  }));
  return all;
}

test('a neighbour is heard moving until some time after it last said so, and a page never hears itself', () => {
  const [a, b] = channels(2);
  const [mover, rester] = [createNeighbourMotion(a), createNeighbourMotion(b)];
  assert.equal(rester.moving(0), false);
  mover.tell(0);
  // The rester's clock has its own origin: the word counts from the rester's next look.
  assert.equal(rester.moving(50000), true);
  assert.equal(rester.moving(50000 + HEARD_FOR_MS - 1), true);
  assert.equal(rester.moving(50000 + HEARD_FOR_MS), false);
  assert.equal(mover.moving(1), false);
});

test('a page moving on every frame says so a few times a second, enough to be heard throughout', () => {
  const [a, b] = channels(2);
  const [mover, rester] = [createNeighbourMotion(a), createNeighbourMotion(b)];
  let heardThroughout = true;
  for (let now = 0; now < 1000; now += 1000 / 60) {
    mover.tell(now);
    heardThroughout &&= rester.moving(now);
  }
  assert.equal(a.posted, Math.ceil(1000 / TELL_EVERY_MS));
  assert.ok(heardThroughout);
});
