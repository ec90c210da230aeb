// The interface's quads: device-pixel positions with the top left as origin, and what the
// fragment stage needs of the shape, passed through.
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColour;
layout(location = 3) in vec4 aBorder;
layout(location = 4) in vec2 aLocal;
layout(location = 5) in vec4 aShape;
layout(location = 6) in vec4 aClip;
layout(location = 7) in vec2 aMode;
uniform vec2 uViewport;
out vec2 vPosition;
out vec2 vUv;
out vec4 vColour;
out vec4 vBorder;
out vec2 vLocal;
flat out vec4 vShape;
flat out vec4 vClip;
flat out vec2 vMode;
void main() {
  vPosition = aPosition;
  vUv = aUv;
  vColour = aColour;
  vBorder = aBorder;
  vLocal = aLocal;
  vShape = aShape;
  vClip = aClip;
  vMode = aMode;
  gl_Position = vec4(aPosition.x / uViewport.x * 2.0 - 1.0, 1.0 - aPosition.y / uViewport.y * 2.0, 0.0, 1.0);
}
