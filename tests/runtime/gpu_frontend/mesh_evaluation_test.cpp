// Native meshes on the CPU: the reciprocal square roots, the kinds' transforms with values worked
// out by hand, and the comparison of made and held vertices.
#include <bit>
#include <cmath>

#include "runtime/gpu_frontend/front_end_fixture.h"
#include "runtime/gpu_frontend/meshes/mesh_evaluation.h"
#include "runtime/gpu_frontend/meshes/native_verification.h"
#include "runtime/gpu_frontend/meshes/rsqrt.h"

namespace ps2host::gpu_frontend {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// Record and mesh words are raw 32-bit values, so a float goes into them as its bits.
u32 F(float value) { return std::bit_cast<u32>(value); }

// Whether x * g * g <= 1, in integers: both are m * 2^e with 24-bit m.
bool AtMostOne(float x, float g) {
  int ex = 0, eg = 0;
  // frexp gives a fraction from 0.5 up to 1, and 24 more bits make it a whole number without
  // rounding. Three such factors stay below 2^72, so their product fits in 128 bits.
  const auto mx = static_cast<unsigned __int128>(std::ldexp(std::frexp(x, &ex), 24));
  const auto mg = static_cast<unsigned __int128>(std::ldexp(std::frexp(g, &eg), 24));
  const unsigned __int128 product = mx * mg * mg;
  // For x = 4 and g = 0.5 both fractions are 2^23 and the exponents are 3 and 0: the product is
  // 2^69 and the shift -69, which compares 2^69 with 2^69 and gives true.
  const int shift = ex + 2 * eg - 72;  // product * 2^shift against 1
  // A product that is not zero is at least 2^69, so without a downward shift it lies above 1.
  if (shift >= 0) return product == 0;
  // The product is below 2^72 and so surely small enough; returning here also keeps the shift
  // below within the width of the type.
  if (-shift >= 127) return true;
  return product <= (static_cast<unsigned __int128>(1) << -shift);
}

TEST(RsqrtTest, TheVusValueAndTheShadersLargestRoot) {
  // The root of zero is the largest finite float and not infinity.
  EXPECT_EQ(std::bit_cast<u32>(VuRsqrt(0.0f)), 0x7F7FFFFFu);
  EXPECT_EQ(VuRsqrt(4.0f), 0.5f);
  EXPECT_EQ(VuRsqrt(-4.0f), 0.5f);
  for (const RsqrtStart start : {RsqrtStart::kSingle, RsqrtStart::kNewton}) {
    for (const float x : {1.0f, 2.0f, 3.0f, 0.7f, 1e-30f, 5e30f, 123456.789f, 1.0f + 1e-7f}) {
      const float g = ShaderRsqrt(x, start);
      EXPECT_TRUE(AtMostOne(x, g)) << x;
      // The next float up must already exceed 1, so g is the largest float that passes, and
      // exactly one value is right for each x.
      EXPECT_FALSE(AtMostOne(x, std::nextafter(g, INFINITY))) << x << " has a larger root";
    }
  }
  // Rounding toward zero is the caller's, and stays.
  const RoundTowardZero vu;
  EXPECT_EQ(ShaderRsqrt(2.0f, RsqrtStart::kSingle), ShaderRsqrt(2.0f, RsqrtStart::kNewton));
  // volatile keeps the compiler from working out the quotient in its own rounding mode. Rounded to
  // nearest, a third would be 0x3EAAAAAB; toward zero it ends in A, which shows that ShaderRsqrt
  // left the mode alone.
  volatile float one = 1.0f, three = 3.0f;
  EXPECT_EQ(one / three, std::bit_cast<float>(0x3EAAAAAAu));
}

constexpr u64 kRoomKey = 12;

// A room record with the projection the identity, a guard that puts x beyond 1000 outside, the
// texture coordinates as they are, and a point light straight above the test vertex.
std::vector<u32> RoomRecord() {
  std::vector<u32> w(201, 0);
  w[0] = 0;
  w[1] = kRoomKey;
  // Sets the diagonal of a 4 x 4 matrix whose 16 words begin at first; x_scale is its first
  // element.
  const auto matrix = [&](size_t first, float x_scale) {
    w[first] = F(x_scale);
    w[first + 5] = w[first + 10] = w[first + 15] = F(1.0f);
  };
  matrix(17, 1.0f);
  // The guard scales x by 0.001 and leaves w at 1, so x = 2000 becomes 2 and lies outside, while
  // 100.5 becomes 0.1005 and lies inside.
  matrix(33, 0.001f);
  w[65] = F(1.0f);
  w[70] = F(1.0f);
  for (size_t i = 5; i < 8; ++i) w[i] = F(1.0f);   // ambient
  for (size_t i = 9; i < 13; ++i) w[i] = F(1.0f);  // colour scale
  w[101] = F(2.0f);                                // fog base
  w[102] = F(0.5f);                                // fog scale
  w[105] = F(2.0f);                                // light range
  // The light's colour, which the falloff halves in the test: 10, 20 and 30 add 5, 10 and 15.
  w[109] = F(10.0f), w[110] = F(20.0f), w[111] = F(30.0f);
  // The light's position, with the same x and y as the test vertex and z 6 against its 2, so the
  // distance is 4.
  w[117] = F(100.5f), w[121] = F(50.25f), w[125] = F(6.0f);
  // The two ready vertices.
  for (const size_t at : {129u, 141u}) {
    w[at] = F(0.25f), w[at + 1] = F(0.5f), w[at + 2] = F(1.0f);
    w[at + 4] = 1, w[at + 5] = 2, w[at + 6] = 3, w[at + 7] = 4;
    // Screen values in sixteenths: x 0x100 is 16, y 0x200 is 32, z 0x50 is 5 and the fog 0x30 is
    // 3.
    w[at + 8] = 0x100, w[at + 9] = 0x200, w[at + 10] = 0x50, w[at + 11] = 0x30;
  }
  return w;
}

std::vector<u32> RoomStoreEntry() {
  const float far_right[3] = {2000, 0, 0};
  // The header counts units of four words, four to a vertex, and then nine indices.
  std::vector<u32> entry{4 * 6, 9};
  for (u32 v = 0; v < 6; ++v) {
    std::array<float, 16> f{};
    // Vertices 0 and 1 stay zero because the record's ready vertices take their place. Vertex 2 is
    // the lit one, with its normal straight up toward the light; 3 to 5 lie beyond the guard.
    if (v == 2) {
      f = {100.5f, 50.25f, 2, 0, 0, 0, 1, 0, 64, 32, 16, 100, 0.75f, 0.125f, 3, 0};
    } else if (v >= 3) {
      f = {far_right[0], far_right[1], far_right[2], 0, 0, 0, 1, 0, 1, 1, 1, 1, 0, 0, 1, 0};
    }
    for (const float x : f) entry.push_back(F(x));
  }
  // Three triangles: one with both ready vertices, one wholly outside, and one that shares vertex
  // 2 with the outside.
  entry.insert(entry.end(), {0, 1, 2, 3, 4, 5, 2, 3, 4});
  return entry;
}

TEST(MeshEvaluationTest, ARoomMeshByHand) {
  MeshStore store;
  store.Keep(kRoomKey, RoomStoreEntry());
  std::vector<gs::Vertex> out;
  bool armed = false;
  {
    const RoundTowardZero vu;
    TransformRoomMesh(RoomRecord(), 0, 0, store, out, armed, RoomRsqrt::kVu);
  }
  EXPECT_TRUE(armed);
  // The ready vertices stand for 0 and 1; the triangle beyond the guard's plane is left out, the
  // one across it is kept whole.
  ASSERT_EQ(out.size(), 6u);
  const gs::Vertex kept = out[0];
  EXPECT_EQ(kept.x, 16.0f);
  EXPECT_EQ(kept.y, 32.0f);
  EXPECT_EQ(kept.z, 5u);
  EXPECT_EQ(kept.rgba, 0x04030201u);
  EXPECT_EQ(kept.fog, 3u);
  EXPECT_EQ(kept.s, 0.25f);

  const gs::Vertex v = out[2];
  EXPECT_EQ(v.x, 100.5f);
  EXPECT_EQ(v.y, 50.25f);
  EXPECT_EQ(v.z, 2u);
  // The light 4 above: 1/4 normalises, Lambert 1, attenuation 2/4. Red 10 / 2 + 64 = 69, green
  // 20 / 2 + 32 = 42, blue 30 / 2 + 16 = 31, alpha the vertex's 100.
  EXPECT_EQ(v.rgba, 0x641F2A45u);
  EXPECT_EQ(v.s, 0.75f);
  EXPECT_EQ(v.t, 0.125f);
  EXPECT_EQ(v.q, 3.0f);
  // The product is 127.5, and the fraction is cut off.
  EXPECT_EQ(v.fog, 127u) << "(2 - 1) x 0.5 x 255";
  // The third triangle begins with index 2 again, so the same vertex must come out the same.
  EXPECT_EQ(out[3], v);
  EXPECT_EQ(out[4].x, 2000.0f);

  // The top bit of the key marks the characters' class, which a room record's drop must not touch.
  store.Keep(u64{1} << 63 | 3, std::vector<u32>{1, 2, 3, 4});
  std::vector<u32> dropping = RoomRecord();
  // With the drop flag the room's mesh is forgotten before it is looked up, so the record has
  // nothing to transform: armed goes false and the earlier output is cleared.
  dropping[0] = 0x2;
  TransformRoomMesh(dropping, 0, 0, store, out, armed, RoomRsqrt::kVu);
  EXPECT_FALSE(armed);
  EXPECT_THAT(out, IsEmpty());
  EXPECT_NE(store.Find(u64{1} << 63 | 3), nullptr) << "the characters' copies stay";
}

TEST(MeshEvaluationTest, AGenericVertex) {
  // Parameters from float 0: flags at 2, the material at 56-59, the texture at 60-63.
  std::vector<u32> record(7 + 64, 0);
  // The parameters begin at word 7, after the record's header, so parameter i is word 7 + i.
  const auto f = [&](size_t i, float value) { record[7 + i] = F(value); };
  // The flags are plain bits and must not go through F.
  record[7 + 2] = 0x8;  // on the screen already
  f(56, 1), f(57, 1), f(58, 1), f(59, 2), f(60, 1), f(61, 1);
  const RecordWords parameters(record, 7);
  std::vector<u32> vertex(16, 0);
  for (const auto& [at, value] : std::vector<std::pair<size_t, float>>{{0, 12.5f},
                                                                       {1, 7.25f},
                                                                       {2, 300.7f},
                                                                       {3, 0.5f},
                                                                       {7, 17.4f},
                                                                       {8, 2},
                                                                       {9, 3},
                                                                       {12, 100},
                                                                       {13, 200},
                                                                       {14, 300},
                                                                       {15, 64}})
    vertex[at] = F(value);
  gs::Vertex out;
  ASSERT_TRUE(TransformGenericVertex(parameters, vertex, 0, 0, out));
  EXPECT_EQ(out.x, 12.5f);
  EXPECT_EQ(out.y, 7.25f);
  EXPECT_EQ(out.z, 300u);
  // Red 100 is 0x64, green 200 is 0xC8, blue 300 stops at 0xFF, and alpha 64 x 2 is 0x80.
  EXPECT_EQ(out.rgba, 0x80FFC864u) << "blue clamped, alpha doubled";
  EXPECT_EQ(out.s, 2.0f);
  EXPECT_EQ(out.t, 3.0f);
  EXPECT_EQ(out.q, 1.0f);
  EXPECT_EQ(out.fog, 17u);

  // The matrix words are all zero, so every projected coordinate, w included, comes out as 0.
  record[7 + 2] = 0x10;  // projected, and culled behind the eye: w = 0
  EXPECT_FALSE(TransformGenericVertex(RecordWords(record, 7), vertex, 0, 0, out));
}

TEST(MeshEvaluationTest, AStripTriangleIsLeftOutWhenItsLastVertexMayNotKick) {
  // Mode: strips. Projection the identity, the screen's centre at 0.
  std::vector<u32> record{0x100 | 0x200, 1, 0x80000000, ~0u, ~0u, 6, 3};
  std::vector<u32> parameters(24, 0);
  parameters[2] = 0x200;
  // The identity's diagonal, for a matrix that begins at word 4. The 24 words are the six vectors
  // that the header counts.
  parameters[4] = parameters[9] = parameters[14] = parameters[19] = F(1.0f);
  record.insert(record.end(), parameters.begin(), parameters.end());
  record.insert(record.end(), {0, 1, 2});
  std::vector<u32> mesh;
  // Twelve words a vertex: the position first, the kick flag in word 3, and the colour's four
  // bytes in words 8 to 11.
  for (const float x : {10.0f, 20.0f, 10.0f})
    mesh.insert(mesh.end(), {F(x), F(x / 2), 0, 0, 0, 0, 0, 0, 0x10, 0x20, 0x30, 0x40});
  std::vector<gs::Vertex> out;
  {
    const RoundTowardZero vu;
    TransformStripMesh(record, mesh, 0, 0, out);
  }
  ASSERT_EQ(out.size(), 3u);
  EXPECT_EQ(out[1].x, 20.0f);
  EXPECT_EQ(out[1].y, 10.0f);
  EXPECT_EQ(out[1].rgba, 0x40302010u);

  // Sets bit 15 in word 3 of the third vertex. That vertex would complete the strip's only
  // triangle, so nothing is left to draw.
  mesh[2 * 12 + 3] = 0x8000;
  out.clear();
  TransformStripMesh(record, mesh, 0, 0, out);
  EXPECT_THAT(out, IsEmpty());
}

class NativeVerificationTest : public FrontEndTest {
 protected:
  static gs::Vertex V(float x) { return {.x = x, .y = 2, .z = 3, .rgba = 4}; }

