// The cat's body parts: a unit sphere stretched and placed by its model transform, or (built
// with CAT_EAR) an ear triangle given in world render axes (identity transform) with
// barycentric corners. Each kind carries only the values its paint reads: every one more is
// work for each of the many small triangles.
in vec3 position;
in vec3 normal;
#ifdef CAT_EAR
in vec3 bary;
out vec3 vBary;
#else
out vec3 vLocal;
#endif

uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProjection;

out vec3 vWorld;
out vec3 vNormal;

void main() {
  vec4 world = uModel * vec4(position, 1.0);
  vWorld = world.xyz;
  vNormal = normalize(uNormalMatrix * normal);
#ifdef CAT_EAR
  vBary = bary;
#else
  vLocal = position;
#endif
  gl_Position = uViewProjection * world;
}
