// Smooth radius profiles from key points [t, value...], eased between keys.
import { lerp, smooth } from './vec.mjs';

export function profile(keys) {
  return (t) => {
    let k = 0;
    while (k + 2 < keys.length && t > keys[k + 1][0]) k++;
    const [t0, ...a] = keys[k];
    const [t1, ...b] = keys[k + 1];
    const e = smooth(t0, t1, t);
    return a.map((v, i) => lerp(v, b[i], e));
  };
}
