// The light of a surface point, shared by the room surfaces and the cat's body: ambient, three
// lamps with wrap-around diffuse light, fall-off and cube shadows, the sun with its orthographic
// shadow map, the shade box, and the contact blobs. Render axes, y up.

uniform vec3 uCameraPosition;
uniform float uAmbient;
uniform float uWrap;
uniform float uBlocked;
uniform float uNormalBias;
uniform float uLampEpsilon;
uniform float uLampFar;
uniform vec3 uLamps[3];
uniform float uLampOn[3];
uniform float uLampPower[3];
uniform float uLampReach[3];
uniform samplerCube uLampShadow0;
uniform samplerCube uLampShadow1;
uniform samplerCube uLampShadow2;
uniform float uSunPower;
uniform vec3 uSunDir;
uniform float uSunBias;
uniform sampler2D uSunShadow;
uniform mat4 uSunMatrix;
uniform float uShadeOn;
uniform vec3 uShadeMin;
uniform vec3 uShadeMax;
uniform vec3 uShadeInto;
uniform float uShadeFrom;
uniform float uShadeDepth;
uniform float uShadeLip;
uniform float uBlobOn;
uniform vec3 uBlobCenter;
uniform vec3 uBlobDir;
uniform vec3 uBlobSide;
uniform float uBlobA;
uniform float uBlobB;
uniform float uBlobBand;
uniform float uPlayerOn;
uniform vec3 uPlayerCenter;
uniform vec3 uPlayerDir;
uniform vec3 uPlayerSide;
uniform float uPlayerA;
uniform float uPlayerB;

// 0.04 deep inside the shade box, 0.55 at its open side, 1 outside it.
float occlusion(vec3 p) {
  if (uShadeOn < 0.5) return 1.0;
  if (any(lessThan(p, uShadeMin)) || any(greaterThan(p, uShadeMax))) return 1.0;
  float depth = dot(p, uShadeInto) - uShadeFrom;
  if (depth < 0.0) return mix(0.55, 1.0, -depth / uShadeLip);
  return mix(0.55, 0.04, smoothstep(0.0, uShadeDepth, depth));
}

// A shadow map texel: the nearest occluder's stored value, at most 0.9999, or far beyond every
// receiver where the map was cleared (depth 1), since nothing casts a shadow there.
float storedUnit(float texel) {
  return texel >= 1.0 ? 1.0e6 : min(texel, 0.9999);
}

float lampTerm(vec3 p, vec3 n, vec3 lamp, float on, float power, float reach, samplerCube shadowMap) {
  if (on < 0.5) return 0.0;
  vec3 v = lamp - p;
  float dist = length(v);
  float facing = max(0.0, uWrap + (1.0 - uWrap) * dot(n, v / dist));
  float ratio = dist / reach;
  float fall = 1.0 / (1.0 + ratio * ratio);
  vec3 d = p + n * uNormalBias - lamp;
  float stored = storedUnit(texture(shadowMap, d).r) * uLampFar;
  float shadow = length(d) > stored + uLampEpsilon ? uBlocked : 1.0;
  return power * fall * facing * shadow;
}

float lampsTerm(vec3 p, vec3 n) {
  return lampTerm(p, n, uLamps[0], uLampOn[0], uLampPower[0], uLampReach[0], uLampShadow0) +
         lampTerm(p, n, uLamps[1], uLampOn[1], uLampPower[1], uLampReach[1], uLampShadow1) +
         lampTerm(p, n, uLamps[2], uLampOn[2], uLampPower[2], uLampReach[2], uLampShadow2);
}

float sunTerm(vec3 p, vec3 n) {
  float facing = dot(n, uSunDir);
  if (facing <= 0.0 || uSunPower <= 0.0) return 0.0;
  vec4 s = uSunMatrix * vec4(p + n * uNormalBias, 1.0);
  vec3 ndc = s.xyz / s.w;
  vec2 uv = ndc.xy * 0.5 + 0.5;
  if (uv.x < 0.0 || uv.x > 1.0 || uv.y < 0.0 || uv.y > 1.0) return 0.0;
  float depth = ndc.z * 0.5 + 0.5;
  float stored = storedUnit(texture(uSunShadow, uv).r);
  return depth <= stored + uSunBias ? uSunPower * facing : 0.0;
}

// Elliptic distance from a contact blob's centre: 0 there, 1 at its rim and beyond.
float blobDistance(float on, vec3 centre, vec3 dir, vec3 side, float a, float b, float band, vec3 p) {
  if (on < 0.5) return 1.0;
  vec3 rel = p - centre;
  if (abs(rel.y) > band) return 1.0;
  return min(1.0, length(vec2(dot(rel, dir) / a, dot(rel, side) / b)));
}

float blob(vec3 p) {
  return min(blobDistance(uBlobOn, uBlobCenter, uBlobDir, uBlobSide, uBlobA, uBlobB, uBlobBand, p),
             blobDistance(uPlayerOn, uPlayerCenter, uPlayerDir, uPlayerSide, uPlayerA, uPlayerB, 3.0, p));
}

vec4 gbuffer(float index, vec3 p, vec3 n, float blobValue) {
  float lit = (uAmbient + lampsTerm(p, n) + sunTerm(p, n)) * occlusion(p);
  return vec4(index, clamp(lit, 0.0, 3.999) / 4.0, blobValue,
              clamp(length(p - uCameraPosition) / 5000.0, 0.0, 1.0));
}
