// The layer check against small made-up trees: each fault it must name, and a tree it must pass.
import assert from 'node:assert/strict';
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { test } from 'node:test';
import { checkLayers } from '../../tools/check-layers.mjs';

const CMAKE = 'add_library(lumikin_core STATIC ${CORE_SOURCES})\ntarget_link_libraries(lumikin_core PUBLIC Threads::Threads)\n';

// A tree whose every include points down.
const SOUND = {
  'core/CMakeLists.txt': CMAKE,
  'core/ground/geometry.h': '#pragma once\n',
  'core/ground/settings/settings.h': '#include "ground/geometry.h"\n#include "build_settings.h"\n',
  'core/ground/settings/settings.cpp': '#include "settings.h"\n',
  'core/placement/windows/windows.h': '#include "ground/settings/settings.h"\n',
  'core/placement/dragging/dragging.cpp': '#include "placement/windows/windows.h"\n',
  'core/doors/menu/menu.h': '#include "placement/dragging/../windows/windows.h"\n',
  'core/main/setup.cpp': '#include "doors/menu/menu.h"\n',
  'platform/frames.h': '#include "ground/geometry.h"\n',
  'platform/durable_io.h': '#pragma once\n',
};

function withTree(files, run) {
  const root = mkdtempSync(join(tmpdir(), 'layers-'));
  try {
    for (const [path, text] of Object.entries(files)) {
      mkdirSync(dirname(join(root, path)), { recursive: true });
      writeFileSync(join(root, path), text);
    }
    return run(root);
  } finally {
    rmSync(root, { recursive: true, force: true });
  }
}

test('a tree whose includes all point down passes', () => {
  assert.deepEqual(
    withTree(SOUND, (root) => checkLayers(root)),
    [],
  );
});

const FAULTS = [
  {
    name: 'an include into a higher layer',
    files: { 'core/ground/settings/settings.cpp': '#include "settings.h"\n#include "placement/windows/windows.h"\n' },
    fault: /ground\/settings\/settings\.cpp:2: ground\/settings includes placement\/windows\/windows\.h of the higher layer placement/,
  },
  {
    name: 'a loop between two folders of one layer',
    files: { 'core/placement/windows/windows.h': '#include "placement/dragging/dragging.h"\n', 'core/placement/dragging/dragging.h': '#include "placement/windows/windows.h"\n' },
    fault: /folders include each other: placement\/(windows|dragging) → placement\/(windows|dragging) → /,
  },
  {
    name: 'a loop through three folders',
    files: {
      'core/doors/menu/menu.h': '#include "doors/gallery/gallery.h"\n',
      'core/doors/gallery/gallery.h': '#include "doors/page/page.h"\n',
      'core/doors/page/page.h': '#include "doors/menu/menu.h"\n',
    },
    fault: /folders include each other: doors\/gallery → doors\/page → doors\/menu → doors\/gallery/,
  },
  {
    name: 'a header of platform/',
    files: { 'core/ground/settings/settings.cpp': '#include "durable_io.h"\n' },
    fault: /settings\.cpp:1: includes "durable_io\.h", a header of platform\//,
  },
  {
    name: 'a header found nowhere in the core',
    files: { 'core/ground/settings/settings.cpp': '#include "settings_old.h"\n' },
    fault: /includes "settings_old\.h", no header of the core/,
  },
  {
    name: 'per-system conditional code',
    files: { 'core/ground/settings/settings.cpp': '#include "settings.h"\n#ifdef _WIN32\n#endif\n' },
    fault: /settings\.cpp:2: per-system code belongs in platform\//,
  },
  {
    name: 'a file outside the layers',
    files: { 'core/host.h': '#pragma once\n' },
    fault: /host\.h: lies outside the layers/,
  },
  {
    name: 'the core library linking platform/',
    files: { 'core/CMakeLists.txt': `${CMAKE}target_link_libraries(lumikin_core PRIVATE\n  lumikin_platform_base)\n` },
    fault: /the core library links platform\//,
  },
  {
    name: 'a core source chosen by system',
    files: { 'core/CMakeLists.txt': `${CMAKE}if(WIN32)\n  list(REMOVE_ITEM CORE_SOURCES install_linux.cpp)\nendif()\n` },
    fault: /chooses sources by system, which belong in platform\//,
  },
];

for (const { name, files, fault } of FAULTS) {
  test(`the check names ${name}`, () => {
    const faults = withTree({ ...SOUND, ...files }, (root) => checkLayers(root));
    assert.ok(
      faults.some((text) => fault.test(text)),
      faults.join('\n'),
    );
  });
}
