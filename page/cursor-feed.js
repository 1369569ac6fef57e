// The host pushes where the pointer is (a `cursor` event when it moved while over or near the
// window, and once more when it leaves), or `{ away: true }` once when the pointer went where no
// position can be had (through XWayland, over a native window); a malformed one leaves
// everything as it was.

const isCursor = (c) => c != null && [c.x, c.y, c.w, c.h].every(Number.isFinite) && c.w > 0 && c.h > 0;

export function followCursor(fenn, onCursor, onAway) {
  fenn.onCursor((cursor) => {
    if (cursor?.away === true) onAway();
    else if (isCursor(cursor)) onCursor(cursor);
  });
}
