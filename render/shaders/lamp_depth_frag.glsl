// Distance from the lamp to the surface over the lamp shadow range, packed. Needs depth_packing.glsl.
uniform vec3 uLampPosition;
uniform float uLampFar;

in vec3 vWorld;
out vec4 fragColour;

void main() {
  fragColour = packUnit(clamp(length(vWorld - uLampPosition) / uLampFar, 0.0, 0.9999));
}
