// What decides that a resting character needs drawing: the memory of the picture on screen with
// its tolerances, and the moments of the breathing cycle whose pictures are kept and shared.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { BREATH_CYCLE_S, breathAt } from '../../page/idle-life.js';
import { createPictureMemory, looksSame } from '../../page/picture.js';
import { CYCLE_STEPS, MIRROR_SPRING_SLACK, mirrorSlot, restMoment } from '../../page/rest-cycle.js';

const picture = (values, tolerance = 0.01, springs = values.map(() => 0)) => ({ values, tolerances: values.map(() => tolerance), springs });

describe('the picture on screen', () => {
  test('a step is drawn when a value moved beyond its tolerance of the drawn one, or the layout changed', () => {
    const memory = createPictureMemory();
    const steps = [
      [picture([0, 1, 2]), true, 'the first picture'],
      [picture([0, 1, 2.005]), false, 'within the tolerance'],
      [picture([0, 1, 2.009]), false, 'still within it of the drawn one'],
      [picture([0, 1, 2.011]), true, 'beyond it, counted from the drawn one, not the last step'],
      [picture([0, 1, 2.011, 5]), true, 'one value more'],
      [picture([0, 1, 2.011, 5], 0), false, 'exactly the same'],
      [picture([0, 1, 2.0111, 5], 0), true, 'an exact value that moved at all'],
    ];
    for (const [step, drawn, what] of steps) assert.equal(memory.changed(step), drawn, what);
  });

  test('a kept picture shown instead is what later steps are measured from', () => {
    const memory = createPictureMemory();
    memory.changed(picture([0, 1]));
    memory.changed(picture([0, 1.02]));
    memory.shown(Float64Array.from([0, 1.015]));
    assert.equal(memory.changed(picture([0, 1.024])), false, 'within the tolerance of the shown one');
  });

  test('values a spring bone moves may differ by the slack asked for, the others never', () => {
    const shown = [0, 1];
    const springOnly = picture([0, 1 + 0.01 * (MIRROR_SPRING_SLACK - 1)], 0.01, [0, 1]);
    assert.equal(looksSame(shown, springOnly), false);
    assert.equal(looksSame(shown, springOnly, MIRROR_SPRING_SLACK), true);
    assert.equal(looksSame(shown, picture([0.02, 1], 0.01, [0, 1]), MIRROR_SPRING_SLACK), false);
  });
});

describe('the moments of the breathing cycle', () => {
  const close = (a, b) => Math.abs(a.spine - b.spine) < 1e-12 && Math.abs(a.chest - b.chest) < 1e-12;

  test('the sway repeats every cycle', () => {
    for (const t of [0.3, 2.9, 7.1]) assert.ok(close(breathAt(t), breathAt(t + BREATH_CYCLE_S)), `at ${t} s`);
  });

  test('a moment lies within half a step of the time asked, and its slot comes round with the cycle', () => {
    const step = BREATH_CYCLE_S / CYCLE_STEPS;
    for (const t of [0, 0.04, 1.234, 55.5]) {
      const moment = restMoment(t);
      assert.ok(Math.abs(moment.t - t) <= step / 2 + 1e-9, JSON.stringify({ t, moment }));
      assert.equal(restMoment(t + BREATH_CYCLE_S).slot, moment.slot);
    }
  });

  test('every slot shows the same pose as its mirror, and slots one apart do not', () => {
    for (let slot = 0; slot < CYCLE_STEPS; slot++) {
      const at = (s) => breathAt((s * BREATH_CYCLE_S) / CYCLE_STEPS);
      assert.ok(close(at(slot), at(mirrorSlot(slot))), `slot ${slot} and ${mirrorSlot(slot)}`);
      assert.equal(mirrorSlot(mirrorSlot(slot)), slot);
      assert.ok(!close(at(slot), at(slot + 1)), `slot ${slot} and the next`);
    }
  });
});
