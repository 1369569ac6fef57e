// Morph targets of the face mesh and the VRM expressions made from them.

// One morph target per face movement; blink is both blinkLeft and blinkRight at once.
export const MORPHS = [
  'happy', 'angry', 'sad', 'relaxed', 'surprised',
  'aa', 'ih', 'ou', 'ee', 'oh',
  'blinkLeft', 'blinkRight',
  'lookUp', 'lookDown', 'lookLeft', 'lookRight',
];

const EMOTIONS = ['happy', 'angry', 'sad', 'relaxed', 'surprised'];
const BLINKS = ['blink', 'blinkLeft', 'blinkRight'];

// Emotions that move the lids fade the blink out, or lids would close twice; closed eyes fade
// the gaze out, so that the irises settle in the middle behind the lids.
function overrides(name) {
  return {
    overrideBlink: EMOTIONS.includes(name) ? 'blend' : 'none',
    overrideLookAt: name === 'happy' || BLINKS.includes(name) ? 'blend' : 'none',
    overrideMouth: 'none',
  };
}

export function presetExpressions(faceNode) {
  const bind = (morph) => ({ node: faceNode, index: MORPHS.indexOf(morph), weight: 1 });
  const preset = {};
  for (const name of [...MORPHS.slice(0, 10), ...BLINKS, ...MORPHS.slice(12)]) {
    const morphs = name === 'blink' ? ['blinkLeft', 'blinkRight'] : [name];
    preset[name] = { morphTargetBinds: morphs.map(bind), isBinary: false, ...overrides(name) };
  }
  return preset;
}
