/*
 * Computes on the CPU the screen vertices of meshes that a record describes, with the rounding
 * steps and the order of operations of the programs it follows. A record carries parameters and
 * index lists; the mesh words come from the store or the caller. Room, character and strip meshes
 * share one path: clip space, then a PacketVertex of mostly fixed-point integers, then ToScreen
 * for the gs::Vertex. TransformGenericVertex goes its own way in plain floats. A triangle that
 * names a missing vertex is dropped, and mesh words past the end read as zero.
 */
#include "runtime/gpu_frontend/meshes/mesh_evaluation.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "runtime/gpu_frontend/meshes/rsqrt.h"

namespace ps2host::gpu_frontend {
namespace {

// The units' arithmetic: every operation rounds on its own, under whatever mode the caller set.
using Vec4 = std::array<float, 4>;

float Mul(float a, float b) { return a * b; }
float Add(float a, float b) { return a + b; }
float Sub(float a, float b) { return a - b; }
// The product is rounded before the sum. Float addition is not associative, so the nesting of
// these calls decides the last bits of a result and must not be rearranged.
float Madd(float acc, float a, float b) { return Add(acc, Mul(a, b)); }
float Msub(float acc, float a, float b) { return Sub(acc, Mul(a, b)); }

Vec4 Mul(const Vec4& a, float b) { return {a[0] * b, a[1] * b, a[2] * b, a[3] * b}; }
Vec4 Add(const Vec4& a, const Vec4& b) {
  return {a[0] + b[0], a[1] + b[1], a[2] + b[2], a[3] + b[3]};
}
Vec4 Sub(const Vec4& a, const Vec4& b) {
  return {a[0] - b[0], a[1] - b[1], a[2] - b[2], a[3] - b[3]};
}
Vec4 Madd(const Vec4& acc, const Vec4& a, float b) { return Add(acc, Mul(a, b)); }
Vec4 Madd(const Vec4& acc, const Vec4& a, const Vec4& b) {
  return {Madd(acc[0], a[0], b[0]), Madd(acc[1], a[1], b[1]), Madd(acc[2], a[2], b[2]),
          Madd(acc[3], a[3], b[3])};
}

// Sums in the order x, y, z and ignores w. Callers that need another order swap the lanes of both
// operands beforehand.
float Dot3(const Vec4& a, const Vec4& b) {
  return Madd(Madd(Mul(a[0], b[0]), a[1], b[1]), a[2], b[2]);
}

// GLSL's min and max, which keep the first operand unless the second wins outright.
float Min(float x, float y) { return y < x ? y : x; }
// A NaN in x is kept, because the comparison fails; a NaN in y is dropped for the same reason.
float Max(float x, float y) { return x < y ? y : x; }

// The units compare floats as sign-and-magnitude integers.
i32 Order(float x) {
  // Makes integer order agree with float order: -1.0 becomes -0x3F800000, and both zeros become 0.
  // A NaN takes part as a number beyond infinity.
  const i32 bits = std::bit_cast<i32>(x);
  return bits < 0 ? -(bits & 0x7FFFFFFF) : bits;
}
float VuMax(float a, float b) { return Order(a) < Order(b) ? b : a; }
float VuMin(float a, float b) { return Order(b) < Order(a) ? b : a; }

constexpr float kLargest = std::numeric_limits<float>::max();

// The largest float whose product with |x| does not exceed 1, with the sign of x; under rounding
// toward zero a plain division gives it.
float Recip(float x) {
  const float unit = std::bit_cast<i32>(x) < 0 ? -1.0f : 1.0f;
  const float a = std::fabs(x);
  // A zero w gives the largest finite float, not infinity, and a negative zero gives it with a
  // minus sign.
  if (a == 0) return unit * kLargest;
  return unit * (1.0f / a);
}

// Truncation to a 32-bit integer that saturates; NaN gives the lowest value, as on x86.
u32 Ftoi(float y) {
  // A cast of a float outside the integer's range is undefined in C++, so both ends are tested
  // first. 2147483648 is exact as a float, and the negated test in the next step also catches NaN.
  if (y >= 2147483648.0f) return 0x7FFFFFFF;
  if (!(y >= -2147483648.0f)) return 0x80000000;
  return static_cast<u32>(static_cast<i32>(y));
}
// Fixed point with 4 fraction bits: 1.5 becomes 24.
u32 Ftoi4(float y) { return Ftoi(Mul(y, 16.0f)); }

// An integer into a float, the bits that do not fit dropped (toward zero) in any rounding mode.
float ItofTZ(u32 word) {
  const bool negative = static_cast<i32>(word) < 0;
  const u32 magnitude = negative ? 0u - word : word;
  const int dropped = std::max(static_cast<int>(std::bit_width(magnitude)) - 24, 0);
  // At most 24 significant bits are left, so the conversion is exact. 0x01000001 is 25 bits wide,
  // loses one and becomes 0x01000000. Negating as unsigned also copes with 0x80000000.
  const float value = static_cast<float>(magnitude >> dropped << dropped);
  return negative ? -value : value;
}
float Itof12(u32 word) { return Mul(ItofTZ(word), 1.0f / 4096.0f); }

Vec4 Quadword(const RecordWords& words, size_t first) {
  return {words.Float(first), words.Float(first + 1), words.Float(first + 2),
          words.Float(first + 3)};
}

// Four consecutive quadwords, taken as columns. Palette rows are put into the same slots, so slot
// 3 is what Transform adds as the translation.
struct Mat4 {
  std::array<Vec4, 4> columns;
};

Mat4 MatrixAt(const RecordWords& words, size_t first) {
  return {{Quadword(words, first), Quadword(words, first + 4), Quadword(words, first + 8),
           Quadword(words, first + 12)}};
}
Mat4 ToMat4(const Matrix& m) {
  Mat4 out;
  for (size_t c = 0; c < 4; ++c)
    out.columns[c] = {m[4 * c], m[4 * c + 1], m[4 * c + 2], m[4 * c + 3]};
  return out;
}
Matrix ToMatrix(const Mat4& m) {
  Matrix out;
  for (size_t c = 0; c < 4; ++c)
    for (size_t r = 0; r < 4; ++r) out[4 * c + r] = m.columns[c][r];
  return out;
}

// m[0] x + m[1] y + m[2] z, and the same with m[3] added last.
Vec4 Rotate(const Mat4& m, const Vec4& v) {
  // Ignores v's w, which makes it fit for normals; w of the result still comes from the columns.
  return Madd(Madd(Mul(m.columns[0], v[0]), m.columns[1], v[1]), m.columns[2], v[2]);
}
Vec4 Transform(const Mat4& m, const Vec4& v) { return Add(Rotate(m, v), m.columns[3]); }

// Words past the end read as 0, so a mesh that is too short gives zeros and no access outside the
// span.
Vec4 StoreFloats(std::span<const u32> words, size_t first) {
  Vec4 v{};
  for (size_t i = 0; i < 4; ++i)
    v[i] = first + i < words.size() ? std::bit_cast<float>(words[first + i]) : 0.0f;
  return v;
}
u32 StoreWord(std::span<const u32> words, size_t at) { return at < words.size() ? words[at] : 0; }

// Texture coordinates, fog and screen position of a clip-space vertex, as the programs form them.
PacketVertex Project(const Vec4& clip, const Vec4& texel, const Vec4 texture[3], float fog_base,
                     float fog_scale, const std::array<u32, 4>& rgba) {
  const float q = Recip(clip[3]);
  const Vec4 st = Add(Madd(Mul(texture[0], texel[0]), texture[1], texel[1]), texture[2]);
  // Fog falls as w grows. With base 100, scale 1/128 and w 36 this is 0.5 * 255 = 127.5; Ftoi4
  // makes it 2040, and ToScreen shifts that back down to 127.
  const float f = std::clamp(Mul(Mul(Sub(fog_base, clip[3]), fog_scale), 255.0f), 0.0f, 255.0f);
  PacketVertex v;
  // The third coordinate is the texel's own third lane times q, not q alone.
  v.stq = {Mul(st[0], q), Mul(st[1], q), Mul(texel[2], q)};
  v.rgba = rgba;
  v.xyzf = {Ftoi4(Mul(clip[0], q)), Ftoi4(Mul(clip[1], q)), Ftoi4(Mul(clip[2], q)), Ftoi4(f)};
  return v;
}

// One of the vertices that a record carries ready: S, T, Q, four colour words, X, Y, Z, F.
PacketVertex KeptVertex(const RecordWords& words, size_t first) {
  // Twelve words a vertex; the fourth, after S, T and Q, is passed over.
  PacketVertex v;
  v.stq = {words.Float(first), words.Float(first + 1), words.Float(first + 2)};
  for (u32 i = 0; i < 4; ++i) {
    v.rgba[i] = words.Word(first + 4 + i);
    v.xyzf[i] = words.Word(first + 8 + i);
  }
  return v;
}

// The point light's distance, normalised as the caller asked.
struct RoomRsqrtCount {
  u64 computations = 0;
  u64 mismatches = 0;
};

// In mode kVu this is just the VU's result. Otherwise both versions run, differences in their bits
// are counted, and the shader's value is returned. The count lives across calls and is not locked.
float RoomDistanceRsqrt(float x, RoomRsqrt mode) {
  const float vu = VuRsqrt(x);
  if (mode == RoomRsqrt::kVu) return vu;
  static RoomRsqrtCount count;
  const float shader = ShaderRsqrt(x, RsqrtStart::kSingle);
  ++count.computations;
  // A NaN counts as a mismatch even if both sides produce the same bits; only the first five are
  // printed.
  if (std::bit_cast<u32>(vu) != std::bit_cast<u32>(shader) || std::isnan(vu) ||
      std::isnan(shader)) {
    if (++count.mismatches <= 5)
      std::fprintf(stderr,
                   "[gpu] native verify: Rsqrt(%08X) the VU's %08X, the shader's %08X (%llu of "
                   "%llu)\n",
                   std::bit_cast<u32>(x), std::bit_cast<u32>(vu), std::bit_cast<u32>(shader),
                   static_cast<unsigned long long>(count.mismatches),
                   static_cast<unsigned long long>(count.computations));
  }
  return shader;
}

constexpr u32 kUploadFlag = 1u << 0;
constexpr u32 kDropFlag = 1u << 1;
constexpr u32 kSubsetFlag = 1u << 3;
constexpr u32 kClassFlag = 1u << 8;

// Record words of a room draw's parameters.
constexpr size_t kRoomRecordWords = 201;
// Two ready vertices of 12 words each, in words 129 to 152, which stand in for mesh vertices 0 and
// 1.
constexpr size_t kRoomKept = 129;

struct RoomVertex {
  PacketVertex packet;
  std::array<float, 6> clip{1, 1, 1, 1, 1, 1};  // negative outside a plane
};

// The index triples of a list; each yields a triangle when `make` accepts all three.
template <typename Make>
void ForEachTriangle(std::span<const u32> indices, Make&& make) {
  // One or two indices left over at the end make no triangle.
  for (size_t i = 0; i + 2 < indices.size(); i += 3)
    make(indices[i], indices[i + 1], indices[i + 2]);
}

// Gives the whole list or, if it does not fit in the words, an empty one; it does not shorten it.
// Comparing against what is left after `first` keeps the sum from overflowing.
std::span<const u32> IndexList(std::span<const u32> words, size_t first, size_t count) {
  if (first > words.size() || count > words.size() - first) return {};
  return words.subspan(first, count);
}

}  // namespace

// Takes positions in sixteenths of a pixel, low 16 bits, relative to the offset: 0x8010 with ofx
// 0x8000 is 16 / 16 = 1 pixel. Z and fog lose their 4 fraction bits. Colours keep the low byte
// without saturation, so 256 becomes 0, and InstancedColour relies on that.
gs::Vertex ToScreen(const PacketVertex& v, u32 ofx, u32 ofy) {
  gs::Vertex out;
  out.x =
      static_cast<float>(static_cast<i32>(v.xyzf[0] & 0xFFFF) - static_cast<i32>(ofx)) * 0.0625f;
  out.y =
      static_cast<float>(static_cast<i32>(v.xyzf[1] & 0xFFFF) - static_cast<i32>(ofy)) * 0.0625f;
  out.z = v.xyzf[2] >> 4 & 0xFFFFFF;
  out.rgba = (v.rgba[0] & 0xFF) | (v.rgba[1] & 0xFF) << 8 | (v.rgba[2] & 0xFF) << 16 |
             (v.rgba[3] & 0xFF) << 24;
  out.s = v.stq[0];
  out.t = v.stq[1];
  out.q = v.stq[2];
  out.fog = v.xyzf[3] >> 4 & 0xFF;
  return out;
}

// A vertex is four quadwords: position, normal, texel and colour. Returns false, with `out`
// untouched, only for a vertex at or behind the eye under the cull flag.
bool TransformGenericVertex(const RecordWords& p, std::span<const u32> vertex, u32 ofx, u32 ofy,
                            gs::Vertex& out) {
  constexpr u32 kLit = 0x1, kFogByDepth = 0x2, kPerspective = 0x4, kOnScreen = 0x8;
  constexpr u32 kCullsBehindEye = 0x10;
  const u32 flags = p.Word(2);
  const auto f = [&](size_t i) { return p.Float(i); };
  const Vec4 position = StoreFloats(vertex, 0);
  const Vec4 normal = StoreFloats(vertex, 4);
  const Vec4 texel = StoreFloats(vertex, 8);
  const Vec4 colour = StoreFloats(vertex, 12);
  const float x = position[0], y = position[1], z = position[2];

  float screen_x, screen_y, depth, q;
  // The position is used as it stands here, without matrix or offset, and its w serves as q.
  if ((flags & kOnScreen) != 0) {
    screen_x = x;
    screen_y = y;
    depth = z;
    q = position[3];
  } else {
    const float w = x * f(7) + y * f(11) + z * f(15) + f(19);
    if ((flags & kCullsBehindEye) != 0 && w <= 0) return false;
    // Without culling w can be 0; q is then 0 and not infinity, which puts the vertex at the
    // viewport's centre words.
    q = w == 0 ? 0.0f : 1.0f / w;
    const float clip_x = x * f(4) + y * f(8) + z * f(12) + f(16);
    const float clip_y = x * f(5) + y * f(9) + z * f(13) + f(17);
    const float clip_z = x * f(6) + y * f(10) + z * f(14) + f(18);
    // The viewport works in sixteenths of a pixel, like the offset, hence the division at the end.
    screen_x = (clip_x * q * f(20) + f(22) - static_cast<float>(ofx)) / 16.0f;
    screen_y = (clip_y * q * f(21) + f(23) - static_cast<float>(ofy)) / 16.0f;
    depth = clip_z * q * f(24) + f(25);
  }
  out = {};
  out.x = screen_x;
  out.y = screen_y;
  out.z = static_cast<u32>(std::clamp(depth, 0.0f, 16777215.0f));

  std::array<float, 4> c = {colour[0] * f(56), colour[1] * f(57), colour[2] * f(58),
                            colour[3] * f(59)};
  if ((flags & kLit) != 0) {
    // Starts from a constant light in words 52 to 54 and adds three directional ones, with
    // directions from word 28 and colours from word 40. A sum of 128 leaves the vertex colour
    // unchanged; alpha is scaled on its own.
    std::array<float, 3> lit = {f(52), f(53), f(54)};
    for (size_t light = 0; light < 3; ++light) {
      const size_t d = 28 + 4 * light, l = 40 + 4 * light;
      const float lambert =
          std::max(normal[0] * f(d) + normal[1] * f(d + 1) + normal[2] * f(d + 2), 0.0f);
      for (size_t ch = 0; ch < 3; ++ch) lit[ch] += lambert * f(l + ch);
    }
    for (size_t ch = 0; ch < 3; ++ch) c[ch] *= lit[ch] / 128.0f;
    c[3] *= f(55);
  }
  // Rounds half up and then clamps: 127.5 becomes 128.
  const auto quantised = [](float value) {
    return static_cast<u32>(std::clamp(std::floor(value + 0.5f), 0.0f, 255.0f));
  };
  out.rgba = quantised(c[0]) | quantised(c[1]) << 8 | quantised(c[2]) << 16 | quantised(c[3]) << 24;

  const float s = texel[0] * f(60) + f(62);
  const float t = texel[1] * f(61) + f(63);
  if ((flags & kPerspective) != 0) {
    out.s = s * q;
    out.t = t * q;
    out.q = q;
  } else {
    out.s = s;
    out.t = t;
    out.q = 1.0f;
  }
  out.fog = quantised((flags & kFogByDepth) != 0 ? q * f(26) + f(27) : normal[3]);
  return true;
}

// Updates the store from the record, then transforms the whole mesh and emits its triangles. `out`
// is replaced. `armed` tells that the store knows the key; it is true even if the entry turns out
// too short to draw.
void TransformRoomMesh(std::span<const u32> words, u32 ofx, u32 ofy, MeshStore& store,
                       std::vector<gs::Vertex>& out, bool& armed, RoomRsqrt rsqrt) {
  const RecordWords record(words, 0);
  const u32 flags = record.Word(0);
  const u64 key = record.Word(1) | u64{record.Word(2)} << 32;
  const u64 v_units = record.Word(201), index_words = record.Word(202);
  // A unit is one quadword and a vertex has four. With 16 units and 6 index words the record must
  // hold 203 + 64 + 6 = 273 words. The counts are 64-bit so that the sum cannot wrap.
  const bool carries_mesh = words.size() >= 203 && words.size() >= 203 + 4 * v_units + index_words;
  // A drop forgets the room meshes only: the characters' copies are what a new renderer gets
  // back after a device loss.
  if ((flags & kDropFlag) != 0) store.ForgetClass(false);
  // Comes after the drop, so a record with both flags keeps the mesh it brings. The two counts are
  // stored in front, which is why the entry begins with them.
  if ((flags & kUploadFlag) != 0 && carries_mesh)
    store.Keep(key, words.subspan(201, 2 + 4 * v_units + index_words));

  out.clear();
  armed = false;
  const std::vector<u32>* found = store.Find(key);
  if (!found) return;
  armed = true;
  const std::span<const u32> entry(*found);
  if (entry.size() < 2) return;
  const u64 units = entry[0], own_indices = entry[1];
  if (entry.size() < 2 + 4 * units + own_indices) return;
  const size_t vertex_count = static_cast<size_t>(units / 4);
  const std::span<const u32> mesh = entry.subspan(2, static_cast<size_t>(4 * units));

  const Mat4 projection = MatrixAt(record, 17);
  const Mat4 guard = MatrixAt(record, 33);
  const Vec4 texture[3] = {Quadword(record, 65), Quadword(record, 69), Quadword(record, 73)};
  const Vec4 ambient = Quadword(record, 5), colour_scale = Quadword(record, 9);
  const Vec4 light_colour = Quadword(record, 109), material = Quadword(record, 113);
  // The position of the light is the first lane of three consecutive quadwords.
  const Vec4 light = {record.Float(117), record.Float(121), record.Float(125), 0};
  const float range = record.Float(105);

  std::vector<RoomVertex> vertices(vertex_count);
  for (size_t i = 0; i < vertex_count; ++i) {
    const Vec4 p = StoreFloats(mesh, 16 * i);
    const Vec4 n = StoreFloats(mesh, 16 * i + 4);
    const Vec4 c = StoreFloats(mesh, 16 * i + 8);
    const Vec4 texel = StoreFloats(mesh, 16 * i + 12);
    const Vec4 clip = Transform(projection, p);
    const Vec4 g = Transform(guard, p);

    const Vec4 l = Sub(light, {p[0], p[1], p[2], 0});
    const float rs = RoomDistanceRsqrt(Dot3(l, l), rsqrt);
    // Range divided by distance, at most 1: range 50 at distance 200 gives 0.25.
    const float atten = Min(Mul(range, rs), 1.0f);
    const float lambert = Max(Dot3(Mul(l, rs), n), 0.0f);
    const Vec4 lit = Madd(Mul(light_colour, lambert), material, c);
    // The light and material part fades with distance, while the ambient part does not. Alpha is
    // then restored from the vertex, since the sum has run over it.
    Vec4 shade = Madd(Mul(lit, atten), ambient, c);
    shade[3] = c[3];
    std::array<u32, 4> rgba;
    for (size_t ch = 0; ch < 4; ++ch)
      rgba[ch] = Ftoi(Mul(Min(shade[ch], 128.0f), colour_scale[ch]));

    RoomVertex& v = vertices[i];
    v.packet = Project(clip, texel, texture, record.Float(101), record.Float(102), rgba);
    // Three pairs of planes: |w| - g and |w| + g fall below zero when g is beyond either side.
    const float a = std::fabs(g[3]);
    for (size_t axis = 0; axis < 3; ++axis) {
      v.clip[2 * axis] = Sub(a, g[axis]);
      v.clip[2 * axis + 1] = Add(a, g[axis]);
    }
  }
  // Vertices 0 and 1 come ready from the record. Their plane distances are set to 1, so a triangle
  // that uses one of them cannot be rejected as outside.
  for (size_t i = 0; i < std::min<size_t>(2, vertex_count); ++i) {
    vertices[i].packet = KeptVertex(record, kRoomKept + 12 * i);
    vertices[i].clip.fill(1.0f);
  }

  std::span<const u32> indices =
      mesh.size() ? entry.subspan(2 + mesh.size(), own_indices) : std::span<const u32>{};
  if ((flags & kSubsetFlag) != 0 && (flags & kClassFlag) == 0) {
    // The subset's count follows the uploaded mesh if there is one, and otherwise stands in word
    // 201, where an upload has its unit count.
    const size_t at = (flags & kUploadFlag) != 0 && words.size() > 202
                          ? static_cast<size_t>(203 + 4 * v_units + index_words)
                          : kRoomRecordWords;
    if (at < words.size()) {
      const std::span<const u32> subset = IndexList(words, at + 1, words[at]);
      // A list that does not fit comes back empty and the mesh's own indices stay in use. A count
      // of 0 fits, and draws nothing.
      if (subset.size() == words[at]) indices = subset;
    }
  }
  ForEachTriangle(indices, [&](u32 a, u32 b, u32 c) {
    if (a >= vertex_count || b >= vertex_count || c >= vertex_count) return;
    // Rejects a triangle only if its three corners are outside the same plane. One that crosses a
    // plane goes on whole, as nothing is clipped here.
    for (size_t plane = 0; plane < 6; ++plane)
      if (vertices[a].clip[plane] < 0 && vertices[b].clip[plane] < 0 && vertices[c].clip[plane] < 0)
        return;
    for (const u32 k : {a, b, c}) out.push_back(ToScreen(vertices[k].packet, ofx, ofy));
  });
}

namespace {

// The characters' parameter block: floats from record word 7.
constexpr size_t kCharsRows = 176;
constexpr size_t kCharsLastRow = 1023;  // of the large block the renderer gets

Vec4 CharsRow(const RecordWords& p, u32 address, u32 base) {
  // An address below the base wraps to a huge unsigned number and so ends at the last row, as does
  // one that is too high.
  const u32 row = std::min<u32>(address - base, kCharsLastRow);
  return Quadword(p, kCharsRows + 4 * size_t{row});
}

Mat4 CharsRowMatrix(const RecordWords& p, u32 address, u32 base) {
  return {{CharsRow(p, address, base), CharsRow(p, address + 1, base),
           CharsRow(p, address + 2, base), CharsRow(p, address + 3, base)}};
}

}  // namespace

// Lights one vertex with a directional light and two point lights, then projects it. The vertex
// supplies no colour: the colours come from the parameters, and alpha is word 103 unscaled.
void TransformCharacterVertex(const RecordWords& p, std::span<const u32> vertex,
                              const Matrix& position_matrix, const Matrix& normal_matrix,
                              bool skinned, u32 ofx, u32 ofy, gs::Vertex& out) {
  const Vec4 place = Transform(ToMat4(position_matrix), StoreFloats(vertex, 0));
  Vec4 n = Rotate(ToMat4(normal_matrix), StoreFloats(vertex, 4));
  // A blend of bone matrices changes the normal's length; the unskinned matrix is used as it is.
  if (skinned) n = Mul(n, VuRsqrt(Dot3(n, n)));
  const Vec4 clip = Transform(MatrixAt(p, 4), place);

  const Vec4 direction = {p.Float(44), p.Float(48), p.Float(52), 0};
  const Vec4 ranges = Quadword(p, 56);
  Vec4 c = Mul(Quadword(p, 60), Max(Dot3(direction, n), 0.0f));
  float atten[3] = {1, 0, 0};
  for (size_t k = 1; k < 3; ++k) {
    // Lanes 1 and 2 of the three quadwords are the point lights' positions; lane 0 is the
    // direction used above. Each position is thus read down a column.
    const Vec4 light = {p.Float(44 + k), p.Float(48 + k), p.Float(52 + k), 0};
    const Vec4 l = Sub(light, place);
    const float rs = VuRsqrt(Dot3(l, l));
    atten[k] = Min(Mul(ranges[k], rs), 1.0f);
    const float lambert = Max(Dot3(Mul(l, rs), n), 0.0f);
    c = Madd(c, Quadword(p, 60 + 4 * k), Mul(lambert, atten[k]));
  }
  // Each light also has a constant colour, from word 72 on. The first is added in full and the
  // other two faded by distance; word 84 starts a last one that is not faded.
  c = Add(c, Quadword(p, 72));
  for (size_t k = 1; k < 3; ++k) c = Madd(c, Quadword(p, 72 + 4 * k), atten[k]);
  c = Add(c, Quadword(p, 84));
  const Vec4 scale = Quadword(p, 36);
  const std::array<u32, 4> rgba = {Ftoi(Mul(Min(c[0], 128.0f), scale[0])),
                                   Ftoi(Mul(Min(c[1], 128.0f), scale[1])),
                                   Ftoi(Mul(Min(c[2], 128.0f), scale[2])), p.Word(103)};
  const Vec4 texture[3] = {Quadword(p, 88), Quadword(p, 92), Quadword(p, 96)};
  out = ToScreen(Project(clip, StoreFloats(vertex, 8), texture, p.Float(40), p.Float(41), rgba),
                 ofx, ofy);
}

// Appends to `out` without clearing it. The parameters start at record word 7 and the index list
// follows them, so 200 vectors put the list at word 7 + 800 = 807.
void TransformCharacterMesh(std::span<const u32> words, std::span<const u32> mesh, u32 ofx, u32 ofy,
                            std::vector<gs::Vertex>& out) {
  const RecordWords p(words, 7);
  const u64 vectors = RecordWords(words, 0).Word(5), list = RecordWords(words, 0).Word(6);
  const std::span<const u32> indices =
      IndexList(words, static_cast<size_t>(7 + 4 * vectors), static_cast<size_t>(list));
  const u32 misc = p.Word(102);
  const u32 base = misc & 0xFFFF;
  const bool skinned = (misc & 0x10000) != 0;
  const size_t vertex_count = mesh.size() / 20;

  ForEachTriangle(indices, [&](u32 a, u32 b, u32 c) {
    gs::Vertex made[3];
    const u32 triangle[3] = {a, b, c};
    for (size_t i = 0; i < 3; ++i) {
      const u32 k = triangle[i];
      // Indices 0 and 1 mean the record's ready vertices. They are handled before the range check,
      // so they work whatever the mesh holds.
      if (k < 2) {
        made[i] = ToScreen(KeptVertex(p, 104 + 12 * size_t{k}), ofx, ofy);
        continue;
      }
      // Leaves the whole triangle out: nothing reaches `out` before all three corners are made.
      if (k >= vertex_count) return;
      const std::span<const u32> vertex = mesh.subspan(20 * size_t{k}, 20);
      Mat4 position, normal;
      if (skinned) {
        // Words 12 to 15 hold four row addresses in their low halves and words 16 to 19 the
        // weights. The matrix is blended row by row, the weights are taken as they are, and the
        // same matrix turns the normal.
        const Vec4 weights = StoreFloats(vertex, 16);
        for (u32 col = 0; col < 4; ++col) {
          Vec4 sum = Mul(CharsRow(p, (vertex[12] & 0xFFFF) + col, base), weights[0]);
          for (u32 bone = 1; bone < 4; ++bone)
            sum = Madd(sum, CharsRow(p, (vertex[12 + bone] & 0xFFFF) + col, base), weights[bone]);
          position.columns[col] = sum;
        }
        normal = position;
      } else {
        position = CharsRowMatrix(p, vertex[12] & 0xFFFF, base);
        normal = CharsRowMatrix(p, vertex[13] & 0xFFFF, base);
      }
      TransformCharacterVertex(p, vertex, ToMatrix(position), ToMatrix(normal), skinned, ofx, ofy,
                               made[i]);
    }
    out.insert(out.end(), std::begin(made), std::end(made));
  });
}

namespace {

// The rw kind: three quadwords a vertex, the first its position with the F word in w. The
// parameters' quadword 0 holds the screen offset, the mode word and a base address.
constexpr u32 kStripsMode = 1u << 9;
constexpr u32 kInstancedMode = 1u << 8;

// Gives names to the record's quadwords and the mesh's words. It keeps a reference to the
// RecordWords, which must outlive it.
struct RwView {
  const RecordWords& p;
  std::span<const u32> mesh;

