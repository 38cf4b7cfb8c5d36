#version 450
// A texture level from GS memory straight into its rows of an image.

#define READ_ONLY
#include "decode.glsl"

layout(set = 1, binding = 0, rgba8) uniform writeonly image2D image;

void main() {
  ivec2 at = ivec2(gl_GlobalInvocationID.xy);
  if (at.x >= tw || at.y >= th) return;
  imageStore(image, at + ivec2(0, row0), unpackUnorm4x8(DecodeTexel(at)));
}
