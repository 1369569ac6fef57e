// Asks the host where the pointer is every 30 ms. Requests do not wait for each other; answers
// simply overwrite each other, and a failed one leaves everything as it was.

export const CURSOR_POLL_MS = 30;

const isCursor = (c) => c != null && [c.x, c.y, c.w, c.h].every(Number.isFinite) && c.w > 0 && c.h > 0;

export function startCursorPoll(fenn, onCursor) {
  setInterval(() => {
    fenn.cursor().then(
      (cursor) => {
        if (isCursor(cursor)) onCursor(cursor);
      },
      () => {},
    );
  }, CURSOR_POLL_MS);
}
