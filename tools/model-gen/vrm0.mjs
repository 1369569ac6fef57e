// Turns a VRM 1.0 document from this generator into a VRM 0.x one, the way a 0.x exporter
// writes the same avatar: the figure turned half a turn to face -Z (every position, normal,
// bind matrix and node translation mirrored in x and z) and the "VRM" extension in place of the
// VRMC ones. Used by the tests to hold a 0.x avatar beside its 1.0 original.
import { CC0_URL } from './vrm.mjs';

// Half a turn about y: x and z change sign, y stays.
const TURN = [-1, 1, -1, 1];
const FLOAT = 5126;
const WIDTH = { VEC3: 3, VEC4: 4, MAT4: 16 };

// 1.0 preset names and their 0.x counterparts; the rest are 0.x custom groups.
const PRESETS_V0 = {
  happy: 'joy',
  angry: 'angry',
  sad: 'sorrow',
  relaxed: 'fun',
  aa: 'a',
  ih: 'i',
  ou: 'u',
  ee: 'e',
  oh: 'o',
  blink: 'blink',
  blinkLeft: 'blink_l',
  blinkRight: 'blink_r',
  lookUp: 'lookup',
  lookDown: 'lookdown',
  lookLeft: 'lookleft',
  lookRight: 'lookright',
  neutral: 'neutral',
};
const LINEAR_CURVE = [0, 0, 0, 1, 1, 1, 1, 0];
// 0.x counts the thumb from its first joint under another name.
const BONES_V0 = {
  leftThumbMetacarpal: 'leftThumbProximal',
  leftThumbProximal: 'leftThumbIntermediate',
  rightThumbMetacarpal: 'rightThumbProximal',
  rightThumbProximal: 'rightThumbIntermediate',
};

function floatsOf(json, bin, viewIndex, count, width) {
  const view = json.bufferViews[viewIndex];
  const stride = (view.byteStride ?? width * 4) / 4;
  const floats = new Float32Array(bin.buffer, bin.byteOffset + (view.byteOffset ?? 0), (count - 1) * stride + width);
  return { floats, stride };
}

// Mirrors one float accessor in place; `flip(element, k)` is the sign of component k.
function mirrorAccessor(json, bin, index, seen, flip) {
  const accessor = json.accessors[index];
  if (accessor.componentType !== FLOAT) throw new Error(`accessor ${index} is not float`);
  const width = WIDTH[accessor.type];
  const turn = (viewIndex, count) => {
    if (viewIndex === undefined || seen.has(viewIndex)) return;
    seen.add(viewIndex);
    const { floats, stride } = floatsOf(json, bin, viewIndex, count, width);
    for (let i = 0; i < count; i++) for (let k = 0; k < width; k++) floats[i * stride + k] *= flip(k);
  };
  turn(accessor.bufferView, accessor.count);
  if (accessor.sparse) turn(accessor.sparse.values.bufferView, accessor.sparse.count);
  if (accessor.min && accessor.max) {
    const { min, max } = accessor;
    accessor.min = min.map((v, k) => (flip(k) < 0 ? -max[k] : v));
    accessor.max = max.map((v, k) => (flip(k) < 0 ? -min[k] : v));
  }
}

function mirrorGeometry(json, bin) {
  const seen = new Set();
  const vector = (k) => (k < 3 ? TURN[k] : 1);
  for (const mesh of json.meshes) {
    for (const prim of mesh.primitives) {
      const sets = [prim.attributes, ...(prim.targets ?? [])];
      for (const set of sets) {
        for (const name of ['POSITION', 'NORMAL', 'TANGENT']) {
          if (set[name] !== undefined) mirrorAccessor(json, bin, set[name], seen, vector);
        }
      }
    }
  }
  // Column-major 4x4: element k sits in row k % 4 and column floor(k / 4).
  const matrix = (k) => TURN[k % 4] * TURN[Math.floor(k / 4)];
  for (const skin of json.skins) {
    if (skin.inverseBindMatrices !== undefined) mirrorAccessor(json, bin, skin.inverseBindMatrices, seen, matrix);
  }
}

function mirrorNodes(json) {
  for (const node of json.nodes) {
    if (node.translation) node.translation = node.translation.map((v, k) => v * TURN[k]);
    if (node.rotation) node.rotation = node.rotation.map((v, k) => v * TURN[k]);
    if (node.matrix) node.matrix = node.matrix.map((v, k) => v * TURN[k % 4] * TURN[Math.floor(k / 4)]);
  }
}

