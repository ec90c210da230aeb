// The cat's body parts: a unit sphere stretched and placed by its model transform, or an ear
// triangle given in world render axes (identity transform) with barycentric corners.
in vec3 position;
in vec3 normal;
in vec3 bary;

uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProjection;

out vec3 vWorld;
out vec3 vNormal;
out vec3 vForward;
out vec3 vLocal;
out vec3 vBary;

void main() {
  vec4 world = uModel * vec4(position, 1.0);
  vWorld = world.xyz;
  vNormal = normalize(uNormalMatrix * normal);
  vForward = normalize(mat3(uModel) * vec3(1.0, 0.0, 0.0));
  vLocal = position;
  vBary = bary;
  gl_Position = uViewProjection * world;
}
