// Skin weights: which bones move a vertex, and how much.
import { add, dot, smooth, sub } from './vec.mjs';

export const MAX_INFLUENCES = 4;

// Bones along a chain ordered by one coordinate (distance along an arm, height on the body):
// each bone takes over from the one before at its joint (`from`), blended over ±blend so the
// skin bends round the joint instead of creasing. A link may set its own `blend`.
export function alongChain(coord, chain, blend) {
  const past = chain.map((link, k) => {
    const b = link.blend ?? blend;
    return k === 0 ? 1 : smooth(link.from - b, link.from + b, coord);
  });
  return chain.map((link, k) => [link.bone, past[k] - (past[k + 1] ?? 0)]);
}

export const rigid = (bone) => () => [[bone, 1]];

// The strongest influences, summed per bone and normalised to a total of 1.
export function normalizeInfluences(influences) {
  const perBone = new Map();
  for (const [bone, w] of influences) if (w > 0) perBone.set(bone, (perBone.get(bone) ?? 0) + w);
  const kept = [...perBone].sort((a, b) => b[1] - a[1] || (a[0] < b[0] ? -1 : 1)).slice(0, MAX_INFLUENCES);
  const total = kept.reduce((s, [, w]) => s + w, 0);
  if (!(total > 0)) throw new Error('vertex without bone influence');
  return kept.map(([bone, w]) => [bone, w / total]);
}

// Where p lies along a path of points: the index of the nearest segment plus the fraction along
// it, for weighing a tube that follows the path by alongChain.
export function alongPath(points, p) {
  let best = { d: Infinity, s: 0 };
  for (let i = 0; i + 1 < points.length; i++) {
    const seg = sub(points[i + 1], points[i]);
    const f = Math.min(1, Math.max(0, dot(sub(p, points[i]), seg) / dot(seg, seg)));
    const off = sub(p, add(points[i], seg.map((c) => c * f)));
    const d = dot(off, off);
    if (d < best.d) best = { d, s: i + f };
  }
  return best.s;
}
