// A model's own VRMA motions become actions of that character.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { json } from './fake-host.mjs';
import { armVrma, blockVrm } from './fixtures.mjs';
import { debugState, event, footRatios, launchBrowser, until, withPage } from './harness.mjs';
import { toGlb } from '../../tools/model-gen/glb.mjs';
import { buildWaveVrma } from '../../tools/model-gen/vrma.mjs';

let browser;
before(async () => {
  browser = await launchBrowser();
});
after(() => browser.close());

const wave = () => {
  const { json: doc, bin } = buildWaveVrma();
  return new Uint8Array(toGlb(doc, bin));
};

test('"Wave.vrma" beside the model is offered as "vrma:Wave" in "내 동작" and plays over the idle motion', async () => {
  const files = { '/m/a.vrm': blockVrm(), '/m/idle.vrma': armVrma(0.7), '/m/Wave.vrma': wave(), '/m/Broken.vrma': new Uint8Array([1, 2, 3]) };
  const setup = (host) => {
    host.handle('get_model', () => json('/m/a.vrm'));
    host.handle('list_motions', () => json({ idle: '/m/idle.vrma', Wave: '/m/Wave.vrma', Broken: '/m/Broken.vrma' }));
  };
  await withPage(browser, { files, setup }, async ({ host, page }) => {
    const warnings = [];
    page.on('console', (m) => m.type() === 'warning' && warnings.push(m.text()));
    await until(() => footRatios(host).length > 0, { what: 'the model' });
    const lists = await until(() => {
      const calls = host.callsOf('register_actions');
      return calls.length >= 2 && calls.map((c) => c.args.list);
    }, { what: 'the actions offered again' });
    const list = lists.at(-1);
    assert.equal(list.length, 58);
    assert.deepEqual(list.slice(1, 57), lists[0].slice(1), 'the library keeps its keys and order');
    assert.deepEqual(list.at(-1), { key: 'vrma:Wave', label: 'Wave', group: '내 동작' });
    assert.equal(list[0].label, '모든 동작 차례로 보기 (57개)');

    const arms = () => page.evaluate(() => {
      const { vrm } = window.__lumikinDebug.model;
      const z = (bone) => vrm.humanoid.getNormalizedBoneNode(bone).rotation.z;
      return { left: z('leftUpperArm'), right: z('rightUpperArm') };
    });
    const rest = await arms();
    assert.ok(Math.abs(rest.right - 1.2) < 0.02, `right arm at rest ${rest.right}`);

    await event(page, 'play-action', 'vrma:Wave');
    assert.equal((await debugState(page)).action.key, 'vrma:Wave');
    // Raised: the arm turns from +1.2 towards -0.7 about z; the idle motion keeps the left arm.
    const raised = await until(async () => {
      const now = await arms();
      return now.right < 0 && now;
    }, { what: 'the right arm raised' });
    assert.ok(Math.abs(raised.left - 0.7) < 0.02, `left arm ${raised.left}`);
    await until(async () => (await debugState(page)).action === null, { what: 'the motion to end' });
    const after = await arms();
    assert.ok(Math.abs(after.right - 1.2) < 0.02 && Math.abs(after.left - 0.7) < 0.02, JSON.stringify(after));
    assert.ok(warnings.some((w) => w.includes('/m/Broken.vrma')), 'the broken file is named on the console');
  });
});
