// How far what hangs from each node of a model reaches, across the view and along it: turning a
// node by an angle moves nothing farther than the angle times its reach, so the pose alone bounds
// how far the drawn picture moves. Measured once per model load from the drawn vertices, never
// per frame.
import * as THREE from 'three';

// Meshes in the order drawnVertices (skinned-vertices.js) walks them.
function meshesOf(scene) {
  const meshes = [];
  scene.traverse((obj) => {
    if (obj.isMesh && obj.geometry?.attributes?.position) meshes.push(obj);
  });
  return meshes;
}

// `drawn`: the world positions drawnVertices answered for `scene` in its present pose. Answers
// { nodes, parent, across, deep, turnedBy, indexOf }: the nodes that carry a vertex, each after
// its parent; parent[i] is the index of node i's parent among them (−1 for the first, the scene
// itself); across[i] and deep[i] (metres) how far the vertices node i carries lie from it at
// most, across the view (x, y) and along it (z); turnedBy holds, four numbers a node, the
// world rotation of its parent, which turns its own rotations into the world's.
export function measureReach(scene, drawn) {
  scene.updateMatrixWorld(true);
  const all = [];
  scene.traverse((obj) => all.push(obj));
  const index = new Map(all.map((obj, i) => [obj, i]));
  const up = all.map((obj) => (obj === scene ? -1 : index.get(obj.parent)));
  const joints = all.map((obj) => obj.getWorldPosition(new THREE.Vector3()));
  const across = new Float64Array(all.length).fill(-1);
  const deep = new Float64Array(all.length);
  const seen = new Int32Array(all.length).fill(-1);
  const v = new THREE.Vector3();
  let k = 0;
  // A vertex reaches from every node above the bones that move it.
  const carriedBy = (from, vertex) => {
    for (let i = from; i >= 0 && seen[i] !== vertex; i = up[i]) {
      seen[i] = vertex;
      across[i] = Math.max(across[i], Math.hypot(v.x - joints[i].x, v.y - joints[i].y));
      deep[i] = Math.max(deep[i], Math.abs(v.z - joints[i].z));
    }
  };
  for (const mesh of meshesOf(scene)) {
    const { skinIndex, skinWeight } = mesh.geometry.attributes;
    const skinned = mesh.isSkinnedMesh && skinIndex && skinWeight;
    const bones = skinned ? mesh.skeleton.bones.map((bone) => index.get(bone) ?? -1) : null;
    const count = mesh.geometry.attributes.position.count;
    for (let i = 0; i < count; i++, k += 3) {
      v.fromArray(drawn, k);
      const vertex = k / 3;
      if (!skinned) carriedBy(index.get(mesh), vertex);
      else {
        for (let c = 0; c < skinIndex.itemSize; c++) {
          if (skinWeight.getComponent(i, c) > 0) carriedBy(bones[skinIndex.getComponent(i, c)], vertex);
        }
      }
    }
  }
  const kept = all.map((_, i) => i).filter((i) => across[i] >= 0);
  const keptIndex = new Map(kept.map((i, j) => [all[i], j]));
  const turnedBy = new Float64Array(kept.length * 4);
  const q = new THREE.Quaternion();
  kept.forEach((i, j) => {
    if (up[i] >= 0) all[up[i]].getWorldQuaternion(q);
    else q.identity();
    q.toArray(turnedBy, j * 4);
  });
  return {
    nodes: kept.map((i) => all[i]),
    parent: Int32Array.from(kept, (i) => (up[i] < 0 ? -1 : keptIndex.get(all[up[i]]))),
    across: Float64Array.from(kept, (i) => across[i]),
    deep: Float64Array.from(kept, (i) => deep[i]),
    turnedBy,
    indexOf: (node) => keptIndex.get(node) ?? -1,
  };
}
