// Draws the model with a gentle sway at the asked rate and counts the frames; nothing else.
import * as THREE from 'three';
import { GLTFLoader } from 'three/addons/loaders/GLTFLoader.js';
import { VRMLoaderPlugin, VRMUtils } from '@pixiv/three-vrm';

const params = new URLSearchParams(location.search);
const fps = Number(params.get('fps') ?? 0);
const renderer = new THREE.WebGLRenderer({ alpha: true, antialias: params.get('aa') !== '0', preserveDrawingBuffer: true });
renderer.setPixelRatio(window.devicePixelRatio);
renderer.setSize(window.innerWidth, window.innerHeight);
renderer.setClearColor(0x000000, 0);
renderer.outputColorSpace = THREE.SRGBColorSpace;
document.body.appendChild(renderer.domElement);

const camera = new THREE.PerspectiveCamera(25, window.innerWidth / window.innerHeight, 0.05, 50);
const scene = new THREE.Scene();
const key = new THREE.DirectionalLight(0xffffff, 1.9);
key.position.set(0.3, 1, 2);
scene.add(new THREE.AmbientLight(0xffffff, 0.8), key);

const stats = { frames: 0, steps: 0, drawn: 0, at: 0, shownAt: null };
window.__frames = stats;

const loader = new GLTFLoader();
loader.register((parser) => new VRMLoaderPlugin(parser));
// Qt 6.4 refuses fetch() to a custom scheme; XMLHttpRequest works.
const bytes = await new Promise((resolve, reject) => {
  const xhr = new XMLHttpRequest();
  xhr.open('GET', './model.vrm');
  xhr.responseType = 'arraybuffer';
  xhr.onload = () => resolve(xhr.response);
  xhr.onerror = reject;
  xhr.send();
});
// Start-up marks, read by tools/bench/startup-timeline.mjs.
performance.mark('file-read');
const { vrm } = (await loader.parseAsync(bytes, '')).userData;
performance.mark('model-parsed');
VRMUtils.rotateVRM0(vrm);
scene.add(vrm.scene);
const box = new THREE.Box3().setFromObject(vrm.scene);
const size = box.getSize(new THREE.Vector3());
const center = box.getCenter(new THREE.Vector3());
const distance = (Math.max(size.y, size.x / camera.aspect) * 1.6) / 2 / Math.tan(THREE.MathUtils.degToRad(12.5));
camera.position.set(center.x, center.y, center.z + distance);
camera.lookAt(center);

const timer = new THREE.Timer();
const interval = fps > 0 ? 1000 / fps : 0;
let nextAt = -Infinity;
function tick(now) {
  requestAnimationFrame(tick);
  stats.frames++;
  stats.at = now;
  if (interval) {
    if (now < nextAt - 2) return;
    nextAt = now - nextAt > interval ? now + interval : nextAt + interval;
  }
  stats.steps++;
  timer.update(now);
  const spine = vrm.humanoid.getNormalizedBoneNode('spine');
  if (spine) spine.rotation.z = Math.sin(0.8 * timer.getElapsed()) * 0.02;
  vrm.update(Math.min(timer.getDelta(), 0.1));
  renderer.render(scene, camera);
  stats.drawn++;
  stats.shownAt ??= performance.timeOrigin + performance.now();
}
requestAnimationFrame(tick);
