// Writes palette index, light level, contact blob and fog depth of a room surface.
// Needs lighting.glsl and surface_paint.glsl before it.
uniform float uLitWindow;
uniform float uGlassIndex;
uniform float uWindowClock;
uniform float uWindowShare;

out vec4 fragColour;

float hash1(float x) { return fract(sin(x) * 43758.5453); }

// Each window number keeps its own period of 30 to 120 minutes with its own phase and in each
// period is lit with the probability of the hour's share.
bool windowLit(float w) {
  float period = 30.0 + 90.0 * hash1(1.7 * w);
  float slot = floor((uWindowClock + hash1(3.1 * w) * period) / period);
  return hash1(7.3 * w + 13.1 * slot) < uWindowShare;
}

void main() {
  vec4 texel;
  if (!surfaceTexel(texel)) discard;
  vec3 n = normalize(vNormal);
  if (dot(n, uCameraPosition - vWorld) < 0.0) n = -n;
  float paint = texel.r;
  if (texel.g > 0.0 && abs(floor(texel.r * 255.0 + 0.5) - uLitWindow) < 0.5 &&
      !windowLit(floor(texel.g * 255.0 + 0.5))) {
    paint = uGlassIndex / 255.0;
  }
  fragColour = gbuffer(paint, vWorld, n, blob(vWorld));
}
