// Loads the model the host names, with an optional looping idle motion beside it, and measures
// it. Loads may overlap: only the newest one is handed on, and only its failure is shown.
import * as THREE from 'three';
import { VRMUtils } from '@pixiv/three-vrm';
import { glbProblem, vrmFileProblem } from './glb-check.js';
import { headMeasure } from './head.js';
import { createIdleMotion } from './idle-motion.js';
import { clipFromVrma, createOwnMotion, loadOwnMotions, ownMotionEntries } from './own-motions.js';
import { ModelFailure, NOT_VRM_REASON } from './model-failure.js';
import { createPose, poseBones } from './pose.js';
import { measureReach } from './model-reach.js';
import { createPoseGuard } from './pose-guard.js';
import { drawnVertices } from './skinned-vertices.js';
import { textureCheckPlugin } from './texture-check.js';

export const NO_MODEL_TEXT = 'VRM 모델이 없습니다. 우클릭 → 모델 바꾸기';
export const LOADING_TEXT = '불러오는 중…';
export const FAILED_PREFIX = '불러오기 실패: ';
// Lowers the arms from the T-pose wherever no idle motion poses them.
const REST_ARMS = [
  ['leftUpperArm', -1.2],
  ['rightUpperArm', 1.2],
];
// three-vrm's refusal of a model without a required bone, and what the user reads instead.
const MISSING_BONES = /humanoid bones are required but not exist: (.+)$/;
const MISSING_BONES_TEXT = '필요한 뼈대가 없는 VRM 파일입니다: ';

class Overtaken extends Error {}

// The glTF parser wants an ArrayBuffer of its own; the bridge's bytes may be a view into a larger one.
function ownBuffer(bytes) {
  const whole = bytes.byteOffset === 0 && bytes.byteLength === bytes.buffer.byteLength;
  return whole ? bytes.buffer : bytes.slice().buffer;
}

// The message-line text for a failed load. Host rejections and the page's own failures are
// plain Korean texts; a library's refusal keeps its own text, whole on the console.
export function failureText(error) {
  if (typeof error === 'string') return FAILED_PREFIX + error;
  if (error instanceof ModelFailure) return FAILED_PREFIX + error.message;
  console.warn(error);
  const reason = error?.message ?? String(error);
  const missing = MISSING_BONES.exec(reason);
  return missing ? MISSING_BONES_TEXT + missing[1] : FAILED_PREFIX + reason;
}

export function prepareModel(gltf, vrm) {
  VRMUtils.removeUnnecessaryVertices(gltf.scene);
  VRMUtils.combineSkeletons(gltf.scene);
  VRMUtils.rotateVRM0(vrm);
  // A posed or lifted body must never lose a part to culling.
  vrm.scene.traverse((obj) => {
    obj.frustumCulled = false;
  });
}

// The front of the soles: seen from the camera's height the toes reach lower in the picture
// than the middle of the body's bottom, so the feet line is taken there. Measured like the head.
const SOLE_BAND = 0.03;
function solesMeasure(box) {
  const band = box.min.y + (box.max.y - box.min.y) * SOLE_BAND;
  let front = -Infinity;
  return {
    visit(v) {
      if (v.y <= band && v.z > front) front = v.z;
    },
    record: () => (Number.isFinite(front) ? front : box.getCenter(new THREE.Vector3()).z),
  };
}

