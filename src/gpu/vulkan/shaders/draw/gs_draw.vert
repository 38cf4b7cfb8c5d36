#version 450
// The vertices of GS primitives, which arrive in screen coordinates.

#include "vertex_outputs.glsl"

layout(location = 0) in vec2 position;
layout(location = 1) in vec4 colour;
layout(location = 2) in vec3 stq;
layout(location = 3) in uint z;
layout(location = 4) in float fog;
layout(location = 5) in vec4 range;

void main() {
  // With several samples to a GS pixel, the half-pixel shift would leave the first ones uncovered.
  vec2 at = position - target.edge * vec2(lessThanEqual(position, vec2(0.0)));
  gl_Position = PlaceOnTarget(at, z);
  shade = colour;
  coordinate = stq;
  fog_out = fog;
  range_out = range;
}
