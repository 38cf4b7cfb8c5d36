#version 450
// Generic meshes, in ordinary float arithmetic: position, normal with the fog in w, texture
// coordinates, and a colour from 0 to 255.

#include "mesh_vertex.glsl"

// The parameter block.
const uint kSetUp = 0u;  // xy the screen offset, z the flags
const uint kProjection = 1u;
const uint kScreen = 5u;    // scale and offset
const uint kDepthFog = 6u;  // the depth's scale and offset, then the fog's
const uint kLightDirections = 7u;
const uint kLightColours = 10u;
const uint kAmbient = 13u;  // w scales the alpha
const uint kMaterial = 14u;
const uint kTexture = 15u;  // scale and offset

const uint kLit = 1u;
const uint kFogByDepth = 2u;
const uint kPerspective = 4u;
const uint kOnScreen = 8u;
const uint kCullsBehindEye = 16u;

bool Flag(uint flag) { return (header[kSetUp].z & flag) != 0u; }

vec4 Lighting(vec3 normal) {
  vec3 lit = H(kAmbient).rgb;
  for (uint i = 0u; i < 3u; ++i) {
    lit += max(dot(normal, H(kLightDirections + i).xyz), 0.0) * H(kLightColours + i).rgb;
  }
  return vec4(lit / 128.0, H(kAmbient).w);
}

vec4 Quantised(vec4 value) { return clamp(floor(value + 0.5), 0.0, 255.0) / 255.0; }

void main() {
  uint at = 4u * uint(gl_VertexIndex);
  vec4 p = MeshFloats(at);  // becomes the pixel, Z and Q
  if (!Flag(kOnScreen)) {
    vec4 clip = HeaderMatrix(kProjection) * vec4(p.xyz, 1.0);
    if (Flag(kCullsBehindEye) && clip.w <= 0.0) {
      EmitOffScreen();
      return;
    }
    float q = clip.w == 0.0 ? 0.0 : 1.0 / clip.w;
    vec2 fixed_point = clip.xy * q * H(kScreen).xy + H(kScreen).zw;
    p = vec4((fixed_point - H(kSetUp).xy) / 16.0, clip.z * q * H(kDepthFog).x + H(kDepthFog).y, q);
  }

  vec4 normal = MeshFloats(at + 1u);
  vec4 colour = MeshFloats(at + 3u) * H(kMaterial);
  if (Flag(kLit)) colour *= Lighting(normal.xyz);
  vec3 stq = vec3(MeshFloats(at + 2u).xy * H(kTexture).xy + H(kTexture).zw, 1.0);
  float fog = Flag(kFogByDepth) ? p.w * H(kDepthFog).z + H(kDepthFog).w : normal.w;
  Output(PlaceOnTarget(p.xy, uint(clamp(p.z, 0.0, 16777215.0))), Quantised(colour),
         Flag(kPerspective) ? stq * p.w : stq, Quantised(vec4(fog)).x);
}
