// The paint of a part: up to three layers (LAYERS, the most the program reads), the last opaque
// one wins, and transparent texels of every layer cut holes; without TEXTURED every layer is a
// plain, opaque palette colour and the top one is given. Foliage items whose seed is above the
// season's density are hidden (SEEDS: only where the density can hide any).
#ifdef TEXTURED
uniform sampler2D uLayer0;
uniform sampler2D uLayer1;
uniform sampler2D uLayer2;
uniform float uLayerCount;
in vec2 vUv;
#else
uniform float uPaintIndex;  // the top layer's palette index over 255
#endif
uniform float uDensity;

in vec3 vWorld;
in vec3 vNormal;
#ifdef SEEDS
in float vSeed;
#endif

// False when the fragment shows nothing and must be discarded.
bool surfaceTexel(out vec4 texel) {
  texel = vec4(0.0);
#ifdef SEEDS
  if (vSeed > uDensity) return false;
#endif
#ifndef TEXTURED
  texel = vec4(uPaintIndex, 0.0, 0.0, 1.0);
  return true;
#else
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
#endif
}
