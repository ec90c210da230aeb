// Values in 0..1 stored in 8-bit RGBA as a fixed-point fraction, red the most significant
// byte. A cleared white texel unpacks above every stored value (stored values are <= 0.9999).
vec4 packUnit(float v) {
  vec4 encoded = fract(v * vec4(1.0, 255.0, 65025.0, 16581375.0));
  encoded -= encoded.yzww * vec4(1.0 / 255.0, 1.0 / 255.0, 1.0 / 255.0, 0.0);
  return encoded;
}

float unpackUnit(vec4 rgba) {
  return dot(rgba, vec4(1.0, 1.0 / 255.0, 1.0 / 65025.0, 1.0 / 16581375.0));
}
