// The paint of a part: up to three layers, the last opaque one wins, and transparent texels of
// every layer cut holes. Foliage items whose seed is above the season's density are hidden.
uniform sampler2D uLayer0;
uniform sampler2D uLayer1;
uniform sampler2D uLayer2;
uniform float uLayerCount;
uniform float uDensity;

in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in float vSeed;

// False when the fragment shows nothing and must be discarded.
bool surfaceTexel(out vec4 texel) {
  texel = vec4(0.0);
  if (vSeed > uDensity) return false;
  if (uLayerCount > 2.0) {
    texel = texture(uLayer2, vUv);
    if (texel.a > 0.5) return true;
  }
  if (uLayerCount > 1.0) {
    texel = texture(uLayer1, vUv);
    if (texel.a > 0.5) return true;
  }
  texel = texture(uLayer0, vUv);
  return texel.a > 0.5;
}
