// What the room and character programs share. Their strips run on from one mesh into the next, so
// a mesh's first two vertices may be kept ones, ready in the parameter block.

#include "mesh_vertex.glsl"
#include "vu_float.glsl"

// A vertex before projection and lighting.
struct Surface {
  vec4 guard;
  vec4 clip;
  vec4 place;
  vec4 normal;
  vec4 colour;
};

GsVertex KeptVertex(uint first) {
  uint at = first + 3u * uint(gl_VertexIndex);
  return GsVertex(H(at).xyz, header[at + 1u], header[at + 2u]);
}

GsVertex Project(vec4 clip, vec4 texel, uint texture_rows, vec2 fog, uvec4 rgba) {
  float q = Recip(clip.w);
  vec4 st = Add(Madd(Mul(H(texture_rows), texel.x), H(texture_rows + 1u), texel.y),
                H(texture_rows + 2u));
  float f = clamp(Mul(Mul(Sub(fog.x, clip.w), fog.y), 255.0), 0.0, 255.0);
  return GsVertex(Mul(vec4(st.xy, texel.z, 0.0), q).xyz, rgba, Ftoi4(vec4(Mul(clip, q).xyz, f)));
}

#ifdef ENHANCED

// The extension words: x says which kept vertices have a Surface, y what to enhance.
const uint kPerPixelLighting = 1u;
const uint kNoSnapping = 2u;

layout(location = 4) out float lit_on;
layout(location = 5) flat out uint lit_program;
layout(location = 6) out vec4 lit_place;
layout(location = 7) out vec3 lit_normal;
layout(location = 8) out vec4 lit_colour;
layout(location = 9) flat out vec3 lit_eye;

bool KeptSurface(uint extension, out Surface surface) {
  uint at = extension + 1u + 5u * uint(gl_VertexIndex);
  surface = Surface(H(at), H(at + 1u), H(at + 2u), H(at + 3u), H(at + 4u));
  return (header[extension].x >> gl_VertexIndex & 1u) != 0u;
}

// The point that the projection takes to x = y = w = 0.
vec3 EyeOf(mat4 m) { return inverse(mat3(m[0].xyw, m[1].xyw, m[2].xyw)) * -m[3].xyw; }

// Gives the emitted position its w, so that the GPU interpolates with perspective and clips.
vec4 ClipPlace(vec4 clip, vec2 offset, bool snap) {
  if (snap && clip.w > 0.0) return gl_Position * clip.w;
  vec2 pixel = clip.xy - (offset / 16.0 - 0.5) * clip.w;
  return vec4(pixel / target.size * 2.0 - clip.w, clip.z / kLowSteps, clip.w);
}

// Every vertex carries the flat outputs: any of a triangle's three may be the one that counts.
void OutputUnlit(uint program, uint projection) {
  lit_on = 0.0;
  lit_program = program;
  lit_place = vec4(0.0);
  lit_normal = vec3(0.0);
  lit_colour = vec4(0.0);
  lit_eye = EyeOf(HeaderMatrix(projection));
}

void Enhance(Surface surface, uint extension, vec2 offset, bool inside) {
  uint enhancement = header[extension].y;
  gl_Position = ClipPlace(surface.clip, offset, inside && (enhancement & kNoSnapping) == 0u);
  lit_on = (enhancement & kPerPixelLighting) != 0u ? 1.0 : 0.0;
  lit_place = vec4(surface.place.xyz, length(surface.normal.xyz));
  lit_normal = surface.normal.xyz;
  lit_colour = surface.colour;
}

#endif
