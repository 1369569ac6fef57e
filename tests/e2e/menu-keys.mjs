// Opens a character's menu with a right click on its body and walks it with the keyboard.
import { setTimeout as sleep } from 'node:timers/promises';
import { geometry, menuWindows, pointOnto, trayIcon, waitFor, x } from './desktop.mjs';

export async function openMenuOn(env, id) {
  const g = geometry(env, id);
  // The torso: the page only catches the pointer over the character's own pixels.
  await pointOnto(env, id, g.x + g.width / 2, g.y + g.height * 0.65);
  x(env, 'xdotool', ['click', '3']);
  await waitFor(() => menuWindows(env).length > 0, { what: 'the menu', timeout: 5000 });
}

export function chooseWithKeys(env, keys) {
  for (const key of keys) x(env, 'xdotool', ['key', '--delay', '80', key]);
}

// Opens the first character's menu from the tray icon, walks it with the keyboard and waits until
// it has closed.
export async function chooseFromTray(env, keys) {
  const icon = await waitFor(() => trayIcon(env), { what: 'the tray icon' });
  const g = geometry(env, icon);
  x(env, 'xdotool', ['mousemove', String(g.x + g.width / 2), String(g.y + g.height / 2), 'click', '1']);
  await waitFor(() => menuWindows(env).length > 0, { what: 'the menu', timeout: 5000 });
  await sleep(400); // keys typed before the menu takes the keyboard are lost
  chooseWithKeys(env, keys);
  await waitFor(() => menuWindows(env).length === 0, { what: 'the menu to close', timeout: 5000 });
}
