// The cat's paint by part and position in the primitive, lit like the room; open eyes seen from
// the front shine in the dark or under the shade. The cat never receives a contact shadow.
// Needs lighting.glsl before it.
in vec3 vWorld;
in vec3 vNormal;
#ifdef CAT_EAR
in vec3 vBary;
#else
in vec3 vLocal;
#endif

uniform int uPart;
uniform vec3 uForward;  // the part's own x axis, in render axes
uniform float uEye;
uniform float uMouth;
uniform float uK;
uniform vec3 uFront;
uniform float uWhite;
uniform float uGrey;
uniform float uDark;
uniform float uPink;
uniform float uLeaf;
uniform float uGap;
uniform float uMouthColour;
uniform float uGlow;

out vec4 fragColour;

float greyIf(bool grey) { return grey ? uGrey : uWhite; }

// The paint of a head point; `iris` marks an open eye (iris or pupil).
float headPaint(vec3 lp, out bool iris) {
  iris = false;
  vec3 eyes[2] = vec3[2](normalize(vec3(0.8, 0.24, 0.55)), normalize(vec3(0.8, 0.24, -0.55)));
  for (int i = 0; i < 2; ++i) {
    float c = dot(lp, eyes[i]);
    if (c <= 0.955) continue;
    if (uEye < 0.35) return c > 0.975 ? uDark : uGrey;
    iris = true;
    return c > 0.988 ? uGap : uLeaf;
  }
  return greyIf(lp.y > -0.1 + 0.75 * max(0.0, lp.x - 0.35) - 0.25 * abs(lp.z));
}

float muzzlePaint(vec3 lp) {
  if (dot(lp, normalize(vec3(1.0, 0.45, 0.0))) > 0.9) return uPink;
  if (uMouth > 0.2 && dot(lp, normalize(vec3(1.0, -0.5, 0.0))) > 0.9 - 0.3 * uMouth) return uMouthColour;
  return uWhite;
}

void main() {
  vec3 n = normalize(vNormal);
  if (dot(n, uCameraPosition - vWorld) < 0.0) n = -n;

  bool iris = false;
#ifdef CAT_EAR
  float paint = all(greaterThan(vBary, vec3(0.16))) && dot(uFront, n) > 0.0 ? uPink : uGrey;
#else
  vec3 lp = normalize(vLocal);
  float paint = uWhite;
  if (uPart == 0) paint = greyIf(lp.y > 0.05 || (lp.z > 0.35 && lp.y > -0.4));
  else if (uPart == 1) paint = greyIf(lp.y > 0.45);
  else if (uPart == 2) paint = greyIf(lp.y > 0.4 - 0.25 * lp.x && lp.x < 0.55);
  else if (uPart == 3) paint = greyIf(lp.y > 0.35);
  else if (uPart == 4) paint = headPaint(lp, iris);
  else if (uPart == 5) paint = muzzlePaint(lp);
  else if (uPart == 6) paint = uPink;
  else if (uPart == 9) paint = greyIf(lp.y > -0.1 && lp.x < 0.25);
  else if (uPart == 12) paint = uK > 0.8 ? uDark : uGrey;
#endif

  float shade = occlusion(vWorld);
  float light = (uAmbient + lampsTerm(vWorld, n) + sunTerm(vWorld, n)) * shade;
  float facing = dot(uForward, normalize(uCameraPosition - vWorld));
  if (iris && facing > 0.7 && (shade < 0.56 || light < 0.7)) paint = uGlow;

  fragColour = vec4(paint, clamp(light, 0.0, 3.999) / 4.0, 1.0,
                    clamp(length(vWorld - uCameraPosition) / 5000.0, 0.0, 1.0));
}
