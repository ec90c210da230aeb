// Turns each G-buffer texel (palette index, light level, contact blob, fog depth) into one
// colour-table entry with a 4 by 4 ordered dither on every transition.
precision highp float;

uniform sampler2D uGbuffer;
uniform sampler2D uLut;
uniform vec2 uResolution;
uniform float uBases;
uniform float uEdge;
uniform float uSoft;
uniform float uDeep;
uniform float uDeepBelow;
uniform float uFog;
uniform float uFogIndex;

out vec4 fragColour;

const float bayer[16] = float[16](0.0, 8.0, 2.0, 10.0, 12.0, 4.0, 14.0, 6.0,
                                  3.0, 11.0, 1.0, 9.0, 15.0, 7.0, 13.0, 5.0);

// Dither fractions near 0 or 1 become solid, so flat areas never carry stray dots.
float snapFraction(float e) {
  if (e < 0.25) return 0.0;
  if (e > 0.75) return 1.0;
  return e;
}

void main() {
  ivec2 pixel = ivec2(gl_FragCoord.xy);
  vec4 g = texelFetch(uGbuffer, pixel, 0);
  float index = floor(g.r * 255.0 + 0.5);
  // The matrix is anchored at the top row of the picture; GL counts rows from the bottom.
  int row = int(uResolution.y) - 1 - pixel.y;
  float threshold = bayer[(row % 4) * 4 + (pixel.x % 4)];

  float lit = clamp(g.g * 4.0, 0.0, 3.0);
  float band = floor(lit);
  float e = snapFraction(clamp((lit - band - 0.5) * uEdge + 0.5, 0.0, 1.0));
  float level = min(3.0, e * 16.0 > threshold ? band + 1.0 : band);

  if (g.b < 1.0 && (g.b < uSoft || ((1.0 - g.b) / (1.0 - uSoft)) * 16.0 > threshold)) {
    level = max(0.0, level - 1.0);
  }

  float deep = (uDeepBelow - lit) / uDeepBelow;
  if (deep > 0.25 && deep * 16.0 > threshold) index = uDeep;

  float haze = snapFraction(smoothstep(0.01, 0.2, g.a) * uFog);
  if (haze * 16.0 > threshold + 0.5) index = uFogIndex;

  fragColour = texture(uLut, vec2((index + 0.5) / uBases, (level + 0.5) / 4.0));
}
