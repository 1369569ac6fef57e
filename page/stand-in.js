// Where the window takes the pointer besides the character's own pixels: over the message line
// while it shows, above the character's feet (below them the window reaches past the floor, over
// whatever lies there, a taskbar or its tray), and, while no character is drawn (a model that failed to load, a lost WebGL
// context), over the window's central third, so that a window showing only a message still
// opens its menu on a right click and can be carried.

// messageBox(): the message line's box in CSS pixels ({ left, top, right, bottom }), or null
// while it shows nothing; drawsCharacter(): whether a character is on screen; size(): the
// window's { width, height } in CSS pixels; feetY(): the feet's line in CSS pixels from the top.
export function createStandIn({ messageBox, drawsCharacter, size, feetY }) {
  const inside = (box, x, y) => box != null && x >= box.left && x < box.right && y >= box.top && y < box.bottom;

  return function standsIn(x, y) {
    if (y < feetY() && inside(messageBox(), x, y)) return true;
    if (drawsCharacter()) return false;
    const { width, height } = size();
    return inside({ left: width / 3, right: (width * 2) / 3, top: height / 3, bottom: (height * 2) / 3 }, x, y);
  };
}

// The box of an element that shows, or null while it is empty or hidden.
export function shownBox(element) {
  if (!element.textContent) return null;
  const r = element.getBoundingClientRect();
  return r.width > 0 && r.height > 0 ? { left: r.left, top: r.top, right: r.right, bottom: r.bottom } : null;
}
