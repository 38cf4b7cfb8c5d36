#version 450
// Between GS memory and a render target, one invocation for each GS pixel.

#include "memory.glsl"
#include "swizzle_params.glsl"

layout(local_size_x = 8, local_size_y = 8) in;
layout(set = 1, binding = 0, rgba8) uniform image2D image;

const uint kFromParameters = 0xFFFFFFFFu;
layout(constant_id = 0) const uint specialized_format = kFromParameters;
layout(constant_id = 1) const uint specialized_direction = kFromParameters;
layout(constant_id = 2) const uint specialized_scale = kFromParameters;

uint Choose(uint specialized, uint given) {
  return specialized == kFromParameters ? given : specialized;
}

uint Load(ivec2 texel) { return packUnorm4x8(imageLoad(image, texel)); }

void main() {
  uint psm = Choose(specialized_format, swizzle.psm);
  int scale = int(Choose(specialized_scale, swizzle.scale));
  uvec2 p = gl_GlobalInvocationID.xy + uvec2(swizzle.col0, swizzle.row0);
  if (p.x >= swizzle.cols || gl_GlobalInvocationID.y >= swizzle.rows) return;
  ivec2 corner = ivec2(p) * scale;
  ivec2 centre = corner + scale / 2;

  if (Choose(specialized_direction, swizzle.to_memory) != 0u) {
    uint value = Load(centre);
    WritePixel(swizzle.bp, swizzle.bw, psm, p, Is16Bit(psm) ? To16(value) : value);
    return;
  }

  uint value = ReadPixel(swizzle.bp, swizzle.bw, psm, p);
  if (Is16Bit(psm)) value = From16(value);
  // Where memory still holds what the target showed, the target keeps its finer detail.
  bool keep = swizzle.keep_colour != 0u && scale > 1 && !Is16Bit(psm) && !Is24Bit(psm) &&
              ((Load(centre) ^ value) & 0xFFFFFFu) == 0u;
  vec4 colour = unpackUnorm4x8(value);
  for (int y = 0; y < scale; ++y) {
    for (int x = 0; x < scale; ++x) {
      ivec2 texel = corner + ivec2(x, y);
      imageStore(image, texel, keep ? vec4(imageLoad(image, texel).rgb, colour.a) : colour);
    }
  }
}
