// Kept resting pictures on screen: each a 2D canvas holding a copy of part of the drawing buffer,
// laid over the WebGL canvas where that part lies. Showing one is a change of visibility, which
// the compositor shows without anything being drawn.

// The layers lie under the message line, above the WebGL canvas, and take no pointer events.
export function createRestLayers(canvas, ratio = () => window.devicePixelRatio) {
  const holder = document.createElement('div');
  holder.style.cssText = 'position:absolute;left:0;top:0;width:100%;height:100%;pointer-events:none';
  document.body.prepend(holder);

  return {
    keep(box) {
      const layer = document.createElement('canvas');
      layer.width = box.width;
      layer.height = box.height;
      const r = ratio();
      // No fade of its own: the canvas's opacity is taken over when it shows.
      layer.style.cssText = `position:absolute;left:${box.x / r}px;top:${box.y / r}px;width:${box.width / r}px;` +
        `height:${box.height / r}px;visibility:hidden;transition:none`;
      layer.getContext('2d').drawImage(canvas, box.x, box.y, box.width, box.height, 0, 0, box.width, box.height);
      holder.append(layer);
      return {
        show() {
          holder.style.opacity = canvas.style.opacity;
          layer.style.visibility = 'visible';
          canvas.style.visibility = 'hidden';
        },
        hide() {
          layer.style.visibility = 'hidden';
        },
        release() {
          layer.remove();
          layer.width = 0;
          layer.height = 0;
        },
      };
    },
    live() {
      canvas.style.visibility = '';
    },
  };
}
