// HOME, the XDG folders and TMPDIR under one fresh folder for a program a test starts, so it
// never meets the user's own settings, sockets, caches or running programs.
import { mkdirSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';

// The variables that point a program at `root` (made if missing, private to this user).
export function privateDirs(root) {
  const dirs = { HOME: root, XDG_CONFIG_HOME: path.join(root, 'config'), XDG_DATA_HOME: path.join(root, 'data'),
                 XDG_CACHE_HOME: path.join(root, 'cache'), XDG_STATE_HOME: path.join(root, 'state'),
                 XDG_RUNTIME_DIR: path.join(root, 'runtime'), TMPDIR: path.join(root, 'tmp') };
  for (const dir of Object.values(dirs)) mkdirSync(dir, { recursive: true, mode: 0o700 });
  return dirs;
}

// A fresh folder with those variables; `remove` deletes it and everything in it.
export function privateHome(prefix) {
  const root = mkdtempSync(path.join(tmpdir(), prefix));
  return { root, env: privateDirs(root), remove: () => rmSync(root, { recursive: true, force: true }) };
}
