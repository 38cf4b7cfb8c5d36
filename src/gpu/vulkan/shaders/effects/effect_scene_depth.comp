#version 450
// Keeps the scene's distances, and the constants that give them, for later draws to fade against.

#include "effect.glsl"

void main() {
  if (OutsidePass()) return;
  imageStore(dst, Pixel(), vec4(DepthAt(vec2(Pixel()) + 0.5), p[0] / 1024.0, p[1], 1.0));
}
