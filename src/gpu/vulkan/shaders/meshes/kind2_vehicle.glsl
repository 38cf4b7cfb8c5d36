// Vehicles. A vertex's third quadword is its biased normal. The second quadwords of a group of four
// vertices hold, in turn, two pairs of texture coordinates, the first bone words, two more pairs
// and the second bone words.

const int kVehicleReflects = 0;
const int kVehicleGuards = 1;
const int kVehicleBlends = 2;

uvec4 GroupWords(uint vertex, uint member) { return mesh[3u * (vertex / 4u * 4u + member) + 1u]; }

vec4 PaletteRow(uint address) { return H(23u + ((address - BaseWord()) & 1023u)); }

// A bone word is its matrix's address and its weight at once; what weight is left stays unmoved.
mat4 BoneBlend(uint vertex) {
  uint wa = GroupWords(vertex, 1u)[vertex % 4u], wb = GroupWords(vertex, 3u)[vertex % 4u];
  float a = Mul(ItofTZ(wa), Recip(65535.0)), b = Mul(ItofTZ(wb), Recip(65535.0));
  float rest = Sub(Sub(1.0, a), b);
  mat4 blend;
  for (uint r = 0u; r < 4u; ++r) {
    blend[r] = Mul(PaletteRow(974u + wa + r), a);
    if (r < 3u) blend[r] = Madd(blend[r], mat4(1.0)[r], rest);
    blend[r] = Madd(blend[r], PaletteRow(974u + wb + r), b);
  }
  return blend;
}

vec4 VehicleClip(vec4 p) {
  if (!Mode(kVehicleGuards)) return ProjectUpright(p);
  vec4 g = Project(19u, p);
  return vec4(Mul(g.x, H(17).x), Mul(g.y, H(18).x), H(4).z, g.w);
}

// Sphere-map coordinates of the view's reflection. Quadwords 11 to 13 turn it, with the eye in w.
vec2 Reflection(uint vertex, vec4 p, vec4 n) {
  mat4 view = HeaderMatrix(11u);
  vec4 d = Sub(p, vec4(HeaderColumn(11u, 3), 0.0));
  vec3 in_order = vertex < 4u ? d.yxz : d.xzy;  // the loop's first round sums in another order
  vec4 r = Sub(d, Mul(n, Mul(2.0, Dot3(d.xyz, n.xyz))));
  vec3 e = Rotate(view, r).xyz;
  float distance = SqrtTZ(Dot3(in_order, in_order));
  e.z = Madd(Madd(Madd(distance, r.x, view[0].z), r.y, view[1].z), r.z, view[2].z);
  float scale = Mul(Rsqrt(Dot3(e, e)), 0.5);
  return vec2(Madd(0.5, e.x, scale), Madd(0.5, e.y, scale));
}

// The irradiance is a quadratic form of the normal; the alpha grows toward grazing angles.
uvec4 VehicleColour(vec4 n) {
  mat4 m = HeaderMatrix(6u);
  vec4 r = Madd(Madd(Madd(m[3], m[0], n.x), m[2], n.z), m[1], n.y);
  float e = Madd(Madd(Madd(r.w, r.x, n.x), r.y, n.y), r.z, n.z);
  float a = abs(Dot3(n.xyz, H(10).xyz));
  float facing = Msub(Add(a, a), a, a);
  vec4 span = Sub(H(15), H(14));
  return Ftoi(vec4(Madd(H(14), span, e).rgb, Msub(VuMax(0.0, H(15).w), span.w, facing)));
}

GsVertex VehicleVertex(uint vertex) {
  vec4 p = Position(vertex);
  vec4 n = Sub(MeshFloats(3u * vertex + 2u), H(10).wwww);
  if (Mode(kVehicleBlends)) {
    mat4 blend = BoneBlend(vertex);
    p = Transform(blend, p);
    n = Rotate(blend, n);
  }
  vec4 clip = VehicleClip(p);
  float q = Recip(clip.w);
  uvec4 xyzf = uvec4(Ftoi4(Screen(clip, q)).xyz, FWord(vertex));
  if (Mode(kVehicleReflects)) return GsVertex(Stq(Reflection(vertex, p, n), q), header[16], xyzf);

  uvec4 pairs = GroupWords(vertex, vertex % 2u * 2u);
  uvec2 st = vertex % 4u < 2u ? pairs.xy : pairs.zw;
  return GsVertex(Stq(vec2(Itof12(st.x), Itof12(st.y)), q), VehicleColour(n), xyzf);
}
