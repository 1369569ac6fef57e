// The JavaScript the project writes: the page (browser modules) and the tests and tools (Node).
// Installed libraries and the build's vendor copies are not ours to check.
import js from '@eslint/js';
import globals from 'globals';

export default [
  { ignores: ['node_modules/', 'build*/', 'test-output/'] },
  js.configs.recommended,
  {
    files: ['page/**/*.js', 'tools/bench/bare-viewer/**/*.js'],
    languageOptions: { globals: globals.browser },
  },
  {
    files: ['**/*.mjs'],
    // Tests and tools run on Node; the functions they hand to a page run there, beside its `fenn`.
    languageOptions: { globals: { ...globals.node, ...globals.browser, fenn: 'readonly' } },
  },
];
