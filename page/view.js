// The character's view settings: whole body or face, and opacity with hover reveal.

// isHovering(): the window takes the mouse or a press is in progress.
export function createView(canvas, isHovering) {
  const view = { opacity: 1, hoverReveal: true, mode: 'full' };

  // Only the canvas is dimmed, never the drawing buffer, so the hit test works at any opacity.
  function applyOpacity() {
    const shown = view.hoverReveal && isHovering() ? 1 : view.opacity;
    canvas.style.opacity = String(shown);
  }

  // Takes the host's view record; answers whether the mode changed.
  function set(next) {
    const before = view.mode;
    view.opacity = typeof next?.opacity === 'number' ? next.opacity : 1;
    view.hoverReveal = next?.hoverReveal !== false;
    view.mode = next?.mode === 'face' ? 'face' : 'full';
    applyOpacity();
    return view.mode !== before;
  }

  return { view, set, applyOpacity };
}
