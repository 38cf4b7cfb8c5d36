#version 450
// Brings a full-size result into the target, which keeps its alpha.

#include "effect.glsl"

void main() {
  if (OutsidePass()) return;
  vec4 result = FetchA(Cell());
  if (result.a >= 0.0) StoreTarget(Pixel(), vec4(result.rgb, LoadTarget(Pixel()).a));
}
