// The picture on screen and how far the stage has moved from it: what must be the same for the
// picture to stand (the drawing size, the lights, the lens, the model, its expressions), and an
// upper bound, in physical pixels, of how far any drawn point of the model has moved since across
// the view (from each node's turn, shift and growth times the reach of what hangs from it, and
// the camera's).
//
// Everything is written into buffers kept between frames: fresh arrays every step would keep the
// garbage collector busy in a renderer every character shares.
import * as THREE from 'three';

// An expression's weight may change this much before the picture is drawn again.
export const WEIGHT_TOLERANCE = 0.02;

// Model units (metres) one drawn pixel spans at `distance` from the camera.
function metresPerPixelAt(stage, distance) {
  const { camera, renderer } = stage;
  return (2 * distance * Math.tan(THREE.MathUtils.degToRad(camera.fov / 2))) / renderer.domElement.height;
}

// Model units one drawn pixel spans at the model's nearest: parts in front of its middle come
// out larger.
export function metresPerPixel(stage, model) {
  const distance = Math.abs(stage.camera.position.z - model.center.z);
  return metresPerPixelAt(stage, Math.max(distance / 2, distance - model.width / 2));
}

// Across the frame a point lies at most this far from the view's axis per unit of depth: a point
// moving along the view comes out shifted across it by up to this much of the way.
export function perspectiveOf(camera) {
  return Math.tan(THREE.MathUtils.degToRad(camera.fov / 2)) * Math.max(1, camera.aspect);
}

// The angle (radians) between two rotations, one given as four numbers at `at` in `shown`.
function turn(q, shown, at) {
  const dot = Math.abs(q.x * shown[at] + q.y * shown[at + 1] + q.z * shown[at + 2] + q.w * shown[at + 3]);
  return 2 * Math.acos(Math.min(1, dot));
}

function shift(v, shown, at) {
  return Math.hypot(v.x - shown[at], v.y - shown[at + 1], v.z - shown[at + 2]);
}

function write(v, into, at) {
  into[at] = v.x;
  into[at + 1] = v.y;
  into[at + 2] = v.z;
  if (v.w !== undefined) into[at + 3] = v.w;
}

const NODE = 10; // numbers kept per node: rotation, place, scale

// How far (metres, across the view) a node's turn since `shown[at]` moves what it carries, with
// its reach across and along the view; `turnedBy[tb]` is its parent's world rotation. Points
// moving along the view come out shifted by up to `perspective` times that.
function turnMoves(q, shown, at, turnedBy, tb, across, deep, perspective) {
  // The turn since, q · shown⁻¹, in the parent's frame.
  const [sx, sy, sz, sw] = [-shown[at], -shown[at + 1], -shown[at + 2], shown[at + 3]];
  const x = q.w * sx + q.x * sw + q.y * sz - q.z * sy;
  const y = q.w * sy - q.x * sz + q.y * sw + q.z * sx;
  const z = q.w * sz + q.x * sy - q.y * sx + q.z * sw;
  const w = q.w * sw - q.x * sx - q.y * sy - q.z * sz;
  const sin = Math.hypot(x, y, z);
  if (sin === 0) return 0;
  const angle = 2 * Math.atan2(sin, Math.abs(w));
  // Its axis in the world: the parent's rotation p applied to (x, y, z) / sin.
  const [px, py, pz, pw] = [turnedBy[tb], turnedBy[tb + 1], turnedBy[tb + 2], turnedBy[tb + 3]];
  const ux = x / sin;
  const uy = y / sin;
  const uz = z / sin;
  const tx = 2 * (py * uz - pz * uy);
  const ty = 2 * (pz * ux - px * uz);
  const tz = 2 * (px * uy - py * ux);
  const az = Math.abs(uz + pw * tz + (px * ty - py * tx));
  const axy = Math.sqrt(Math.max(0, 1 - az * az));
  // Turning about the view's axis moves points across it; about an axis across the view, what
  // lies deep moves across it and what lies across moves along it.
  return angle * (az * across + axy * deep + perspective * axy * across);
}

