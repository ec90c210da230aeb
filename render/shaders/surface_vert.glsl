// Room, world and prop parts: the model transform, then the wind's bend and flutter for parts
// that sway. Positions and normals leave in world render axes.
in vec3 position;
in vec3 normal;
in vec2 uv;
in float aSeed;

uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProjection;
uniform float uSwayOn;
uniform float uSwayBase;
uniform float uSwayAmount;
uniform vec3 uWind;
uniform vec3 uFlutter;
uniform float uGust;

out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out float vSeed;

void main() {
  vec4 world = uModel * vec4(position, 1.0);
  if (uSwayOn > 0.5) {
    float height = max(0.0, world.y - uSwayBase);
    float phase = aSeed * 6.2831 + world.x * 0.013 + world.z * 0.007;
    float gust = 0.6 + 0.4 * sin(uGust + world.x * 0.004);
    vec3 bend = uWind * height * uSwayAmount * gust;
    float speed = length(uWind);
    vec3 flutter = vec3(sin(uFlutter.x + phase), sin(uFlutter.y + 1.7 * phase), cos(uFlutter.z + phase)) *
                   speed * 0.06;
    world.xyz += bend + flutter;
  }
  vWorld = world.xyz;
  vNormal = normalize(uNormalMatrix * normal);
  vUv = uv;
  vSeed = aSeed;
  gl_Position = uViewProjection * world;
}
