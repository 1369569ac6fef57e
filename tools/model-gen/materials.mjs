// Nimbi's colours as MToon toon materials (factors only, no textures).
const toLinear = (c) => (c <= 0.04045 ? c / 12.92 : Math.pow((c + 0.055) / 1.055, 2.4));
const linear = (hex) => [0, 2, 4].map((i) => Number(toLinear(parseInt(hex.slice(i + 1, i + 3), 16) / 255).toFixed(5)));

// name -> [lit colour, shade colour, outline?]; outlines only on the body, never on face decals.
// Shade colours are warmer and deeper than the lit ones, so the turn of a surface reads as a
// soft second tone rather than as grey.
const PALETTE = {
  Skin: ['#ffe6d8', '#eeb0a2', true],
  Hair: ['#a6d6ff', '#6a94de', true],
  Coat: ['#ffd46e', '#eb9a56', true],
  Trim: ['#fffaf0', '#cfc4e2', true],
  Shoe: ['#ff8a8a', '#cf5474', true],
  EyeWhite: ['#ffffff', '#eef2ff', false],
  Iris: ['#3f78d8', '#2f5fb8', false],
  IrisLight: ['#8fd4ff', '#74bdf0', false],
  Pupil: ['#1d2547', '#151b36', false],
  Line: ['#2b2440', '#221c33', false],
  Brow: ['#41609e', '#36528a', false],
  Mouth: ['#8c3448', '#6e2638', false],
  Tongue: ['#ff8fa5', '#e8788f', false],
  Blush: ['#ffb8c6', '#ffa3b6', false],
};

export const MATERIAL_NAMES = Object.keys(PALETTE);

function mtoon(name, [lit, shade, outline]) {
  const shadeColor = linear(shade);
  return {
    name,
    pbrMetallicRoughness: { baseColorFactor: [...linear(lit), 1], metallicFactor: 0, roughnessFactor: 1 },
    extensions: {
      VRMC_materials_mtoon: {
        specVersion: '1.0',
        transparentWithZWrite: false,
        renderQueueOffsetNumber: 0,
        shadeColorFactor: shadeColor,
        // The key light is almost frontal: the shift moves the turn to the surface's sides and
        // the toony factor keeps it a soft band.
        shadingShiftFactor: outline ? -0.42 : 0,
        shadingToonyFactor: outline ? 0.72 : 0.55,
        giEqualizationFactor: 0.9,
        matcapFactor: [0, 0, 0],
        parametricRimColorFactor: outline ? [0.18, 0.16, 0.2] : [0, 0, 0],
        parametricRimFresnelPowerFactor: 4,
        parametricRimLiftFactor: 0.05,
        rimLightingMixFactor: 1,
        outlineWidthMode: outline ? 'worldCoordinates' : 'none',
        // Wide enough to stay an unbroken line of a pixel or two at every window size.
        outlineWidthFactor: outline ? 0.0065 : 0,
        outlineColorFactor: shadeColor.map((c) => Number((c * 0.38).toFixed(5))),
        outlineLightingMixFactor: 1,
      },
    },
  };
}

export const MATERIALS = MATERIAL_NAMES.map((name) => mtoon(name, PALETTE[name]));