// A model's nodes and their reach (model-reach.js), remembered where they were last shown.
function createShownPose() {
  let pose = new Float64Array(0);
  let depth = new Float64Array(0);
  return {
    remember({ nodes }) {
      if (pose.length !== nodes.length * NODE) pose = new Float64Array(nodes.length * NODE);
      nodes.forEach((node, i) => {
        write(node.quaternion, pose, i * NODE);
        write(node.position, pose, i * NODE + 4);
        write(node.scale, pose, i * NODE + 7);
      });
    },
    // Metres across the view the farthest moved point has gone since: along each chain from the
    // scene down, what the nodes above it turned, shifted and grew adds up.
    moved({ nodes, parent, across, deep, turnedBy }, perspective) {
      if (depth.length !== nodes.length) depth = new Float64Array(nodes.length);
      let most = 0;
      for (let i = 0; i < nodes.length; i++) {
        const { quaternion, position, scale } = nodes[i];
        const at = i * NODE;
        const grown = Math.max(Math.abs(scale.x - pose[at + 7]), Math.abs(scale.y - pose[at + 8]), Math.abs(scale.z - pose[at + 9]));
        const own = turnMoves(quaternion, pose, at, turnedBy, i * 4, across[i], deep[i], perspective) +
          grown * (across[i] + deep[i]) + shift(position, pose, at + 4);
        depth[i] = own + (parent[i] >= 0 ? depth[parent[i]] : 0);
        if (depth[i] > most) most = depth[i];
      }
      return most;
    },
  };
}

// A number for each model shown, so that a new model is drawn even where it would look the same.
const ids = new WeakMap();
let lastId = 0;
function idOf(vrm) {
  if (!ids.has(vrm)) ids.set(vrm, ++lastId);
  return ids.get(vrm);
}

// What must stay (within its tolerance) for the picture to stand.
function createStanding() {
  const values = [];
  const tolerances = [];
  let shown = null;
  let n = 0;
  const add = (v, tolerance = 0) => {
    values[n] = v;
    tolerances[n++] = tolerance;
  };
  function read(stage, model) {
    const { renderer, camera } = stage;
    n = 0;
    add(renderer.domElement.width);
    add(renderer.domElement.height);
    add(renderer.clippingPlanes.length);
    add(stage.ambient.intensity);
    add(stage.keyLight.intensity);
    for (const e of camera.projectionMatrix.elements) add(e);
    add(model ? idOf(model.vrm) : 0);
    for (const expression of model?.vrm.expressionManager?.expressions ?? []) add(expression.weight, WEIGHT_TOLERANCE);
  }
  return {
    stands(stage, model) {
      read(stage, model);
      if (shown == null || shown.length !== n) return false;
      for (let i = 0; i < n; i++) if (Math.abs(values[i] - shown[i]) > tolerances[i]) return false;
      return true;
    },
    // What it shows now is on screen.
    remember(stage, model) {
      read(stage, model);
      shown = values.slice(0, n);
    },
    forget() {
      shown = null;
    },
  };
}

// The picture on screen. moved(stage, model) answers how far (physical pixels, at most) the
// stage would now draw any point from where the picture on screen has it: Infinity when what
// it shows changed otherwise, or nothing is on screen. shown() after drawing; forget() when the
// picture on screen is gone (a lost drawing surface came back empty).
export function createPicture() {
  const standing = createStanding();
  const pose = createShownPose();
  const camera = new Float64Array(NODE);
  let cut = 0;
  return {
    moved(stage, model) {
      if (!standing.stands(stage, model)) return Infinity;
      const cam = stage.camera;
      if (!model) return shift(cam.position, camera, 4) + turn(cam.quaternion, camera, 0) > 0 ? Infinity : 0;
      const pixel = metresPerPixel(stage, model);
      const distance = Math.abs(cam.position.z - model.center.z);
      // Turning the camera moves everything by its distance times the angle.
      const viewMoved = shift(cam.position, camera, 4) + turn(cam.quaternion, camera, 0) * distance + Math.abs(stage.cutPlane.constant - cut);
      return (viewMoved + pose.moved(model.reach, perspectiveOf(cam))) / pixel;
    },
    shown(stage, model) {
      standing.remember(stage, model);
      write(stage.camera.quaternion, camera, 0);
      write(stage.camera.position, camera, 4);
      cut = stage.cutPlane.constant;
      if (model) pose.remember(model.reach);
    },
    forget: standing.forget,
  };
}
