#version 450
// Distances at the reduced size, each as the sum of two half-precision numbers.

#include "effect.glsl"

void main() {
  if (OutsidePass()) return;
  float z = min(DepthAt(CellCentre(Cell(), max(divisor, 2))), 60000.0);
  float rounded = unpackHalf2x16(packHalf2x16(vec2(z))).x;
  Store(vec4(rounded, z - rounded, 0.0, 0.0));
}
