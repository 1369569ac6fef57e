// The glTF loader leaves out a texture whose image cannot be decoded and goes on, so a broken
// model would show with blank surfaces and no word. This loader plugin fails the parse instead.
import { ModelFailure, TEXTURE_REASON } from './model-failure.js';

export function textureCheckPlugin(parser) {
  let undecodable = false;
  const loadImageSource = parser.loadImageSource.bind(parser);
  parser.loadImageSource = (...args) => {
    const image = loadImageSource(...args);
    image.catch(() => (undecodable = true));
    return image;
  };
  return {
    name: 'LUMIKIN_texture_check',
    afterRoot() {
      if (undecodable) throw new ModelFailure(TEXTURE_REASON);
    },
  };
}
