// Measuring a model skins every vertex once: the skinned meshes keep the bounds three.js would
// otherwise skin every vertex again for.
import assert from 'node:assert/strict';
import { before, describe, test } from 'node:test';
import * as THREE from 'three';
import { GLTFLoader } from 'three/examples/jsm/loaders/GLTFLoader.js';
import { VRMLoaderPlugin } from '@pixiv/three-vrm';
import { toGlb } from '../../tools/model-gen/glb.mjs';
import { buildNimbi } from '../../tools/model-gen/nimbi.mjs';
import { measureModel, prepareModel } from '../../page/model-loader.js';

async function loadPrepared() {
  const { json, bin } = buildNimbi();
  const bytes = toGlb(json, bin);
  const loader = new GLTFLoader();
  loader.register((parser) => new VRMLoaderPlugin(parser));
  const buffer = bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength);
  const gltf = await new Promise((resolve, reject) => loader.parse(buffer, '', resolve, reject));
  prepareModel(gltf, gltf.userData.vrm);
  return gltf.userData.vrm;
}

// Runs fn and answers how many vertices three.js skinned meanwhile.
function skinnings(fn) {
  const original = THREE.SkinnedMesh.prototype.applyBoneTransform;
  let count = 0;
  THREE.SkinnedMesh.prototype.applyBoneTransform = function (...args) {
    count++;
    return original.apply(this, args);
  };
  try {
    fn();
  } finally {
    THREE.SkinnedMesh.prototype.applyBoneTransform = original;
  }
  return count;
}

describe('measuring a model', () => {
  let vrm;
  let meshes;
  let skinned;
  before(async () => {
    vrm = await loadPrepared();
    meshes = [];
    vrm.scene.traverse((o) => o.isSkinnedMesh && meshes.push(o));
    skinned = skinnings(() => measureModel(vrm, null));
  });

  test('skins every vertex once; the box and the first draw then skin none again', () => {
    const vertices = meshes.reduce((sum, mesh) => sum + mesh.geometry.attributes.position.count, 0);
    assert.ok(meshes.length > 0);
    assert.equal(skinned, vertices);
    assert.equal(skinnings(() => new THREE.Box3().setFromObject(vrm.scene)), 0);
    // The renderer bounds a skinned mesh at its first draw only when it has no sphere yet.
    assert.deepEqual(meshes.filter((mesh) => mesh.boundingSphere === null).map((mesh) => mesh.name), []);
  });

  test('leaves on each skinned mesh the box three.js computes for the pose, and a sphere around every vertex', () => {
    const v = new THREE.Vector3();
    for (const mesh of meshes) {
      const box = mesh.boundingBox.clone();
      mesh.computeBoundingBox();
      assert.ok(box.equals(mesh.boundingBox), mesh.name);
      const { center, radius } = mesh.boundingSphere;
      assert.ok(center.equals(box.getCenter(new THREE.Vector3())), mesh.name);
      for (let i = 0; i < mesh.geometry.attributes.position.count; i++)
        assert.ok(mesh.getVertexPosition(i, v).distanceTo(center) <= radius + 1e-9, `${mesh.name} vertex ${i}`);
    }
  });
});
