#version 450
// Keeps the pixels whose stored alpha passes the destination alpha test, for the stencil to mark.

const uint kEveryPixel = 2u;

layout(push_constant) uniform Params { uint datm; };
layout(set = 0, binding = 0) uniform sampler2D target;

void main() {
  bool top_bit = texelFetch(target, ivec2(gl_FragCoord.xy), 0).a * 255.0 >= 127.5;
  if (datm != kEveryPixel && uint(top_bit) != datm) discard;
}
