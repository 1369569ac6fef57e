// A step whose pose holds a number that is not finite (from a motion, a spring bone or a layer)
// must never be drawn: a body with one NaN bone draws nothing at all, and a spring bone would
// keep it for good. The guard remembers every good pose of the model's nodes and morph weights,
// and puts the last good one back over a bad one.

// The nodes' local transforms and the meshes' morph weights, in traversal order.
function poseParts(root) {
  const nodes = [];
  const weights = [];
  root.traverse((node) => {
    nodes.push(node);
    if (node.morphTargetInfluences) weights.push(node.morphTargetInfluences);
  });
  return { nodes, weights };
}

const NODE_NUMBERS = 10; // position 3, quaternion 4, scale 3

function read({ nodes, weights }, into) {
  let at = 0;
  for (const node of nodes) {
    node.position.toArray(into, at);
    node.quaternion.toArray(into, at + 3);
    node.scale.toArray(into, at + 7);
    at += NODE_NUMBERS;
  }
  for (const influences of weights) {
    for (let i = 0; i < influences.length; i++) into[at++] = influences[i];
  }
  return into;
}

function write({ nodes, weights }, from) {
  let at = 0;
  for (const node of nodes) {
    node.position.fromArray(from, at);
    node.quaternion.fromArray(from, at + 3);
    node.scale.fromArray(from, at + 7);
    at += NODE_NUMBERS;
  }
  for (const influences of weights) {
    for (let i = 0; i < influences.length; i++) influences[i] = from[at++];
  }
}

const allFinite = (numbers) => numbers.every(Number.isFinite);

// keep(): whether a good pose is in place: the pose as it came (it becomes the last good one), or
// the last good one put back over a bad one; false only for a bad pose before any good one.
export function createPoseGuard(vrm) {
  const parts = poseParts(vrm.scene);
  const count = parts.nodes.length * NODE_NUMBERS + parts.weights.reduce((n, w) => n + w.length, 0);
  const now = new Float64Array(count);
  const good = new Float64Array(count);
  let hasGood = false;

  return {
    keep() {
      if (allFinite(read(parts, now))) {
        good.set(now);
        hasGood = true;
        return true;
      }
      if (!hasGood) return false;
      write(parts, good);
      vrm.scene.updateMatrixWorld(true);
      // The spring bones' own state may hold the bad numbers too: start them afresh from the
      // good pose, then put their bones back where it had them.
      vrm.springBoneManager?.reset();
      write(parts, good);
      return true;
    },
  };
}
