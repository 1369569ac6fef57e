// The host runs commands several at once: two of one kind sent together could land in either
// order and leave the older word standing (a window switched the wrong way round, a foot ratio
// from before the last framing). One is in flight at a time; when it is answered, the latest
// word given meanwhile follows, unless it only repeats the one sent last (with `repeats`, even
// then).

// sendInTurn(send, { held, repeats }): `tell(value)`; `held` is what the host holds before the
// first word.
export function sendInTurn(send, { held, repeats = false } = {}) {
  let sent = held;
  let wanted = held;
  let told = false; // a word given since the last one sent
  let sending = false;
  function next() {
    if (sending || !told) return;
    told = false;
    if (!repeats && Object.is(wanted, sent)) return;
    sending = true;
    sent = wanted;
    // The host's answers are never read.
    send(sent).catch(() => {}).then(() => {
      sending = false;
      next();
    });
  }
  return (value) => {
    wanted = value;
    told = true;
    next();
  };
}