function metaV0(meta) {
  const allow = (yes) => (yes ? 'Allow' : 'Disallow');
  return {
    title: meta.name,
    version: meta.version,
    author: (meta.authors ?? []).join(', '),
    contactInformation: meta.contactInformation ?? '',
    reference: (meta.references ?? []).join(', '),
    allowedUserName: meta.avatarPermission === 'everyone' ? 'Everyone' : 'OnlyAuthor',
    violentUssageName: allow(meta.allowExcessivelyViolentUsage),
    sexualUssageName: allow(meta.allowExcessivelySexualUsage),
    commercialUssageName: allow(meta.commercialUsage !== 'personalNonProfit'),
    // 0.x names CC0 among its licences; any other licence is pointed at.
    licenseName: meta.otherLicenseUrl === CC0_URL ? 'CC0' : 'Other',
    otherLicenseUrl: meta.otherLicenseUrl ?? meta.licenseUrl,
  };
}

const degreeMap = (range) => ({ curve: LINEAR_CURVE, xRange: range.inputMaxValue, yRange: range.outputScale });

function firstPersonV0(vrm, json) {
  const { lookAt, firstPerson, humanoid } = vrm;
  const [x, y, z] = lookAt.offsetFromHeadBone ?? [0, 0.06, 0];
  return {
    firstPersonBone: humanoid.humanBones.head.node,
    // 0.x keeps this offset with x turned, z as it stands (its readers turn z themselves).
    firstPersonBoneOffset: { x: -x, y, z },
    meshAnnotations: (firstPerson?.meshAnnotations ?? []).map(({ node }) => ({ mesh: json.nodes[node].mesh, firstPersonFlag: 'Auto' })),
    lookAtTypeName: lookAt.type === 'bone' ? 'Bone' : 'BlendShape',
    lookAtHorizontalInner: degreeMap(lookAt.rangeMapHorizontalInner),
    lookAtHorizontalOuter: degreeMap(lookAt.rangeMapHorizontalOuter),
    lookAtVerticalDown: degreeMap(lookAt.rangeMapVerticalDown),
    lookAtVerticalUp: degreeMap(lookAt.rangeMapVerticalUp),
  };
}

function blendShapesV0(expressions, json) {
  const groups = [];
  const add = (name, expression, presetName) =>
    groups.push({
      name,
      presetName,
      isBinary: expression.isBinary ?? false,
      binds: (expression.morphTargetBinds ?? []).map((b) => ({ mesh: json.nodes[b.node].mesh, index: b.index, weight: b.weight * 100 })),
      materialValues: [],
    });
  for (const [name, expression] of Object.entries(expressions.preset ?? {})) add(name, expression, PRESETS_V0[name] ?? 'unknown');
  for (const [name, expression] of Object.entries(expressions.custom ?? {})) add(name, expression, 'unknown');
  return { blendShapeGroups: groups };
}

// Materials keep their glTF factors; 0.x readers draw them with the glTF shader.
function materialsV0(json) {
  return json.materials.map((material) => {
    delete material.extensions;
    return {
      name: material.name,
      shader: 'VRM_USE_GLTFSHADER',
      renderQueue: 2000,
      floatProperties: {},
      vectorProperties: {},
      textureProperties: {},
      keywordMap: {},
      tagMap: {},
    };
  });
}

export function toVrm0({ json: source, bin: sourceBin }) {
  const json = structuredClone(source);
  const bin = new Uint8Array(sourceBin);
  const vrm = json.extensions?.VRMC_vrm;
  if (!vrm) throw new Error('not a VRM 1.0 document');
  mirrorNodes(json);
  mirrorGeometry(json, bin);
  json.extensions = {
    VRM: {
      exporterVersion: json.asset.generator,
      specVersion: '0.0',
      meta: metaV0(vrm.meta),
      humanoid: {
        humanBones: Object.entries(vrm.humanoid.humanBones).map(([bone, { node }]) => ({ bone: BONES_V0[bone] ?? bone, node, useDefaultValues: true })),
      },
      firstPerson: firstPersonV0(vrm, json),
      blendShapeMaster: blendShapesV0(vrm.expressions ?? {}, json),
      secondaryAnimation: { boneGroups: [], colliderGroups: [] },
      materialProperties: materialsV0(json),
    },
  };
  json.extensionsUsed = ['VRM'];
  return { json, bin };
}
