// The mask for locating an object on screen: white for its meshes, black for other named ones.
// Needs surface_paint.glsl before it, so holes and hidden foliage stay out of the mask.
uniform float uMaskValue;

out vec4 fragColour;

void main() {
  vec4 texel;
  if (!surfaceTexel(texel)) discard;
  fragColour = vec4(uMaskValue, uMaskValue, uMaskValue, 1.0);
}
