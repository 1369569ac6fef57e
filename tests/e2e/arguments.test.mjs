// The command line, read before anything starts: the real program, with no display at all and a
// home of its own, prints what was asked or a usage and leaves nothing behind.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { readdirSync, readFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { privateHome } from '../private-home.mjs';
import { PROGRAM } from './desktop.mjs';

const ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const VERSION = readFileSync(path.join(ROOT, 'CMakeLists.txt'), 'utf8').match(/project\(lumikin VERSION (\S+)/)[1];
const USAGE = /^사용법: lumikin \[-h \| --help \| --version\]\n.*-h, --help .*\n.*--version .*\n종료 상태:\n.*\n$/s;

const CASES = [
  { args: ['--help'], status: 0, stdout: USAGE, stderr: /^$/ },
  { args: ['-h'], status: 0, stdout: USAGE, stderr: /^$/ },
  { args: ['--version'], status: 0, stdout: new RegExp(`^Lumikin ${VERSION.replaceAll('.', '\\.')}\n$`), stderr: /^$/ },
  { args: ['--bogus'], status: 2, stdout: /^$/, stderr: /^알 수 없는 옵션입니다: --bogus\n사용법: lumikin / },
  { args: ['--help', 'stray'], status: 2, stdout: /^$/, stderr: /^알 수 없는 옵션입니다: stray\n사용법: lumikin / },
  { args: ['--replaced-version'], status: 2, stdout: /^$/, stderr: /^옵션에 값이 필요합니다: --replaced-version\n사용법: / },
];

test('the command line is answered before anything starts, without a display', () => {
  for (const { args, status, stdout, stderr } of CASES) {
    const dirs = privateHome('lumikin-args-');
    try {
      const env = { PATH: process.env.PATH, LANG: 'C.UTF-8', ...dirs.env };
      const run = spawnSync(PROGRAM, args, { env, encoding: 'utf8', timeout: 30000 });
      const what = `lumikin ${args.join(' ')}`;
      assert.equal(run.status, status, `${what}: exit status (stderr: ${run.stderr})`);
      assert.match(run.stdout, stdout, `${what}: standard output`);
      assert.match(run.stderr, stderr, `${what}: standard error`);
      // Nothing was made: no settings folder, no lock, no cache.
      for (const folder of ['config', 'data', 'cache', 'state', 'runtime', 'tmp']) {
        assert.deepEqual(readdirSync(path.join(dirs.root, folder)), [], `${what}: ${folder} stays empty`);
      }
    } finally {
      dirs.remove();
    }
  }
});

// What --help names: its options ("  -h, --help  …") and, under 종료 상태, its exit statuses ("  2  …").
function namedInUsage(usage) {
  const [options, statuses] = usage.split('종료 상태:\n');
  return {
    options: [...options.matchAll(/^ {2}(-[^ ].*?) {2,}/gm)].flatMap((m) => m[1].split(', ')),
    statuses: [...statuses.matchAll(/^ {2}(\d\S*) {2,}/gm)].map((m) => m[1]),
  };
}

// What the manual page names: each tagged paragraph's tag (".TP" then ".B"/".BR" line) in OPTIONS and EXIT STATUS.
function namedInManual(page) {
  const section = (name) => page.split(new RegExp(`^\\.SH ${name}\n`, 'm'))[1].split(/^\.SH /m)[0];
  const tags = (text) =>
    [...text.matchAll(/^\.TP\n\.BR? (.*)$/gm)].flatMap((m) => m[1].replaceAll('\\-', '-').split(/ *", " */).map((t) => t.replaceAll('"', '').trim()));
  return { options: tags(section('OPTIONS')), statuses: tags(section('EXIT STATUS')) };
}

test('the manual page names the options and exit statuses --help prints', () => {
  const dirs = privateHome('lumikin-args-');
  try {
    const run = spawnSync(PROGRAM, ['--help'], { env: { PATH: process.env.PATH, LANG: 'C.UTF-8', ...dirs.env }, encoding: 'utf8', timeout: 30000 });
    const usage = namedInUsage(run.stdout);
    assert.deepEqual(usage.options, ['-h', '--help', '--version']);
    assert.ok(usage.statuses.includes('2'), `--help names status 2: ${usage.statuses}`);
    const manual = namedInManual(readFileSync(path.join(ROOT, 'tools/release/lumikin.1'), 'utf8'));
    assert.deepEqual(manual, usage);
  } finally {
    dirs.remove();
  }
});
