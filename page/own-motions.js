// The character's own motions: every VRMA file beside the model but the idle one becomes an
// action of that character, played once over whatever the body does, fading in and out.
import * as THREE from 'three';
import { smooth } from './action-utils.js';
import { clipFor, isFiniteClip, trackTarget } from './idle-motion.js';

export const OWN_GROUP = '내 동작';
export const OWN_KEY_PREFIX = 'vrma:';
export const IDLE_MOTION = 'idle';
// The host keeps only menu texts of at most this many bytes.
export const MENU_TEXT_MAX_BYTES = 80;
// Fade in and out over this long (at most half the motion).
export const OWN_FADE_S = 0.25;

const utf8 = new TextEncoder();

// The longest start of text that fits in maxBytes of UTF-8, never cutting a character in two.
export function cutToBytes(text, maxBytes) {
  let bytes = 0;
  let out = '';
  for (const ch of text) {
    bytes += utf8.encode(ch).length;
    if (bytes > maxBytes) break;
    out += ch;
  }
  return out;
}

// The motions list_motions answered, as menu entries with the file to load: idle left out, in
// name order, texts cut to what the host keeps; a name whose cut key is taken is left out.
export function ownMotionEntries(motions) {
  const names = Object.keys(motions ?? {})
    .filter((name) => name !== IDLE_MOTION && name !== '' && typeof motions[name] === 'string')
    .sort();
  const seen = new Set();
  const entries = [];
  for (const name of names) {
    const key = OWN_KEY_PREFIX + cutToBytes(name, MENU_TEXT_MAX_BYTES - OWN_KEY_PREFIX.length);
    if (seen.has(key)) continue;
    seen.add(key);
    entries.push({ key, label: cutToBytes(name, MENU_TEXT_MAX_BYTES), group: OWN_GROUP, path: motions[name] });
  }
  return entries;
}

// Loads every entry with loadClip(path) (which answers a three.js clip for this model); one that
// fails or moves nothing of this model is left out with one console line.
export async function loadOwnMotions(entries, loadClip, warn = console.warn) {
  const loaded = await Promise.all(
    entries.map(async (entry) => {
      try {
        const clip = await loadClip(entry.path);
        if (!clip?.tracks.length) throw new Error('이 모델에 맞는 움직임이 없습니다');
        return { key: entry.key, label: entry.label, group: entry.group, clip };
      } catch (error) {
        warn(`동작 파일을 쓸 수 없습니다: ${entry.path}: ${error?.message ?? error}`);
        return null;
      }
    }),
  );
  return loaded.filter(Boolean);
}

// A clip for this model from the first VRM animation of a loaded VRMA file.
export function clipFromVrma(gltf, vrm) {
  const animation = gltf.userData.vrmAnimations?.[0];
  if (!animation) throw new Error('VRMA 애니메이션이 없습니다');
  const clip = clipFor(vrm, animation);
  if (!isFiniteClip(clip)) throw new Error('수가 아닌 값이 든 동작입니다');
  return clip;
}

// `under` moved towards `over` by w: numbers and vectors in a line, rotations along the sphere.
function blend(under, over, w) {
  if (typeof under === 'number') return under + (over - under) * w;
  if (under.length === 4) THREE.Quaternion.slerpFlat(under, 0, under, 0, over, 0, w);
  else for (let i = 0; i < under.length; i++) under[i] += (over[i] - under[i]) * w;
  return under;
}

// One clip on its own mixer, sampled at the action's own time: `apply(t)` moves every part the
// clip drives from where the lower layers put it towards the clip by the fade weight.
export function createOwnMotion(vrm, clip) {
  const mixer = new THREE.AnimationMixer(vrm.scene);
  const action = mixer.clipAction(clip);
  action.setLoop(THREE.LoopOnce, 1);
  action.clampWhenFinished = true;
  action.play();
  const parts = clip.tracks.map((track) => partOf(vrm.scene, track)).filter(Boolean);
  const duration = clip.duration;
  const fade = Math.min(OWN_FADE_S, duration / 2);

  return {
    duration,
    apply(t) {
      const w = smooth(0, fade, t) * (1 - smooth(duration - fade, duration, t));
      for (const part of parts) part.keepUnder();
      action.time = Math.min(t, duration);
      mixer.update(0);
      for (const part of parts) part.blendOver(w);
    },
  };
}

// What the lower layers left in one driven property, and the clip's value for it. The mixer only
// writes a value that changed since its last write, so the clip's last value goes back in first.
function partOf(root, track) {
  const held = trackTarget(root, track);
  if (!held) return null;
  let clipValue = null;
  let under = null;
  return {
    keepUnder() {
      under = held.read(under ?? undefined);
      if (clipValue !== null) held.write(clipValue);
    },
    blendOver(w) {
      clipValue = held.read(clipValue ?? undefined);
      held.write(blend(under, clipValue, w));
    },
  };
}

// The action catalogue's entries and the menu records for a model's own motions.
export function ownActions(ownMotions) {
  const catalogue = {};
  for (const { key, label, group, motion } of ownMotions) {
    catalogue[key] = { label, group, duration: motion.duration, apply: (ctx, p, t) => motion.apply(t) };
  }
  return { catalogue, menu: ownMotions.map(({ key, label, group }) => ({ key, label, group })) };
}