  bool Mode(u32 bit) const { return (p.Word(2) >> bit & 1) != 0; }
  u32 BaseWord() const { return p.Word(3); }
  Vec4 H(size_t quadword) const { return Quadword(p, 4 * quadword); }
  Vec4 Position(u32 vertex) const { return StoreFloats(mesh, 12 * size_t{vertex}); }
  u32 FWord(u32 vertex) const { return StoreWord(mesh, 12 * size_t{vertex} + 3); }
  u32 MeshWord(size_t quadword, u32 lane) const { return StoreWord(mesh, 4 * quadword + lane); }
  Vec4 MeshQuadword(size_t quadword) const { return StoreFloats(mesh, 4 * quadword); }
  std::array<u32, 4> HeaderWords(size_t quadword) const {
    return {p.Word(4 * quadword), p.Word(4 * quadword + 1), p.Word(4 * quadword + 2),
            p.Word(4 * quadword + 3)};
  }

  // These programs start from the translation, which rounds differently from adding it last.
  Vec4 Project(size_t rows, const Vec4& v) const {
    return Madd(Madd(Madd(H(rows + 3), H(rows), v[0]), H(rows + 1), v[1]), H(rows + 2), v[2]);
  }
  Vec4 ProjectUpright(const Vec4& v) const {
    Vec4 clip = Project(1, v);
    // Clip z is computed again from the vertex's z alone, so x and y have no share in it.
    clip[2] = Madd(H(4)[2], H(3)[2], v[2]);
    return clip;
  }
  Vec4 Screen(const Vec4& clip, float q) const { return Madd(H(5), clip, q); }
};

std::array<u32, 4> Ftoi4(const Vec4& v) {
  return {Ftoi4(v[0]), Ftoi4(v[1]), Ftoi4(v[2]), Ftoi4(v[3])};
}

std::array<float, 3> Stq(float s, float t, float q) { return {Mul(s, q), Mul(t, q), q}; }

Vec4 WorldClip(const RwView& rw, u32 vertex) {
  Vec4 clip = rw.Project(1, rw.Position(vertex));
  // All vertices get the same clip z, taken from the parameters.
  clip[2] = rw.H(4)[2];
  return clip;
}

bool OutsideGuard(const RwView& rw, const Vec4& clip) {
  // The third value is a linear function of w, not of clip z, which WorldClip has made constant. A
  // vertex exactly on the limit counts as inside.
  const float g[3] = {Mul(clip[0], rw.H(8)[1]), Mul(clip[1], rw.H(9)[1]),
                      Madd(rw.H(8)[2], rw.H(9)[2], clip[3])};
  const float w = std::fabs(clip[3]);
  return std::fabs(g[0]) > w || std::fabs(g[1]) > w || std::fabs(g[2]) > w;
}

// Strip triangle t: vertices t, t + 1 and t + 2.
bool WorldTriangleIsDrawn(const RwView& rw, u32 t) {
  constexpr u32 kNoKick = 0x8000;
  // The flag sits in the F word of the vertex that would complete the triangle.
  if ((rw.FWord(t + 2) & kNoKick) != 0) return false;
  Vec4 screen[3];
  for (u32 i = 0; i < 3; ++i) {
    const Vec4 clip = WorldClip(rw, t + i);
    // One vertex outside the guard is enough to drop the triangle, unlike the rooms' test, where
    // all three must be outside.
    if (rw.Mode(1) && OutsideGuard(rw, clip)) return false;
    screen[i] = rw.Screen(clip, Recip(clip[3]));
  }
  if (!rw.Mode(0)) return true;
  // The program adds the cross product's sign flag (32) to a word that may carry into the
  // no-kick bit.
  const bool even = t % 2 == 0;
  // Neighbouring strip triangles turn in opposite directions, so the edges are chosen by parity.
  // The corners (0,0), (1,0), (0,1) give -1 for an even triangle and +1 for an odd one.
  const Vec4 u = even ? Sub(screen[1], screen[0]) : Sub(screen[2], screen[1]);
  const Vec4 w = even ? Sub(screen[1], screen[2]) : Sub(screen[0], screen[1]);
  const u32 sign_flag = Msub(Mul(u[0], w[1]), w[0], u[1]) < 0 ? 32 : 0;
  // If word 56 is 0x7FE0, adding 32 gives 0x8000 and the triangle is dropped; without the flag it
  // is drawn.
  return ((rw.p.Word(56) + sign_flag) & kNoKick) == 0;
}

// Normals and strengths lie behind the vertices, four to a group of four quadwords.
u32 SpecularAlpha(const RwView& rw, u32 vertex) {
  // Vertex 6 belongs to the group that starts at base + 4 and uses lane 2 of its four quadwords:
  // x, y, z and strength, stored as integers.
  const size_t group = size_t{rw.BaseWord()} + vertex / 4 * 4;
  Vec4 n;
  for (u32 i = 0; i < 4; ++i) n[i] = ItofTZ(rw.MeshWord(group + i, vertex % 4));
  const Vec4 light = rw.H(10), k = rw.H(13);
  const Vec4 d = Sub(rw.Position(vertex), rw.H(11));
  const Vec4 r = Madd({-light[0], -light[1], -light[2], -light[3]}, n, Dot3(n, k));
  // Swapping x and y changes the order of the sum, and with it possibly the last bit.
  const Vec4 swapped = {d[1], d[0], d[2], 0};
  const float cosine = VuMax(Mul(Dot3(r, d), VuRsqrt(Dot3(swapped, swapped))), k[3]);
  // A float's bits are roughly its logarithm, so scaling them raises it to a power.
  const float power =
      std::bit_cast<float>(Ftoi(Madd(rw.H(14)[1], ItofTZ(std::bit_cast<u32>(cosine)), light[3])));
  return Ftoi(VuMax(Mul(n[3], power), rw.H(12)[0]));
}

PacketVertex WorldVertex(const RwView& rw, u32 vertex) {
  const Vec4 clip = WorldClip(rw, vertex);
  const float q = Recip(clip[3]);
  PacketVertex v;
  const size_t at = 3 * size_t{vertex};
  v.stq = Stq(Itof12(rw.MeshWord(at + 1, 0)), Itof12(rw.MeshWord(at + 1, 1)), q);
  for (u32 i = 0; i < 4; ++i) v.rgba[i] = rw.MeshWord(at + 2, i);
  const std::array<u32, 4> xyz = Ftoi4(rw.Screen(clip, q));
  v.xyzf = {xyz[0], xyz[1], xyz[2], rw.FWord(vertex)};
  // Bit 3 wins over bit 2: alpha is 0 and the specular term is not computed.
  if (rw.Mode(3)) {
    v.rgba[3] = 0;
  } else if (rw.Mode(2)) {
    v.rgba[3] = SpecularAlpha(rw, vertex);
  }
  if (rw.Mode(4)) {
    // Equals H(6)[3] * (w - H(7)[3]), built in the order of the program's steps. With 2, 10 and w
    // 60 it gives 100, stored as 1600.
    const float f = Madd(Msub(0.0f, rw.H(7)[3], rw.H(6)[3]), clip[3], rw.H(6)[3]);
    v.xyzf[3] = Ftoi4(VuMin(VuMax(f, 0.0f), 255.0f));
  }
  return v;
}

// The program adds a large float, so that the low byte of the sum's bits is the colour.
std::array<u32, 4> InstancedColour(const RwView& rw, u32 vertex) {
  if (!rw.Mode(1)) return rw.HeaderWords(7);
  Vec4 n{};
  for (u32 i = 0; i < 3; ++i)
    n[i] = rw.MeshQuadword(3 * (size_t{vertex} / 4 * 4 + i) + 2)[vertex % 4];
  const float lambert = Dot3(n, rw.H(7));
  // With H(8)[0] at 12582912, neighbouring floats are 1 apart, so adding 100 leaves 100 in the low
  // byte. ToScreen keeps that byte.
  const u32 grey = std::bit_cast<u32>(Madd(rw.H(8)[0], rw.H(8)[1], lambert));
  return {grey, grey, grey, std::bit_cast<u32>(Madd(rw.H(7)[3], 0.0f, lambert))};
}

PacketVertex InstancedVertex(const RwView& rw, u32 vertex) {
  Vec4 clip = rw.ProjectUpright(rw.Position(vertex));
  const float q = Recip(clip[3]);
  if (rw.Mode(0)) {
    // Follows the computation of q, so the enlarged x and y are still divided by the original w.
    clip[0] = Mul(clip[0], 1024.0f);
    clip[1] = Mul(clip[1], 1024.0f);
    clip[2] = rw.H(5)[2];
  }
  PacketVertex v;
  const Vec4 st = rw.MeshQuadword(3 * size_t{vertex} + 1);
  v.stq = Stq(st[0], st[1], q);
  v.rgba = InstancedColour(rw, vertex);
  const std::array<u32, 4> xyz = Ftoi4(Madd(rw.H(6), clip, q));
  v.xyzf = {xyz[0], xyz[1], xyz[2], rw.FWord(vertex)};
  return v;
}

// Vehicles: the third quadword is a biased normal; the second quadwords of a group of four hold
// two pairs of texture coordinates, the first bone words, two more pairs and the second bone words.
std::array<u32, 4> GroupWords(const RwView& rw, u32 vertex, u32 member) {
  // Vertex 6 with member 1 reads quadword 3 * 5 + 1 = 16.
  const size_t at = 3 * (size_t{vertex} / 4 * 4 + member) + 1;
  return {rw.MeshWord(at, 0), rw.MeshWord(at, 1), rw.MeshWord(at, 2), rw.MeshWord(at, 3)};
}

Vec4 PaletteRow(const RwView& rw, u32 address) {
  // Addresses wrap at 1024 rows, where CharsRow stops at its last row.
  return rw.H(23 + ((address - rw.BaseWord()) & 1023));
}

// A bone word is its matrix's address and its weight at once; the weight left over stays put.
Mat4 BoneBlend(const RwView& rw, u32 vertex) {
  const u32 wa = GroupWords(rw, vertex, 1)[vertex % 4], wb = GroupWords(rw, vertex, 3)[vertex % 4];
  const float a = Mul(ItofTZ(wa), Recip(65535.0f)), b = Mul(ItofTZ(wb), Recip(65535.0f));
  const float rest = Sub(Sub(1.0f, a), b);
  Mat4 blend;
  for (u32 r = 0; r < 4; ++r) {
    Vec4 row = Mul(PaletteRow(rw, 974 + wa + r), a);
    // The rest weight adds an identity to the three axis rows and nothing to row 3, the
    // translation. With weights 0.5 and 0.25 a quarter of the unmoved position remains; with both
    // at 0 the vertex does not move.
    if (r < 3) {
      Vec4 identity{};
      identity[r] = 1.0f;
      row = Madd(row, identity, rest);
    }
    blend.columns[r] = Madd(row, PaletteRow(rw, 974 + wb + r), b);
  }
  return blend;
}

Vec4 VehicleClip(const RwView& rw, const Vec4& p) {
  if (!rw.Mode(1)) return rw.ProjectUpright(p);
  // The other matrix, in quadwords 19 to 22, needs x and y scaled afterwards, and clip z is
  // replaced by a constant.
  const Vec4 g = rw.Project(19, p);
  return {Mul(g[0], rw.H(17)[0]), Mul(g[1], rw.H(18)[0]), rw.H(4)[2], g[3]};
}

// Sphere-map coordinates of the view's reflection; quadwords 11 to 14 turn it, with the eye in w.
std::array<float, 2> Reflection(const RwView& rw, u32 vertex, const Vec4& p, const Vec4& n) {
  const Mat4 view = MatrixAt(rw.p, 44);
  const Vec4 d = Sub(p, {rw.H(11)[3], rw.H(12)[3], rw.H(13)[3], 0});
  // The loop's first round sums in another order.
  const Vec4 in_order = vertex < 4 ? Vec4{d[1], d[0], d[2], 0} : Vec4{d[0], d[2], d[1], 0};
  const Vec4 r = Sub(d, Mul(n, Mul(2.0f, Dot3(d, n))));
  Vec4 e = Rotate(view, r);
  const float distance = std::sqrt(std::fabs(Dot3(in_order, in_order)));
  // The z sum starts from the distance to the eye, as sphere mapping needs the reflected vector
  // with its length added to z. An e of (3, 0, 4) then has the scale 0.5 / 5 = 0.1 and gives s
  // 0.8, t 0.5.
  e[2] = Madd(Madd(Madd(distance, r[0], view.columns[0][2]), r[1], view.columns[1][2]), r[2],
              view.columns[2][2]);
  const float scale = Mul(VuRsqrt(Dot3(e, e)), 0.5f);
  return {Madd(0.5f, e[0], scale), Madd(0.5f, e[1], scale)};
}

// The irradiance is a quadratic form of the normal; the alpha grows toward grazing angles.
std::array<u32, 4> VehicleColour(const RwView& rw, const Vec4& n) {
  const Mat4 m = MatrixAt(rw.p, 24);
  const Vec4 r =
      Madd(Madd(Madd(m.columns[3], m.columns[0], n[0]), m.columns[2], n[2]), m.columns[1], n[1]);
  const float e = Madd(Madd(Madd(r[3], r[0], n[0]), r[1], n[1]), r[2], n[2]);
  const float a = std::fabs(Dot3(n, rw.H(10)));
  // 2a - a * a rises from 0 at grazing angles to 1 when facing: a of 0.5 gives 0.75. Alpha thus
  // runs from H(15)[3] down to H(14)[3].
  const float facing = Msub(Add(a, a), a, a);
  const Vec4 span = Sub(rw.H(15), rw.H(14));
  const Vec4 lit = Madd(rw.H(14), span, e);
  return {Ftoi(lit[0]), Ftoi(lit[1]), Ftoi(lit[2]),
          Ftoi(Msub(VuMax(0.0f, rw.H(15)[3]), span[3], facing))};
}

PacketVertex VehicleVertex(const RwView& rw, u32 vertex) {
  Vec4 p = rw.Position(vertex);
  const float bias = rw.H(10)[3];
  Vec4 n = Sub(rw.MeshQuadword(3 * size_t{vertex} + 2), {bias, bias, bias, bias});
  // Skinning comes first, because the clip position, the reflection and the colour are worked out
  // from the moved vertex. The normal is not brought back to length 1.
  if (rw.Mode(2)) {
    const Mat4 blend = BoneBlend(rw, vertex);
    p = Transform(blend, p);
    n = Rotate(blend, n);
  }
  const Vec4 clip = VehicleClip(rw, p);
  const float q = Recip(clip[3]);
  PacketVertex v;
  const std::array<u32, 4> xyz = Ftoi4(rw.Screen(clip, q));
  v.xyzf = {xyz[0], xyz[1], xyz[2], rw.FWord(vertex)};
  // The reflection mode takes its coordinates from the mirrored view and one fixed colour, so the
  // texture pairs are not read.
  if (rw.Mode(0)) {
    const std::array<float, 2> st = Reflection(rw, vertex, p, n);
    v.stq = Stq(st[0], st[1], q);
    v.rgba = rw.HeaderWords(16);
    return v;
  }
  // Vertices 0 to 3 of a group use member 0, 2, 0, 2; the first two take lanes 0 and 1, the last
  // two lanes 2 and 3.
  const std::array<u32, 4> pairs = GroupWords(rw, vertex, vertex % 2 * 2);
  const bool first_pair = vertex % 4 < 2;
  v.stq =
      Stq(Itof12(first_pair ? pairs[0] : pairs[2]), Itof12(first_pair ? pairs[1] : pairs[3]), q);
  v.rgba = VehicleColour(rw, n);
  return v;
}

}  // namespace

void TransformStripVertexA(const RecordWords& p, std::span<const u32> mesh, u32 vertex, u32 ofx,
                           u32 ofy, gs::Vertex& out) {
  out = ToScreen(WorldVertex({p, mesh}, vertex), ofx, ofy);
}

void TransformStripVertexB(const RecordWords& p, std::span<const u32> mesh, u32 vertex, u32 ofx,
                           u32 ofy, gs::Vertex& out) {
  out = ToScreen(InstancedVertex({p, mesh}, vertex), ofx, ofy);
}

void TransformStripVertexC(const RecordWords& p, std::span<const u32> mesh, u32 vertex, u32 ofx,
                           u32 ofy, gs::Vertex& out) {
  out = ToScreen(VehicleVertex({p, mesh}, vertex), ofx, ofy);
}

// Appends the triangles of one of the three strip kinds to `out`. The mesh has 12 words a vertex,
// and the record has the same layout as for characters: parameters from word 7, then the index
// list.
void TransformStripMesh(std::span<const u32> words, std::span<const u32> mesh, u32 ofx, u32 ofy,
                        std::vector<gs::Vertex>& out) {
  const RecordWords p(words, 7);
  const RwView rw{p, mesh};
  const u64 vectors = RecordWords(words, 0).Word(5), list = RecordWords(words, 0).Word(6);
  const std::span<const u32> indices =
      IndexList(words, static_cast<size_t>(7 + 4 * vectors), static_cast<size_t>(list));
  const u32 vertex_count = static_cast<u32>(std::min<size_t>(mesh.size() / 12, 0xFFFFFFFF));
  const bool instanced = (p.Word(2) & kInstancedMode) != 0;

  ForEachTriangle(indices, [&](u32 a, u32 b, u32 c) {
    gs::Vertex made[3];
    if ((p.Word(2) & kStripsMode) == 0) {
      if (a >= vertex_count || b >= vertex_count || c >= vertex_count) return;
      const u32 triangle[3] = {a, b, c};
      for (size_t i = 0; i < 3; ++i) {
        if (instanced) {
          TransformStripVertexB(p, mesh, triangle[i], ofx, ofy, made[i]);
        } else {
          TransformStripVertexC(p, mesh, triangle[i], ofx, ofy, made[i]);
        }
      }
    } else {
      // Index 3j + i is strip vertex j + i of triangle j.
      const u32 t = a / 3;
      // Tests the room left after t, so that t + 3 cannot wrap.
      if (t >= vertex_count || vertex_count - t < 3) return;
      if (!WorldTriangleIsDrawn(rw, t)) return;
      const u32 triangle[3] = {a, b, c};
      for (size_t i = 0; i < 3; ++i) {
        // Index 7 is corner 1 of triangle 2 and becomes 7 - 4 = 3. Only `a` chose the triangle
        // tested above, so each corner gets its own range check.
        const u32 strip = triangle[i] - 2 * (triangle[i] / 3);
        if (strip >= vertex_count) return;
        TransformStripVertexA(p, mesh, strip, ofx, ofy, made[i]);
      }
    }
    out.insert(out.end(), std::begin(made), std::end(made));
  });
}

}  // namespace ps2host::gpu_frontend
