// The sky's paint per pixel: colour bands, the low sun's glow, stars, the moon with its phase,
// the sun, and the current cloud type on top. Writes the paint index, light 0.75, no blob and a
// fog depth that thins from the horizon to 50 degrees of elevation.
in vec3 vDirection;

uniform float uTop;
uniform float uHigh;
uniform float uMid;
uniform float uHaze;
uniform float uLow;
uniform float uSun;
uniform float uMoon;
uniform float uStar;
uniform float uCloud;
uniform float uCloudShade;
uniform float uCloudDark;
uniform vec3 uSunDir;
uniform vec3 uMoonDir;
uniform float uMoonLit;
uniform float uStars;
uniform float uCover;
uniform int uCloudType;
uniform vec2 uCloudOffset;

out vec4 fragColour;

const float toDegrees = 1.0 / 0.017453292;
const int ditherMatrix[16] = int[16](0, 8, 2, 10, 12, 4, 14, 6, 3, 11, 1, 9, 15, 7, 13, 5);

float degreesAbove(vec3 d) { return asin(clamp(d.y, -1.0, 1.0)) * toDegrees; }
float angleBetween(vec3 a, vec3 b) { return acos(clamp(dot(a, b), -1.0, 1.0)) * toDegrees; }

float hash2(vec2 v) { return fract(sin(dot(v, vec2(127.1, 311.7))) * 43758.5453); }

float valueNoise(vec2 p, float period) {
  vec2 i = floor(p);
  vec2 f = p - i;
  f = f * f * (3.0 - 2.0 * f);
  vec2 a = i - period * floor(i / period);
  vec2 b = (i + 1.0) - period * floor((i + 1.0) / period);
  float bottom = mix(hash2(vec2(a.x, a.y)), hash2(vec2(b.x, a.y)), f.x);
  float top = mix(hash2(vec2(a.x, b.y)), hash2(vec2(b.x, b.y)), f.x);
  return mix(bottom, top, f.y);
}

float cloudNoise(vec2 p) {
  float sum = 0.0;
  float amplitude = 0.5;
  float period = 256.0;
  for (int octave = 0; octave < 5; ++octave) {
    sum += amplitude * valueNoise(p, period);
    amplitude *= 0.5;
    period *= 2.0;
    p = p * 2.0 + vec2(5.2, 1.3);
  }
  return sum;
}

// The cloud paint of a direction, or -1 for none.
float cloudAt(vec3 dir, float t) {
  if (dir.y < 0.012 || uCover < 0.01) return -1.0;
  float threshold = mix(0.78, 0.18, uCover) + (t - 0.5) * 0.06;
  vec2 q = dir.xz / dir.y;
  if (uCloudType == 1) {
    float n = cloudNoise((q * 1800.0 + uCloudOffset) / 2600.0);
    if (n < threshold - 0.08) return -1.0;
    return n > threshold + 0.22 ? uCloudDark : uCloudShade;
  }
  if (uCloudType == 2) {
    // Cells squeezed along z to exactly 5000 / 9 units, matching the drift's wrap.
    vec2 c = q * 9000.0 + uCloudOffset;
    float n = cloudNoise(vec2(c.x / 5000.0, c.y * 9.0 / 5000.0));
    return n > threshold + 0.05 ? uCloud : -1.0;
  }
  if (uCloudType == 3) {
    float n = cloudNoise((q * 2200.0 + uCloudOffset) / 1500.0);
    if (n < threshold - 0.12) return -1.0;
    return n > threshold + 0.18 ? uCloudShade : uCloudDark;
  }
  float n = cloudNoise((q * 3500.0 + uCloudOffset) / 900.0);
  if (n < threshold) return -1.0;
  return n > threshold + 0.09 ? uCloud : uCloudShade;
}

bool moonPointLit(vec3 dir) {
  vec3 up = abs(uMoonDir.y) > 0.99 ? vec3(1.0, 0.0, 0.0) : vec3(0.0, 1.0, 0.0);
  vec3 right = normalize(cross(uMoonDir, up));
  vec3 top = cross(right, uMoonDir);
  float r = sin(2.8 * 0.017453292);
  vec2 p = vec2(dot(dir, right), dot(dir, top)) / r;
  vec2 s = vec2(dot(uSunDir, right), dot(uSunDir, top));
  s = length(s) < 0.0001 ? vec2(1.0, 0.0) : normalize(s);
  float x = dot(p, s);
  float y = dot(p, vec2(-s.y, s.x));
  return x > (1.0 - 2.0 * uMoonLit) * sqrt(max(0.0, 1.0 - y * y));
}

void main() {
  ivec2 pixel = ivec2(gl_FragCoord.xy);
  float t = (float(ditherMatrix[(pixel.y & 3) * 4 + (pixel.x & 3)]) + 0.5) / 16.0;
  vec3 dir = normalize(vDirection);
  float elevation = degreesAbove(dir);
  float sunAltitude = degreesAbove(uSunDir);
  float moonAltitude = degreesAbove(uMoonDir);
  float jitter = (t - 0.5) * 1.5;

  float e = elevation + jitter;
  float paint = e > 38.0 ? uTop : e > 24.0 ? uHigh : e > 14.0 ? uMid : e > 6.0 ? uHaze : uLow;
  if (sunAltitude > -6.0 && sunAltitude < 15.0 && elevation < 25.0 && angleBetween(dir, uSunDir) + jitter < 32.0)
    paint = uLow;
  if (uStars > 0.5 && elevation > 4.0) {
    vec3 cell = floor(dir * 90.0);
    if (fract(sin(dot(cell, vec3(127.1, 311.7, 74.7))) * 43758.5453) > 0.993) paint = uStar;
  }
  // The dark side hides the stars at night and is invisible by day.
  if (moonAltitude > -1.0 && angleBetween(dir, uMoonDir) < 2.8) {
    if (moonPointLit(dir)) paint = uMoon;
    else if (uStars > 0.5) paint = uTop;
  }
  if (sunAltitude > -1.5 && angleBetween(dir, uSunDir) < 3.2) paint = uSun;
  float cloud = cloudAt(dir, t);
  if (cloud >= 0.0) paint = cloud;

  fragColour = vec4(paint, 0.75, 1.0, mix(0.2, 0.01, clamp(elevation / 50.0, 0.0, 1.0)));
}
