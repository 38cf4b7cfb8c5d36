// SMAA, third pass: mixes each pixel with its neighbours by the weights of its four edges.
#version 450

layout(local_size_x = 8, local_size_y = 8) in;

layout(binding = 0) uniform sampler2D colorTex;
layout(binding = 1) uniform sampler2D blendTex;
layout(binding = 3, rgba8) uniform writeonly image2D smoothed;

layout(push_constant) uniform Metrics {
  vec4 rt;  // 1 / width, 1 / height, width, height
};

vec3 Colour(vec2 at) { return textureLod(colorTex, at * rt.xy, 0.0).rgb; }
vec4 Weights(vec2 at) { return textureLod(blendTex, at * rt.xy, 0.0); }

vec3 Blend(vec2 at) {
  vec4 own = Weights(at);
  vec2 sideways = vec2(Weights(at + vec2(1.0, 0.0)).a, own.b);  // right, left
  vec2 upright = vec2(Weights(at + vec2(0.0, 1.0)).g, own.r);   // down, up
  if (dot(sideways + upright, vec2(1.0)) < 1e-5) return Colour(at);

  bool horizontal = max(sideways.x, sideways.y) > max(upright.x, upright.y);
  vec2 axis = horizontal ? vec2(1.0, 0.0) : vec2(0.0, 1.0);
  vec2 weight = horizontal ? sideways : upright;
  vec3 sum = weight.x * Colour(at + axis * weight.x) + weight.y * Colour(at - axis * weight.y);
  return sum / (weight.x + weight.y);
}

void main() {
  ivec2 p = ivec2(gl_GlobalInvocationID.xy);
  if (all(lessThan(p, ivec2(rt.zw)))) imageStore(smoothed, p, vec4(Blend(vec2(p) + 0.5), 1.0));
}
