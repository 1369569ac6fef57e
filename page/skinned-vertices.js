// Every vertex of a model's meshes where it is drawn now: skinned, in world space.
import * as THREE from 'three';

// Answers the world positions, three numbers a vertex, mesh after mesh in scene order. Skinning
// a vertex is dear, and three.js would skin all of them twice more to bound a skinned mesh (a box
// when the model's box is taken, a sphere for sorting at its first draw): each skinned mesh keeps
// both from this one walk, the box as three.js computes it, the sphere around that box.
export function drawnVertices(scene) {
  const meshes = [];
  scene.traverse((obj) => {
    if (obj.isMesh && obj.geometry?.attributes?.position) meshes.push(obj);
  });
  const out = new Float64Array(3 * meshes.reduce((sum, mesh) => sum + mesh.geometry.attributes.position.count, 0));
  const v = new THREE.Vector3();
  let k = 0;
  for (const mesh of meshes) {
    const box = mesh.isSkinnedMesh ? (mesh.boundingBox ??= new THREE.Box3()).makeEmpty() : null;
    for (let i = 0; i < mesh.geometry.attributes.position.count; i++) {
      mesh.getVertexPosition(i, v);
      box?.expandByPoint(v);
      v.applyMatrix4(mesh.matrixWorld).toArray(out, k);
      k += 3;
    }
    if (box) mesh.boundingSphere = box.getBoundingSphere(mesh.boundingSphere ?? new THREE.Sphere());
  }
  return out;
}
