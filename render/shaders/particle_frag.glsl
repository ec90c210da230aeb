// Particles are unlit: the brightest light row, no contact blob, full fog depth.
flat in float vPaint;

out vec4 fragColour;

void main() { fragColour = vec4(vPaint, 0.75, 1.0, 1.0); }
