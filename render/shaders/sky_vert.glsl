// The sky dome: a sphere of radius 8000 around the camera, seen from inside. Its vertex
// positions are unit directions, so the interpolated position is the view direction. It is
// drawn after the opaque parts, pushed to just inside the far plane, so its costly shading runs
// only where no surface covers the pixel: the same picture as drawing it first underneath.
in vec3 position;

uniform mat4 uViewProjection;
uniform vec3 uCameraPosition;

out vec3 vDirection;

void main() {
  vDirection = position;
  gl_Position = uViewProjection * vec4(uCameraPosition + position * 8000.0, 1.0);
  gl_Position.z = gl_Position.w * 0.999999;
}