  // Runs one batch and returns what it printed. The held vertices are collected one draw at a
  // time, as if each came from a packet of its own, and armed is set because an unarmed batch is
  // not compared.
  std::string Compare(std::vector<gs::Vertex> made, std::vector<gs::Vertex> held) {
    NativeVerification& v = fe.native.verification;
    v.made = std::move(made);
    v.held.clear();
    v.armed = true;
    for (const gs::Vertex& vertex : held) {
      const std::vector<gs::Vertex> one{vertex};
      gs::DrawCall draw;
      draw.vertices = one;
      CollectPacketVertices(fe, draw);
    }
    testing::internal::CaptureStderr();
    CompareNativeBatch(fe);
    return testing::internal::GetCapturedStderr();
  }
};

TEST_F(NativeVerificationTest, TrianglesCompareInAnyOrderAndDifferencesAreReportedEightTimes) {
  gs::Vertex with_uv = V(1);
  // The held copy differs in u and the order is changed, yet the batch counts as equal.
  with_uv.u = 99;
  EXPECT_THAT(Compare({V(1), V(2), V(3)}, {V(3), with_uv, V(2)}), IsEmpty());
  EXPECT_THAT(Compare({}, {}), IsEmpty());
  EXPECT_EQ(fe.native.verification.differing_batches, 0u);

  // The two equal batches before it were counted too, the empty one included, so this is number 3.
  EXPECT_EQ(Compare({V(1), V(2), V(3)}, {V(1)}),
            "[gpu] native verify: batch 3 differs - 3 vertices made, 1 held\n");
  // Floats are printed as their bits: 40400000 is 3.0, the made vertex with no equal among the
  // held ones. The colour 4 is printed lowest byte first.
  EXPECT_THAT(Compare({V(1), V(2), V(3)}, {V(1), V(2), V(4)}),
              HasSubstr("3 vertices made, 3 held; made 40400000 40000000 z 3 rgba 04000000 stq "
                        "00000000 00000000 3F800000 f 0; held 3F800000"));
  // With the two above these make eight reported differences; the next is still counted but no
  // longer printed.
  for (int i = 0; i < 6; ++i) Compare({V(1)}, {});
  EXPECT_THAT(Compare({V(1)}, {}), IsEmpty()) << "the ninth";
  EXPECT_EQ(fe.native.verification.differing_batches, 9u);

  // Nothing is compared unless a record was armed.
  fe.native.verification.armed = false;
  testing::internal::CaptureStderr();
  CompareNativeBatch(fe);
  EXPECT_THAT(testing::internal::GetCapturedStderr(), IsEmpty());
  // Two equal batches and nine differing ones; the unarmed call added none.
  EXPECT_EQ(fe.native.verification.batches, 11u);
}

}  // namespace
}  // namespace ps2host::gpu_frontend
