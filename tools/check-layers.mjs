#!/usr/bin/env node
// The core's layers only point down. Reads every quoted include under core/ and fails on an
// include from a lower layer into a higher one, on a loop between the core's folders, on an
// include of a header that is not the core's own (platform/, shell/), on per-system conditionals
// or sources, and on the core library linking platform/.
import { existsSync, readFileSync, readdirSync } from 'node:fs';
import { dirname, join, normalize, relative } from 'node:path';
import { fileURLToPath } from 'node:url';

// Lowest first: a file may include its own layer's files and those of the layers below it.
export const LAYERS = ['ground', 'placement', 'character', 'doors', 'main'];
// Headers the build writes; they name no folder of the core.
const GENERATED = new Set(['build_settings.h']);
const SOURCE = /\.(h|cpp)$/;
const INCLUDE = /^\s*#\s*include\s*"([^"]+)"/;

function sourcesUnder(folder) {
  return readdirSync(folder, { withFileTypes: true, recursive: true })
    .filter((entry) => entry.isFile() && SOURCE.test(entry.name))
    .map((entry) => join(entry.parentPath ?? entry.path, entry.name));
}

// "placement/windows" for core/placement/windows/x.h; a file that lies in a layer's own folder is
// a part by itself: "ground/geometry" for core/ground/geometry.h and .cpp.
function folderOf(coreRelative) {
  const parts = coreRelative.split('/');
  return parts.length > 2 ? parts.slice(0, 2).join('/') : coreRelative.replace(SOURCE, '');
}

function layerOf(folder) {
  return LAYERS.indexOf(folder.split('/')[0]);
}

// A quoted include resolves beside the including file first, then from the core's root.
function resolveInCore(core, file, name) {
  for (const candidate of [join(dirname(file), name), join(core, name)]) {
    if (existsSync(candidate)) return relative(core, normalize(candidate));
  }
  return null;
}

// Every cycle's folders in order, found by a depth-first walk of the folder graph.
function findLoops(edges) {
  const loops = [];
  const state = new Map(); // folder -> 'open' | 'done'
  const path = [];
  const visit = (folder) => {
    state.set(folder, 'open');
    path.push(folder);
    for (const next of [...(edges.get(folder) ?? [])].sort()) {
      if (state.get(next) === 'open') loops.push([...path.slice(path.indexOf(next)), next]);
      else if (!state.has(next)) visit(next);
    }
    path.pop();
    state.set(folder, 'done');
  };
  for (const folder of [...edges.keys()].sort()) if (!state.has(folder)) visit(folder);
  return loops;
}

export function checkLayers(root) {
  const core = join(root, 'core');
  const faults = [];
  const edges = new Map();
  for (const file of sourcesUnder(core)) {
    const from = relative(core, file);
    const fromFolder = folderOf(from);
    if (layerOf(fromFolder) < 0) {
      faults.push(`${from}: lies outside the layers (${LAYERS.join(', ')})`);
      continue;
    }
    const lines = readFileSync(file, 'utf8').split('\n');
    lines.forEach((line, index) => {
      const where = `core/${from}:${index + 1}`;
      if (/\b_WIN32\b/.test(line)) faults.push(`${where}: per-system code belongs in platform/`);
      const match = INCLUDE.exec(line);
      if (!match || GENERATED.has(match[1])) return;
      const target = resolveInCore(core, file, match[1]);
      if (!target) {
        const owner = ['platform', 'shell'].find((other) => existsSync(join(root, other, match[1])));
        faults.push(`${where}: includes "${match[1]}", ${owner ? `a header of ${owner}/` : 'no header of the core'}`);
        return;
      }
      const toFolder = folderOf(target);
      if (layerOf(toFolder) > layerOf(fromFolder))
        faults.push(`${where}: ${fromFolder} includes ${target} of the higher layer ${toFolder.split('/')[0]}`);
      if (toFolder !== fromFolder) {
        if (!edges.has(fromFolder)) edges.set(fromFolder, new Set());
        edges.get(fromFolder).add(toFolder);
      }
    });
  }
  for (const loop of findLoops(edges)) faults.push(`folders include each other: ${loop.join(' → ')}`);
  const cmake = readFileSync(join(core, 'CMakeLists.txt'), 'utf8');
  const links = cmake.match(/target_link_libraries\(\s*lumikin_core\b[^)]*\)/g) ?? [];
  if (links.some((line) => /lumikin_platform/.test(line))) faults.push('core/CMakeLists.txt: the core library links platform/');
  // One core for every system: a source chosen by system is a platform/ implementation of a core interface.
  if (/\b(WIN32|UNIX|APPLE|CMAKE_SYSTEM_NAME)\b/.test(cmake)) faults.push('core/CMakeLists.txt: chooses sources by system, which belong in platform/');
  return faults;
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const root = process.argv[2] ?? join(dirname(fileURLToPath(import.meta.url)), '..');
  const faults = checkLayers(root);
  for (const fault of faults) console.error(fault);
  if (faults.length) process.exit(1);
  console.log(`core layers: ${LAYERS.join(' < ')}; every include points down`);
}
