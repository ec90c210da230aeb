// Distance from the lamp to the surface over the lamp shadow range, as the texel's depth: the
// nearest surface along each texel's ray wins the depth test.
uniform vec3 uLampPosition;
uniform float uLampFar;

in vec3 vWorld;

void main() {
  gl_FragDepth = clamp(length(vWorld - uLampPosition) / uLampFar, 0.0, 0.9999);
}
