// Rain, snow and falling leaves: one flat quad per instance, scaled by its size, turned about
// the x, y and z axes (Rx * Ry * Rz) and moved to its centre (render axes).
in vec2 corner;
in vec3 aCentre;
in vec3 aAngles;
in vec3 aSizePaint;  // width, height, paint index / 255

uniform mat4 uViewProjection;

flat out float vPaint;

mat3 turnX(float a) { float c = cos(a), s = sin(a); return mat3(1.0, 0.0, 0.0, 0.0, c, s, 0.0, -s, c); }
mat3 turnY(float a) { float c = cos(a), s = sin(a); return mat3(c, 0.0, -s, 0.0, 1.0, 0.0, s, 0.0, c); }
mat3 turnZ(float a) { float c = cos(a), s = sin(a); return mat3(c, s, 0.0, -s, c, 0.0, 0.0, 0.0, 1.0); }

void main() {
  vec3 local = vec3(corner * aSizePaint.xy, 0.0);
  vec3 world = aCentre + turnX(aAngles.x) * turnY(aAngles.y) * turnZ(aAngles.z) * local;
  vPaint = aSizePaint.z;
  gl_Position = uViewProjection * vec4(world, 1.0);
}
