#version 450
// Multiplies the target's colour by p[0], p[1] and p[2].

#include "effect.glsl"

void main() {
  if (OutsidePass()) return;
  StoreTarget(Pixel(), LoadTarget(Pixel()) * vec4(p[0], p[1], p[2], 1.0));
}
