#version 450
// World, instanced strip and vehicle meshes: three quadwords a vertex, the first its position with
// the GS's F word in w. Quadword 0 of the parameters holds the screen offset, the mode word and a
// base address, 1 to 4 the projection, 5 the screen's centre; the others depend on the program.

#include "mesh_vertex.glsl"
#include "vu_float.glsl"

bool Mode(int bit) { return (header[0].z >> bit & 1u) != 0u; }
uint BaseWord() { return header[0].w; }

vec4 Position(uint vertex) { return MeshFloats(3u * vertex); }
uint FWord(uint vertex) { return mesh[3u * vertex].w; }

// These programs start from the translation, which rounds differently from adding it last.
vec4 Project(uint rows, vec4 p) {
  return Madd(Madd(Madd(H(rows + 3u), H(rows), p.x), H(rows + 1u), p.y), H(rows + 2u), p.z);
}

// The projection whose z depends on the position's z alone.
vec4 ProjectUpright(vec4 p) {
  vec4 clip = Project(1u, p);
  clip.z = Madd(H(4).z, H(3).z, p.z);
  return clip;
}

vec4 Screen(vec4 clip, float q) { return Madd(H(5), clip, q); }
vec3 Stq(vec2 st, float q) { return vec3(Mul(st.x, q), Mul(st.y, q), q); }

#include "kind2_instanced.glsl"
#include "kind2_vehicle.glsl"
#include "kind2_world.glsl"

void main() {
  uint index = uint(gl_VertexIndex);
  if (!Mode(9)) {
    Emit(Mode(8) ? InstancedVertex(index) : VehicleVertex(index), H(0).xy);
  } else if (WorldTriangleIsDrawn(index / 3u)) {
    Emit(WorldVertex(index / 3u + index % 3u), H(0).xy);
  } else {
    EmitOffScreen();
  }
}
