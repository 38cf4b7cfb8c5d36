// What all mesh vertex shaders share: the mesh's quadwords in, a GS vertex out.

#include "../draw/vertex_outputs.glsl"
#include "header.glsl"

layout(set = 3, binding = 0) readonly buffer Mesh { uvec4 mesh[]; };

vec4 MeshFloats(uint quadword) { return uintBitsToFloat(mesh[quadword]); }

// An index past the end reads the last vertex.
uint ClampedVertex(uint quadwords) {
  return min(uint(gl_VertexIndex) * quadwords, uint(mesh.length()) - quadwords);
}

// The three quadwords that a microprogram would put into its GIF packet.
struct GsVertex {
  vec3 stq;
  uvec4 rgba;
  uvec4 xyzf;
};

vec4 Unorm8(uvec4 words) { return vec4(words & 255u) / 255.0; }

void Output(vec4 position, vec4 colour, vec3 stq, float fog) {
  gl_Position = position;
  shade = colour;
  coordinate = stq;
  fog_out = fog;
  range_out = vec4(-1e9, -1e9, 1e9, 1e9);
}

void Emit(GsVertex v, vec2 offset) {
  vec2 pixel = (vec2(v.xyzf.xy & 0xFFFFu) - offset) / 16.0;
  Output(PlaceOnTarget(pixel, v.xyzf.z >> 4 & 0xFFFFFFu), Unorm8(v.rgba), v.stq,
         Unorm8(v.xyzf >> 4).w);
}

void EmitOffScreen() { Output(vec4(-2.0, -2.0, 0.0, 1.0), vec4(0.0), vec3(0.0), 0.0); }
