// Models of other sizes and shapes than Nimbi, and the failures a user must be able to read.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { failure, json } from './fake-host.mjs';
import { armVrma, blockVrm } from './fixtures.mjs';
import { debugState, event, footRatios, launchBrowser, message, opaqueArea, openPage, until, withPage } from './harness.mjs';

let browser;
before(async () => {
  browser = await launchBrowser();
});
after(() => browser.close());

// A page asked to show /m/model.vrm; `setup` may change that and more of the host.
const withModel = (files, body, setup) =>
  withPage(browser, {
    files,
    setup(host) {
      host.handle('get_model', () => json('/m/model.vrm'));
      setup?.(host);
    },
  }, body);

const framed = ({ host }, count = 1) => until(() => footRatios(host).length >= count, { what: 'a foot ratio' });

describe('models of any size', () => {
  // The block figure is about 1.5 m tall at scale 1.
  for (const [name, scale] of [['25 m', 25 / 1.5], ['2 cm', 0.02 / 1.5]]) {
    test(`a ${name} model is drawn in full and in face view`, async () => {
      await withModel({ '/m/model.vrm': blockVrm({ scale }) }, async (session) => {
        await framed(session);
        const full = await until(() => opaqueArea(session.page), { what: 'the full view drawn' });
        assert.ok(full.bottom - full.top > 100, JSON.stringify(full));
        const reported = footRatios(session.host).length;
        await event(session.page, 'view', { mode: 'face' });
        await framed(session, reported + 1);
        const face = await until(() => opaqueArea(session.page), { what: 'the face view drawn' });
        assert.ok(face.bottom - face.top > 100, JSON.stringify(face));
      });
    });
  }
});

describe('an idle motion over the rest pose', () => {
  test('a motion for the left arm leaves the right arm lowered and the framing narrow', async () => {
    const files = { '/m/model.vrm': blockVrm(), '/m/idle.vrma': armVrma(0.7) };
    const listMotions = (host) => host.handle('list_motions', () => json({ idle: '/m/idle.vrma' }));
    let withIdle;
    await withModel(files, async (session) => {
      await framed(session);
      withIdle = await session.page.evaluate(() => {
        const { vrm, width } = window.__lumikinDebug.model;
        const z = (bone) => vrm.humanoid.getNormalizedBoneNode(bone).rotation.z;
        return { left: z('leftUpperArm'), right: z('rightUpperArm'), width };
      });
    }, listMotions);
    let atRest;
    await withModel({ '/m/model.vrm': blockVrm() }, async (session) => {
      await framed(session);
      atRest = await session.page.evaluate(() => window.__lumikinDebug.model.width);
    });
    assert.ok(Math.abs(withIdle.left - 0.7) < 0.02, `left arm z ${withIdle.left}`);
    assert.ok(Math.abs(withIdle.right - 1.2) < 0.02, `right arm z ${withIdle.right}`);
    // One arm raised by the motion, the other down: narrower than a T-pose, wider than at rest.
    assert.ok(withIdle.width < atRest * 1.45, `width ${withIdle.width}, at rest ${atRest}`);
  });
});

describe('start-up', () => {
  for (const on of [true, false]) {
    test(`the host's idle-actions flag (${on}) reaches the scheduler, which waits 5 to 10 s`, async () => {
      await withModel({ '/m/model.vrm': blockVrm() }, async (session) => {
        await framed(session);
        const state = await debugState(session.page);
        assert.equal(state.idleActions, on);
        assert.equal(state.action, null);
        assert.ok(state.nextActionIn > 4 && state.nextActionIn <= 10, `next action in ${state.nextActionIn} s`);
      }, (host) => host.handle('register_actions', () => json({ opacity: 1, hoverReveal: true, mode: 'full', idleActions: on })));
    });
  }
});

describe('failures the user can read', () => {
  test('a failing get_model says so on the message line', async () => {
    await withModel({}, async ({ page, host }) => {
      await until(async () => (await message(page)) !== '', { what: 'a message' });
      assert.equal(await message(page), '불러오기 실패: 설정을 읽을 수 없습니다');
      assert.equal(host.callsOf('read_file').length, 0);
    }, (host) => host.handle('get_model', () => failure('설정을 읽을 수 없습니다')));
  });

  test('a model without a head bone is refused in Korean, the library text going to the console', async () => {
    const session = await openPage(browser, {
      files: { '/m/model.vrm': blockVrm({ without: ['head'] }) },
      setup: (host) => host.handle('get_model', () => json('/m/model.vrm')),
    });
    try {
      const warnings = [];
      session.page.on('console', (m) => m.type() === 'warning' && warnings.push(m.text()));
      await until(async () => (await message(session.page)) !== '불러오는 중…' && (await message(session.page)) !== '', { what: 'the failure' });
      assert.equal(await message(session.page), '필요한 뼈대가 없는 VRM 파일입니다: head');
      await until(() => warnings.some((w) => w.includes('required but not exist: head')), { what: 'the console line' });
    } finally {
      await session.close();
    }
  });
});
