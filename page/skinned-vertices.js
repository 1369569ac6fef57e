// Every vertex of a model's meshes where it is drawn now: skinned, in world space.
import * as THREE from 'three';

// Calls visit(v) for each vertex; v is one vector reused between calls.
export function forEachDrawnVertex(scene, visit) {
  const v = new THREE.Vector3();
  scene.traverse((obj) => {
    const positions = obj.isMesh ? obj.geometry?.attributes?.position : null;
    if (!positions) return;
    for (let i = 0; i < positions.count; i++) visit(obj.getVertexPosition(i, v).applyMatrix4(obj.matrixWorld));
  });
}
