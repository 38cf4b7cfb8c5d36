#version 450
// Scenery: position, normal, colour and texture coordinates, lit by one point light.
// The guard band goes to cull distances with GUARD_BY_CULLING, else to clip distances.

#ifdef GUARD_BY_CULLING
#define GUARD gl_CullDistance
#else
#define GUARD gl_ClipDistance
#endif
out gl_PerVertex {
  vec4 gl_Position;
  float GUARD[6];
};

#include "strip.glsl"

const vec4 kWithinGuard = vec4(0.0, 0.0, 0.0, 1.0);

void OutputGuard(vec4 g) {
  for (int axis = 0; axis < 3; ++axis) {
    GUARD[2 * axis] = Sub(abs(g.w), g[axis]);
    GUARD[2 * axis + 1] = Add(abs(g.w), g[axis]);
  }
}

bool InGuard(vec4 g) { return max(abs(g.x), max(abs(g.y), abs(g.z))) <= abs(g.w); }

uvec4 Light(Surface s) {
  vec4 l = Sub(vec4(HeaderColumn(kRoomLightPosition, 0), 0.0), s.place);
  float rs = Rsqrt(Dot3(l.xyz, l.xyz));
  float atten = min(Mul(H(kRoomLightRange).x, rs), 1.0);
  float lambert = max(Dot3(Mul(l, rs).xyz, s.normal.xyz), 0.0);
  vec4 lit = Madd(Mul(H(kRoomLightColour), lambert), H(kRoomMaterial), s.colour);
  vec4 c = vec4(Madd(Mul(lit, atten), H(kRoomAmbient), s.colour).rgb, s.colour.a);
  return Ftoi(Mul(min(c, 128.0), H(kRoomColourScale)));
}

void main() {
  vec2 offset = H(kRoomOffset).xy;
  Surface s;
  bool has_surface = header[kRoomOffset].z == 0u || gl_VertexIndex >= 2;
  if (has_surface) {
    uint at = ClampedVertex(4u);
    vec4 p = MeshFloats(at);
    s = Surface(Transform(HeaderMatrix(kRoomGuard), p), Transform(HeaderMatrix(kRoomProjection), p),
                p, MeshFloats(at + 1u), MeshFloats(at + 2u));
    Emit(Project(s.clip, MeshFloats(at + 3u), kRoomTexture, H(kRoomFog).xy, Light(s)), offset);
  } else {
    Emit(KeptVertex(kRoomKept), offset);
  }
#ifdef ENHANCED
  OutputUnlit(0u, kRoomProjection);
  if (!has_surface) has_surface = KeptSurface(kRoomExtension, s);
  if (has_surface) Enhance(s, kRoomExtension, offset, InGuard(s.guard));
#endif
  OutputGuard(has_surface ? s.guard : kWithinGuard);
}