// Puts the model into its starting pose (the idle motion's first moment, the rest pose on the
// arms it leaves alone) and measures it there. `own`: the model's own motions ({ key, label,
// group, clip }).
export function measureModel(vrm, motion, own = []) {
  const bone = poseBones(vrm);
  for (const [name, z] of REST_ARMS) {
    const arm = bone(name);
    if (arm && !motion?.drives(vrm.humanoid.getNormalizedBoneNode(name))) arm.z = z;
  }
  motion?.update(0);
  vrm.update(0);
  vrm.scene.updateMatrixWorld(true);
  // Skinning every vertex is dear: one walk serves the box (from the bounds it leaves on the
  // meshes) and both measurements.
  const drawn = drawnVertices(vrm.scene);
  const box = new THREE.Box3().setFromObject(vrm.scene);
  const size = box.getSize(new THREE.Vector3());
  const pose = createPose(vrm, size.y);
  const soles = solesMeasure(box);
  const head = headMeasure(vrm, box);
  const v = new THREE.Vector3();
  for (let i = 0; i < drawn.length; i += 3) {
    v.fromArray(drawn, i);
    soles.visit(v);
    head?.visit(v);
  }
  return {
    vrm,
    mixer: motion?.mixer ?? null,
    playIdle: motion?.update ?? null,
    height: size.y,
    width: size.x,
    center: box.getCenter(new THREE.Vector3()),
    solesZ: soles.record(),
    base: pose.base,
    baseTurn: pose.baseTurn,
    head: head?.record() ?? null,
    ctx: pose.ctx,
    resetPose: pose.reset,
    reach: measureReach(vrm.scene, drawn),
    keepGoodPose: createPoseGuard(vrm).keep,
    ownMotions: own.map(({ key, label, group, clip }) => ({ key, label, group, motion: createOwnMotion(vrm, clip) })),
  };
}

export function createModelLoader({ fenn, loader, showMessage, swapIn }) {
  let loadSeq = 0;
  loader.register(textureCheckPlugin);

  // The container is checked first: the loader would take a cut-off file half-made. Parsed where
  // the bytes lie: through a blob URL they would travel to the browser process and back, which
  // with many characters starting at once keeps the shared renderer waiting.
  async function loadGltf(path, problemOf = glbProblem) {
    const bytes = await fenn.readFile(path);
    // Start-up marks, read by tools/bench/startup-timeline.mjs.
    performance.mark('file-read');
    const problem = problemOf(bytes);
    if (problem) throw new ModelFailure(problem);
    return loader.parseAsync(ownBuffer(bytes), '');
  }

  // Any failure here just means no idle motion.
  async function loadIdleMotion(vrm, path) {
    try {
      if (typeof path !== 'string') return null;
      const animation = (await loadGltf(path)).userData.vrmAnimations?.[0];
      return animation ? createIdleMotion(vrm, animation) : null;
    } catch {
      return null;
    }
  }

  // The motion files beside the model (as listed): the looping idle one, and the model's own actions.
  async function loadMotions(vrm, listed) {
    const [idle, own] = await Promise.all([
      loadIdleMotion(vrm, listed?.idle),
      loadOwnMotions(ownMotionEntries(listed), async (path) => clipFromVrma(await loadGltf(path), vrm)),
    ]);
    return { idle, own };
  }

  async function load(path, isNewest, keep) {
    // Asked for while the model is read and parsed; a failed brightness still fails the load.
    const brightness = fenn.getBrightness(path);
    brightness.catch(() => {});
    const listed = fenn.listMotions(path).catch(() => ({}));
    const gltf = await loadGltf(path, vrmFileProblem);
    keep(gltf.scene);
    performance.mark('model-parsed');
    const vrm = gltf.userData.vrm;
    if (!vrm) throw new ModelFailure(NOT_VRM_REASON);
    if (!isNewest()) throw new Overtaken();
    prepareModel(gltf, vrm);
    const { idle, own } = await loadMotions(vrm, await listed);
    if (!isNewest()) {
      idle?.mixer.stopAllAction();
      throw new Overtaken();
    }
    const record = measureModel(vrm, idle, own);
    performance.mark('model-measured');
    return { record, brightness: await brightness };
  }

  return async function loadModel(path) {
    if (!path) {
      showMessage(NO_MODEL_TEXT);
      return;
    }
    const ticket = ++loadSeq;
    const isNewest = () => ticket === loadSeq;
    showMessage(LOADING_TEXT);
    let parsed = null;
    let loaded;
    try {
      loaded = await load(path, isNewest, (scene) => (parsed = scene));
    } catch (error) {
      if (parsed) VRMUtils.deepDispose(parsed);
      if (isNewest() && !(error instanceof Overtaken)) showMessage(failureText(error));
      return;
    }
    swapIn(loaded.record, loaded.brightness);
  };
}
