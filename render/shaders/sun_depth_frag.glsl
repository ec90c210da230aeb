// Window depth of the surface in the sun camera's range, packed. Needs depth_packing.glsl.
in vec3 vWorld;
out vec4 fragColour;

void main() {
  fragColour = packUnit(clamp(gl_FragCoord.z, 0.0, 0.9999));
}
