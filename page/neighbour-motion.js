// On a software renderer every character's window is drawn through one chain (the engine's GPU
// thread, about 45 frames a second for all windows together). While one character moves, the
// resting ones step less often, so that the moving one gets most of those frames. The pages
// tell each other over a channel of their shared origin; nothing but "moving" goes over it.
const CHANNEL = 'lumikin-motion';
// A moving page says so this often, and counts as moving for this long after it last did.
export const TELL_EVERY_MS = 200;
export const HEARD_FOR_MS = 500;

// `channel` is a BroadcastChannel or a stand-in with postMessage and onmessage.
export function createNeighbourMotion(channel = new BroadcastChannel(CHANNEL)) {
  let toldAt = -Infinity;
  let heardAt = -Infinity;
  // Messages come on the sender's clock; the next look after one stamps it on this page's.
  let heard = false;
  channel.onmessage = () => {
    heard = true;
  };
  return {
    // This page moves at `now` (ms on its own clock).
    tell(now) {
      if (now - toldAt < TELL_EVERY_MS) return;
      toldAt = now;
      channel.postMessage('moving');
    },
    // Whether another page has moved lately.
    moving(now) {
      if (heard) {
        heard = false;
        heardAt = now;
      }
      return now - heardAt < HEARD_FOR_MS;
    },
  };
}
