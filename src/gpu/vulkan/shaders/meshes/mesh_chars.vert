#version 450
// Characters: position, normal, texture coordinates, four matrix addresses and four weights, lit
// by three lights. A rigid model uses the first matrix for positions and the second for normals.

#include "strip.glsl"

const uint kBlended = 0x10000u;

vec4 Row(uint address) {
  uint last = uint(header.length()) - 1u - kCharsRows;
  return H(kCharsRows + min(address - (header[kCharsMisc].z & 0xFFFFu), last));
}

mat4 RowMatrix(uint a) { return mat4(Row(a), Row(a + 1u), Row(a + 2u), Row(a + 3u)); }

mat4 BlendedMatrix(uvec4 m, vec4 w) {
  mat4 blend;
  for (uint i = 0u; i < 4u; ++i) {
    blend[i] = Madd(Madd(Madd(Mul(Row(m.x + i), w.x), Row(m.y + i), w.y), Row(m.z + i), w.z),
                    Row(m.w + i), w.w);
  }
  return blend;
}

Surface Pose(uint at) {
  bool blended = (header[kCharsMisc].z & kBlended) != 0u;
  uvec4 m = mesh[at + 3u] & 0xFFFFu;
  mat4 positions = blended ? BlendedMatrix(m, MeshFloats(at + 4u)) : RowMatrix(m.x);
  vec4 p = Transform(positions, MeshFloats(at));
  vec4 n = Rotate(blended ? positions : RowMatrix(m.y), MeshFloats(at + 1u));
  if (blended) n = Mul(n, Rsqrt(Dot3(n.xyz, n.xyz)));
  return Surface(vec4(0.0), Transform(HeaderMatrix(kCharsProjection), p), p, n, vec4(0.0));
}

uvec4 Light(Surface s) {
  vec3 direction = HeaderColumn(kCharsLightPositions, 0);
  vec4 c = Mul(H(kCharsLightColours), max(Dot3(direction, s.normal.xyz), 0.0));
  float atten[3];
  for (int k = 1; k < 3; ++k) {
    vec4 l = Sub(vec4(HeaderColumn(kCharsLightPositions, k), 0.0), s.place);
    float rs = Rsqrt(Dot3(l.xyz, l.xyz));
    atten[k] = min(Mul(H(kCharsLightRanges)[k], rs), 1.0);
    float lambert = max(Dot3(Mul(l, rs).xyz, s.normal.xyz), 0.0);
    c = Madd(c, H(kCharsLightColours + k), Mul(lambert, atten[k]));
  }
  c = Add(c, H(kCharsLightAmbients));
  for (int k = 1; k < 3; ++k) c = Madd(c, H(kCharsLightAmbients + k), atten[k]);
  c = Add(c, H(kCharsAmbient));
  return uvec4(Ftoi(Mul(min(c, 128.0), H(kCharsColourScale))).rgb, header[kCharsMisc].w);
}

void main() {
  vec2 offset = H(kCharsMisc).xy;
  Surface s;
  bool has_surface = gl_VertexIndex >= 2;
  if (has_surface) {
    uint at = ClampedVertex(5u);
    s = Pose(at);
    Emit(Project(s.clip, MeshFloats(at + 2u), kCharsTexture, H(kCharsFog).xy, Light(s)), offset);
  } else {
    Emit(KeptVertex(kCharsKept), offset);
  }
#ifdef ENHANCED
  OutputUnlit(1u, kCharsProjection);
  if (!has_surface) has_surface = KeptSurface(kCharsExtension, s);
  if (has_surface) Enhance(s, kCharsExtension, offset, true);
#endif
}
