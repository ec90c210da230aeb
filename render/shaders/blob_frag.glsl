// Writes only the contact blob of a room surface. The still parts under a blob are drawn again
// with it, writing the blob channel alone: their palette index, light and fog depth, which do
// not depend on the blob, are already in the kept G-buffer.
// Needs lighting.glsl and surface_paint.glsl before it.
out vec4 fragColour;

void main() {
  vec4 texel;
  if (!surfaceTexel(texel)) discard;
  fragColour = vec4(0.0, 0.0, blob(vWorld), 0.0);
}
