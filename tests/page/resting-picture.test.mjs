// What decides that a resting character needs drawing: the memory of the last drawn picture with
// its tolerances, and the breathing sway held while it stays within its tolerance.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { createHeldBreath } from '../../page/held-breath.js';
import { breathAt } from '../../page/idle-life.js';
import { createPictureMemory } from '../../page/picture.js';

describe('the last drawn picture', () => {
  const picture = (values, tolerance = 0.01) => ({ values, tolerances: values.map(() => tolerance) });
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
});

describe('the held breathing sway', () => {
  const BREATH_TOLERANCE = 0.0025;
  // The held and live sway at 12 steps a second over a minute.
  function sway(tolerance) {
    const held = createHeldBreath();
    const steps = [];
    for (let i = 0; i < 720; i++) {
      const t = 100 + i / 12;
      steps.push({ held: { ...held.at(t, tolerance) }, live: breathAt(t) });
    }
    return steps;
  }

  test('never strays further from the live sway than its tolerance', () => {
    for (const { held, live } of sway(BREATH_TOLERANCE)) {
      assert.ok(Math.abs(held.spine - live.spine) <= BREATH_TOLERANCE, JSON.stringify({ held, live }));
      assert.ok(Math.abs(held.chest - live.chest) <= BREATH_TOLERANCE, JSON.stringify({ held, live }));
    }
  });

  test('changes far less often than holding the present pose would', () => {
    const steps = sway(BREATH_TOLERANCE);
    const changes = steps.filter((s, i) => i > 0 && s.held.chest !== steps[i - 1].held.chest).length;
    let present = null;
    let naive = 0;
    for (const { live } of steps) {
      const far = (a, b) => Math.abs(a - b) > BREATH_TOLERANCE;
      if (present && !far(present.spine, live.spine) && !far(present.chest, live.chest)) continue;
      if (present) naive++;
      present = live;
    }
    assert.ok(changes > 20 && changes < naive * 0.7, `${changes} changes, holding the present pose ${naive}`);
  });
});
