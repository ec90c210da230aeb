// Shadow-map passes: the model transform only; every surface casts with both faces.
in vec3 position;

uniform mat4 uModel;
uniform mat4 uViewProjection;

out vec3 vWorld;

void main() {
  vec4 world = uModel * vec4(position, 1.0);
  vWorld = world.xyz;
  gl_Position = uViewProjection * world;
}
