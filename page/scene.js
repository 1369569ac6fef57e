// The renderer, camera, lights and the one glTF loader the page uses for models and motions.
import * as THREE from 'three';
import { GLTFLoader } from 'three/addons/loaders/GLTFLoader.js';
import { VRMLoaderPlugin } from '@pixiv/three-vrm';
import { VRMAnimationLoaderPlugin } from '@pixiv/three-vrm-animation';

// Physical light units; together close to π, the level three-vrm's own examples light with.
export const AMBIENT_LIGHT = 0.8;
export const KEY_LIGHT = 1.9;

// Whether WebGL is drawn by the CPU (llvmpipe, softpipe, SwiftShader).
function drawnByCpu(gl) {
  const info = gl.getExtension('WEBGL_debug_renderer_info');
  const name = String(gl.getParameter(info ? info.UNMASKED_RENDERER_WEBGL : gl.RENDERER));
  return /llvmpipe|softpipe|swiftshader|software/i.test(name);
}

// The hit test reads the last drawn frame back at any time, so the buffer must be preserved.
const makeRenderer = (antialias) => new THREE.WebGLRenderer({ alpha: true, antialias, preserveDrawingBuffer: true });

// On the CPU multisampling costs half of every frame: there the renderer goes without it and
// edges are a little rougher. Multisampling is chosen with the context, so only a GPU, where a
// context comes cheap, gets a second one; every page's context made on the CPU holds up the rest.
function createRenderer() {
  const plain = makeRenderer(false);
  if (drawnByCpu(plain.getContext())) return { renderer: plain, software: true };
  plain.dispose();
  plain.forceContextLoss();
  return { renderer: makeRenderer(true), software: false };
}

export function createStage() {
  const { renderer, software } = createRenderer();
  renderer.setPixelRatio(window.devicePixelRatio);
  renderer.setClearColor(0x000000, 0);
  renderer.outputColorSpace = THREE.SRGBColorSpace;
  // Brightness scales the lights; a tone curve with a soft shoulder keeps bright skin and cloth
  // from clipping to white while colours below the shoulder stay as they are.
  renderer.toneMapping = THREE.NeutralToneMapping;
  // Reading back compile logs waits on the GPU thread all pages share, once per shader.
  renderer.debug.checkShaderErrors = false;
  document.body.appendChild(renderer.domElement);

  const camera = new THREE.PerspectiveCamera(25, 1, 0.05, 50);
  const scene = new THREE.Scene();
  const ambient = new THREE.AmbientLight(0xffffff, AMBIENT_LIGHT);
  // Almost in front and above, so the face gets little shade.
  const keyLight = new THREE.DirectionalLight(0xffffff, KEY_LIGHT);
  keyLight.position.set(0.3, 1, 2);
  const lookTarget = new THREE.Object3D();
  scene.add(ambient, keyLight, lookTarget);

  // Face view: everything below the cut line is clipped; the constant is set every frame.
  const cutPlane = new THREE.Plane(new THREE.Vector3(0, 1, 0), 0);

  const loader = new GLTFLoader();
  loader.register((parser) => new VRMLoaderPlugin(parser));
  loader.register((parser) => new VRMAnimationLoaderPlugin(parser));

  function applyBrightness(value) {
    const factor = Number.isFinite(value) ? value : 1;
    ambient.intensity = AMBIENT_LIGHT * factor;
    keyLight.intensity = KEY_LIGHT * factor;
  }

  // The drawing buffer follows the window; the canvas's CSS size stays at 100% from the style sheet.
  function setSize(width, height) {
    renderer.setSize(width, height, false);
    camera.aspect = width / height;
    camera.updateProjectionMatrix();
  }
  // Sized to the window at once: a drawing buffer resized once the page has been shown waits for
  // the GPU thread that all pages share (about 90 ms for one window, far longer for ten).
  setSize(window.innerWidth, window.innerHeight);

  return { renderer, software, camera, scene, ambient, keyLight, lookTarget, cutPlane, loader, applyBrightness, setSize };
}
