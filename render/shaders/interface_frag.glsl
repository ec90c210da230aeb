// The interface's quads by kind: 0 rounded box with border, 1 soft shadow, 2 image, 3 glyph
// coverage. Boxes and shadows are evaluated on the rounded rectangle's signed distance (see
// ui/rounded_rect.h for the same maths on the CPU); coverage gives one device pixel of
// anti-aliasing. Output is premultiplied.
in vec2 vPosition;
in vec2 vUv;
in vec4 vColour;
in vec4 vBorder;
in vec2 vLocal;
flat in vec4 vShape;
flat in vec4 vClip;
flat in vec2 vMode;
uniform sampler2D uTexture;
out vec4 outColour;

float roundedDistance(vec2 p, vec2 halfSize, float r) {
  vec2 q = abs(p) - halfSize + r;
  return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}

// Abramowitz and Stegun 7.1.26, good to 1.5e-7.
float erfApprox(float x) {
  float a = abs(x);
  float t = 1.0 / (1.0 + 0.3275911 * a);
  float y = 1.0 - (((((1.061405429 * t - 1.453152027) * t) + 1.421413741) * t - 0.284496736) * t + 0.254829592) * t * exp(-a * a);
  return sign(x) * y;
}

vec4 premultiplied(vec4 c) { return vec4(c.rgb * c.a, c.a); }

void main() {
  if (vPosition.x < vClip.x || vPosition.y < vClip.y || vPosition.x >= vClip.z || vPosition.y >= vClip.w) discard;
  int kind = int(vMode.x + 0.5);
  // A software rasteriser runs every branch for every pixel, so the distance and the texel that
  // two kinds share are each worked out once.
  float d = roundedDistance(vLocal, vShape.xy, vShape.z);
  vec4 texel = texture(uTexture, vUv);
  if (kind == 0) {
    vec4 colour = premultiplied(vColour);
    if (vShape.w > 0.0) {
      float inner = clamp(0.5 - (d + vShape.w), 0.0, 1.0);
      colour = mix(premultiplied(vBorder), colour, inner);
    }
    outColour = colour * clamp(0.5 - d, 0.0, 1.0);
  } else if (kind == 1) {
    float coverage = 0.5 - 0.5 * erfApprox(d / (vMode.y * 1.41421356));
    outColour = premultiplied(vColour) * coverage;
  } else if (kind == 2) {
    outColour = premultiplied(texel * vColour);
  } else {
    outColour = premultiplied(vColour) * texel.r;
  }
}
