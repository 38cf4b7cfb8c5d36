// What every vertex shader of a draw pipeline takes from the renderer and gives to gs_draw.frag.

#include "../common/depth.glsl"

layout(push_constant) uniform Target {
  vec2 size;   // in GS pixels: the viewport does the scaling
  float edge;  // how far vertices on the first row and column move outwards
} target;

layout(location = 0) out vec4 shade;
layout(location = 1) noperspective out vec3 coordinate;
layout(location = 2) noperspective out float fog_out;
layout(location = 3) flat out vec4 range_out;

// The GS samples a pixel at its integer position, Vulkan half a pixel further on.
vec4 PlaceOnTarget(vec2 pixel, uint z) {
  return vec4((pixel + 0.5) / target.size * 2.0 - 1.0, DepthOfZ(z), 1.0);
}
