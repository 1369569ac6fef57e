// Benchmark, not a test: how far a resting picture may lie from the live drawing of the same
// moment, in pixels at 288×384 (a pixel counts when any RGBA channel differs by more than 8).
// The built-in model at rest in headless Chromium; at moments spread over the breathing cycle the
// live pose is drawn, then the same pose with the breathing off by its full tolerance, with every
// bone turned by its full tolerance, and with both at once: the worst a held or skipped frame
// can show, since a frame is drawn again as soon as any of them is exceeded.
//   node tools/bench/rest-fidelity.mjs [moments]
import { launchBrowser, openPage, until, footRatios } from '../../tests/browser/harness.mjs';
import { median } from './bench-programs.mjs';

const MOMENTS = Number(process.argv[2] ?? 12);
const VIEWPORT = { width: 288, height: 384 };

function measure() {
  return (async () => {
    const { boneReaches, metresPerPixel, SHIFT_PX } = await import('./picture.js');
    const { breathTolerance } = await import('./held-breath.js');
    const debug = window.__lumikinDebug;
    const renderer = debug.renderer;
    const model = debug.model;
    const gl = renderer.getContext();
    const stage = { camera: debug.camera, renderer };
    const scene = model.vrm.scene.parent;
    const w = gl.drawingBufferWidth;
    const h = gl.drawingBufferHeight;
    const shot = () => {
      renderer.render(scene, debug.camera);
      const px = new Uint8Array(w * h * 4);
      gl.readPixels(0, 0, w, h, gl.RGBA, gl.UNSIGNED_BYTE, px);
      return px;
    };
    const differing = (a, b) => {
      let n = 0;
      for (let i = 0; i < a.length; i += 4) {
        if (Math.abs(a[i] - b[i]) > 8 || Math.abs(a[i + 1] - b[i + 1]) > 8 || Math.abs(a[i + 2] - b[i + 2]) > 8 || Math.abs(a[i + 3] - b[i + 3]) > 8) n++;
      }
      return n;
    };
    const pixel = metresPerPixel(stage, model);
    const breath = breathTolerance(model.height, pixel);
    const bones = boneReaches(model.vrm);
    const saved = bones.map(({ bone }) => bone.quaternion.clone());
    const humanoid = model.vrm.humanoid;
    const spine = humanoid.getNormalizedBoneNode('spine');
    const chest = humanoid.getNormalizedBoneNode('chest') ?? spine;
    const turnBreath = (sign) => {
      spine.rotation.z += sign * breath;
      chest.rotation.x += sign * breath;
      humanoid.update();
    };
    const turnBones = () => {
      const q = new saved[0].constructor();
      for (const { bone, reach } of bones) bone.quaternion.multiply(q.setFromAxisAngle({ x: 1, y: 0, z: 0 }, (SHIFT_PX * pixel) / reach));
    };
    const restore = () => bones.forEach(({ bone }, i) => bone.quaternion.copy(saved[i]));
    const live = shot();
    turnBreath(1);
    const heldBreath = differing(live, shot());
    turnBreath(-1);
    restore();
    turnBones();
    const skipped = differing(live, shot());
    restore();
    turnBreath(1);
    turnBones();
    const both = differing(live, shot());
    turnBreath(-1);
    restore();
    return { heldBreath, skipped, both, breathTolerance: breath };
  })();
}

const browser = await launchBrowser();
const session = await openPage(browser, { viewport: VIEWPORT });
const rows = [];
try {
  await until(() => footRatios(session.host).length > 0, { what: 'the model', timeout: 60000 });
  for (let i = 0; i < MOMENTS; i++) {
    await new Promise((resolve) => setTimeout(resolve, 700));
    rows.push(await session.page.evaluate(measure));
  }
} finally {
  await session.close();
  await browser.close();
}
const worst = (key) => Math.max(...rows.map((r) => r[key]));
console.log(`${rows.length} moments at ${VIEWPORT.width}×${VIEWPORT.height}, breathing tolerance ${rows[0].breathTolerance.toFixed(4)} rad`);
console.log('| pixels differing from the live drawing | median | worst |');
console.log('|---|---|---|');
for (const [key, what] of [['heldBreath', 'breathing held at its tolerance'], ['skipped', 'every bone at its tolerance'], ['both', 'both at once']])
  console.log(`| ${what} | ${median(rows.map((r) => r[key]))} | ${worst(key)} |`);
