// The resting picture comes round with the breathing sway: each moment of the sway's cycle is
// drawn once, kept as a picture, and shown again the next time round instead of being drawn,
// for as long as everything else the picture shows (gaze, blink, spring bones, lights, size,
// view, model) looks the same as when it was drawn. Showing a kept picture costs the window's
// compositing only; drawing the model costs the shared GPU thread twice that again.
//
// Moments are taken on a grid of CYCLE_STEPS a cycle, about the software rest rate. The sway is
// symmetric about its quarter cycles (sin θ and sin 3θ are the same at θ and π − θ), so a moment
// and its mirror show the same pose and may share one picture, which halves what is kept. Only
// the spring bones differ there: they lag the sway one way on the way out and the other way on
// the way back, by a few hundredths of a pixel, which MIRROR_SPRING_SLACK lets pass.
import * as THREE from 'three';
import { BREATH_CYCLE_S } from './idle-life.js';
import { looksSame } from './picture.js';

export const CYCLE_STEPS = 104;
export const MIRROR_SPRING_SLACK = 20;
// What one character's kept pictures may take (RGBA bytes); beyond it the oldest one goes.
export const KEPT_BYTES = 10 * 2 ** 20;
// Room around the model's box at load, as a share of its drawn height: the sway, the outline
// and hair that hangs beyond the box.
const BOX_MARGIN = 0.04;

const wrap = (k) => ((k % CYCLE_STEPS) + CYCLE_STEPS) % CYCLE_STEPS;

// The grid moment nearest to t (seconds): its slot in the cycle and its time.
export function restMoment(t) {
  const k = Math.round((t / BREATH_CYCLE_S) * CYCLE_STEPS);
  return { slot: wrap(k), t: (k * BREATH_CYCLE_S) / CYCLE_STEPS };
}

export const mirrorSlot = (slot) => wrap(CYCLE_STEPS / 2 - slot);

// Where the model lies in the drawing buffer ({ x, y, width, height } in buffer pixels, y from
// the top): its box at load projected, with room around it, within the buffer.
const corner = new THREE.Vector3();
export function pictureBox(stage, model) {
  const { camera, renderer } = stage;
  camera.updateMatrixWorld();
  const W = renderer.domElement.width;
  const H = renderer.domElement.height;
  const half = { x: model.width / 2, y: model.height / 2, z: 0 };
  let [x0, y0, x1, y1] = [Infinity, Infinity, -Infinity, -Infinity];
  for (const sx of [-1, 1])
    for (const sy of [-1, 1])
      for (const sz of [-1, 1]) {
        corner.set(model.center.x + sx * half.x, model.center.y + sy * half.y, model.center.z + sz * half.z);
        model.vrm.scene.localToWorld(corner).project(camera);
        const x = ((corner.x + 1) / 2) * W;
        const y = ((1 - corner.y) / 2) * H;
        [x0, y0, x1, y1] = [Math.min(x0, x), Math.min(y0, y), Math.max(x1, x), Math.max(y1, y)];
      }
  const margin = (y1 - y0) * BOX_MARGIN;
  const left = Math.max(0, Math.floor(x0 - margin));
  const top = Math.max(0, Math.floor(y0 - margin));
  const right = Math.min(W, Math.ceil(x1 + margin));
  const bottom = Math.min(H, Math.ceil(y1 + margin));
  return { x: left, y: top, width: Math.max(0, right - left), height: Math.max(0, bottom - top) };
}

const sameBox = (a, b) => a.x === b.x && a.y === b.y && a.width === b.width && a.height === b.height;

// surface.keep(box) makes a layer that holds a copy of what the drawing buffer shows within box
// now: { show(), hide(), release() }; surface.live() shows the drawing buffer itself.
export function createRestCycle(surface) {
  const kept = new Map(); // slot -> { layer, values }, oldest first
  let drawnFor = null; // { box, vrm } the kept pictures were drawn for
  let onScreen = null; // the kept picture shown, or null while the drawing buffer shows

  function drop() {
    live();
    for (const { layer } of kept.values()) layer.release();
    kept.clear();
    drawnFor = null;
  }

  function live() {
    if (!onScreen) return;
    onScreen.layer.hide();
    onScreen = null;
    surface.live();
  }

  // Kept pictures of another size, place or model are of no more use.
  function follow(box, vrm) {
    if (drawnFor && (drawnFor.vrm !== vrm || !sameBox(drawnFor.box, box))) drop();
    drawnFor = { box, vrm };
  }

  return {
    // Shows the kept picture of the slot (or of its mirror) that looks the same as `picture`;
    // answers its values, or null when there is none and the step must be drawn.
    show(slot, picture, box, vrm) {
      follow(box, vrm);
      const own = kept.get(slot);
      const mirror = kept.get(mirrorSlot(slot));
      const found = own && looksSame(own.values, picture) ? own : mirror && looksSame(mirror.values, picture, MIRROR_SPRING_SLACK) ? mirror : null;
      if (!found) {
        live();
        return null;
      }
      if (found !== onScreen) {
        onScreen?.layer.hide();
        found.layer.show();
        onScreen = found;
      }
      return found.values;
    },
    // Keeps what was just drawn for the slot.
    keep(slot, picture, box, vrm) {
      follow(box, vrm);
      const bytes = box.width * box.height * 4;
      if (bytes === 0 || bytes > KEPT_BYTES) return;
      kept.get(slot)?.layer.release();
      kept.delete(slot);
      while ((kept.size + 1) * bytes > KEPT_BYTES) {
        const [oldest, { layer }] = kept.entries().next().value;
        layer.release();
        kept.delete(oldest);
      }
      kept.set(slot, { layer: surface.keep(box), values: Float64Array.from(picture.values) });
    },
    // The drawing buffer shows again (something moves, the pointer is over the window).
    live,
    drop,
    get size() {
      return kept.size;
    },
    get showing() {
      return onScreen != null;
    },
  };
}
