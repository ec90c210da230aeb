// The paint of a part: up to three layers (LAYERS, the most the program reads), the last opaque
// one wins, and transparent texels of every layer cut holes. Foliage items whose seed is above
// the season's density are hidden (SEEDS: only where the density can hide any).
uniform sampler2D uLayer0;
uniform sampler2D uLayer1;
uniform sampler2D uLayer2;
uniform float uLayerCount;
uniform float uDensity;

in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
#ifdef SEEDS
in float vSeed;
#endif

// False when the fragment shows nothing and must be discarded.
bool surfaceTexel(out vec4 texel) {
  texel = vec4(0.0);
#ifdef SEEDS
  if (vSeed > uDensity) return false;
#endif
#if LAYERS > 2
  if (uLayerCount > 2.0) {
    texel = texture(uLayer2, vUv);
    if (texel.a > 0.5) return true;
  }
#endif
#if LAYERS > 1
  if (uLayerCount > 1.0) {
    texel = texture(uLayer1, vUv);
    if (texel.a > 0.5) return true;
  }
#endif
  texel = texture(uLayer0, vUv);
  return texel.a > 0.5;
}
