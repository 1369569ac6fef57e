// Opens a character's menu with a right click on its body and walks it with the keyboard.
import { setTimeout as sleep } from 'node:timers/promises';
import { geometry, waitFor, x } from './desktop.mjs';

export async function openMenuOn(env, id) {
  const g = geometry(env, id);
  // The torso: the page only catches the pointer over the character's own pixels.
  x(env, 'xdotool', ['mousemove', String(g.x + Math.round(g.width / 2)), String(g.y + Math.round(g.height * 0.65))]);
  await sleep(400);
  x(env, 'xdotool', ['click', '3']);
  await waitFor(() => menuOpen(env), { what: 'the menu', timeout: 5000 });
}

export function menuOpen(env) {
  return x(env, 'xdotool', ['search', '--onlyvisible', '--class', '^lumikin$']).split('\n').filter(Boolean)
    .some((id) => /_NET_WM_WINDOW_TYPE_POPUP_MENU/.test(x(env, 'xprop', ['-id', id, '_NET_WM_WINDOW_TYPE'])));
}

export function chooseWithKeys(env, keys) {
  for (const key of keys) x(env, 'xdotool', ['key', '--delay', '80', key]);
}
