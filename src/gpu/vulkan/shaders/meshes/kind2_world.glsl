// World meshes are strips: triangle t is made of the vertices t, t + 1 and t + 2. A vertex is its
// position, its texture coordinates in 4.12 fixed point, and its colour words.

const int kWorldCullsBackFaces = 0;
const int kWorldGuards = 1;
const int kWorldSpecular = 2;
const int kWorldClearsAlpha = 3;
const int kWorldFogs = 4;

const uint kNoKick = 0x8000u;

vec4 WorldClip(uint vertex) {
  vec4 clip = Project(1u, Position(vertex));
  clip.z = H(4).z;
  return clip;
}

bool OutsideGuard(vec4 clip) {
  vec3 g = vec3(Mul(clip.x, H(8).y), Mul(clip.y, H(9).y), Madd(H(8).z, H(9).z, clip.w));
  return any(greaterThan(abs(g), vec3(abs(clip.w))));
}

bool WorldTriangleIsDrawn(uint t) {
  if ((FWord(t + 2u) & kNoKick) != 0u) return false;
  vec4 screen[3];
  for (uint i = 0u; i < 3u; ++i) {
    vec4 clip = WorldClip(t + i);
    if (Mode(kWorldGuards) && OutsideGuard(clip)) return false;
    screen[i] = Screen(clip, Recip(clip.w));
  }
  if (!Mode(kWorldCullsBackFaces)) return true;

  // The program adds the sign flag (32) of the cross product to a word that then carries into the
  // no-kick bit, or does not.
  bool even = t % 2u == 0u;
  vec4 u = even ? Sub(screen[1], screen[0]) : Sub(screen[2], screen[1]);
  vec4 w = even ? Sub(screen[1], screen[2]) : Sub(screen[0], screen[1]);
  uint sign_flag = Msub(Mul(u.x, w.y), w.x, u.y) < 0.0 ? 32u : 0u;
  return ((header[14].x + sign_flag) & kNoKick) == 0u;
}

// Normals and strengths lie behind the vertices, four to a block of four quadwords.
uint SpecularAlpha(uint vertex) {
  uint block = BaseWord() + vertex / 4u * 4u;
  vec4 n;
  for (uint i = 0u; i < 4u; ++i) n[i] = ItofTZ(mesh[block + i][vertex % 4u]);

  vec4 light = H(10), k = H(13);
  vec4 d = Sub(Position(vertex), H(11));
  vec4 r = Madd(-light, n, Dot3(n.xyz, k.xyz));
  float cosine = VuMax(Mul(Dot3(r.xyz, d.xyz), Rsqrt(Dot3(d.yxz, d.yxz))), k.w);
  // A float's bits are roughly its logarithm, so scaling them raises it to a power.
  float power = uintBitsToFloat(Ftoi(Madd(H(14).y, ItofTZ(floatBitsToUint(cosine)), light.w)));
  return Ftoi(VuMax(Mul(n.w, power), H(12).x));
}

GsVertex WorldVertex(uint vertex) {
  vec4 clip = WorldClip(vertex);
  float q = Recip(clip.w);
  uvec4 st = mesh[3u * vertex + 1u];
  GsVertex v = GsVertex(Stq(vec2(Itof12(st.x), Itof12(st.y)), q), mesh[3u * vertex + 2u],
                        uvec4(Ftoi4(Screen(clip, q)).xyz, FWord(vertex)));
  if (Mode(kWorldClearsAlpha)) {
    v.rgba.a = 0u;
  } else if (Mode(kWorldSpecular)) {
    v.rgba.a = SpecularAlpha(vertex);
  }
  if (Mode(kWorldFogs)) {
    float f = Madd(Msub(0.0, H(7).w, H(6).w), clip.w, H(6).w);
    v.xyzf.w = Ftoi4(VuMin(VuMax(f, 0.0), 255.0));
  }
  return v;
}
