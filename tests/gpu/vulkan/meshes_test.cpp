// Native meshes. Each test makes a program put one triangle at a known place, and works out by hand
// what its depth, colour and texture coordinates must be.
#include <bit>
#include <cfenv>
#include <cmath>
#include <random>

#include "support/renderer/test_renderer.h"

namespace test {
namespace {

using namespace ps2gpu;

// A mesh vertex here is one row of four 32-bit words, and a whole vertex of a mesh takes several
// rows. Parameter blocks are built from the same rows.
MeshVertex Floats(float x, float y = 0, float z = 0, float w = 0) {
  return std::bit_cast<MeshVertex>(std::array{x, y, z, w});
}
MeshVertex Words(u32 x, u32 y = 0, u32 z = 0, u32 w = 0) { return {{x, y, z, w}}; }
u32 BitsOf(float value) { return std::bit_cast<u32>(value); }

// Every projection here has w = 2 and takes these to pixels (0, 0), (48, 0) and (0, 48).
constexpr std::array<std::array<float, 2>, 3> kCorners = {{{0, 0}, {48, 0}, {0, 48}}};
// Fields that want sixteenths of a pixel are given 16 * kCentre.
constexpr float kCentre = 2000;  // In pixels, as XYOFFSET has it.

// Tests fill `mesh` and `block`, and Draw sends both. Rows keep their values between draws, so a
// later check in a test builds on what earlier ones set.
class Meshes : public testing::Test {
 protected:
  explicit Meshes(const RendererOptions& options = {}) : renderer(options) {
    std::tie(state.zte, state.zbp) = std::tuple(true, 100);
    // Pixel 35 is in column 3 of row 2 and becomes 0x0203, so a colour read back names its texel.
    for (u32 i = 0; i < 16 * 16; ++i) ramp.pixels[i] = i % 16 | i / 16 << 8;
  }

  // Rows that double x and y and add `centre` pixels, and give Z 1000 and w 2.
  void Projection(size_t at, float centre) {
    // The third row stays as it is, normally zero, so z adds nothing. The corner (48, 0) becomes
    // (96 + 2 * centre) / 2, which is 48 + centre, and Z is 2000 / 2.
    block[at] = Floats(2);
    block[at + 1] = Floats(0, 2);
    block[at + 3] = Floats(2 * centre, 2 * centre, 2000, 2);
  }

  Picture Draw(MeshKind kind, std::vector<u32> indices, size_t floats = kSmallMeshBlockFloats) {
    renderer->UploadMesh(1, mesh.data(), mesh.size(), indices.data(), indices.size());
    // The target is cleared before each draw, so a zero pixel means that the triangle did not
    // reach it.
    renderer.Write(state, Filled(64, 64, 0));
    renderer->DrawMeshParams(state, 1,
                             {kind, reinterpret_cast<const float*>(block.data()), floats});
    return renderer.Read(state);
  }

  void ExpectTriangle(const Picture& picture, u32 colour, u32 z = 1000, i32 tolerance = 0) {
    EXPECT_TRUE(Alike(picture.At(0, 0), colour, tolerance));
    // The long edge is x + y = 48. Pixel (46, 1) lies inside it, while (47, 1) is right on it and
    // is left out.
    EXPECT_NE(picture.At(46, 1), 0u);
    EXPECT_EQ(picture.At(47, 1), 0u);
    EXPECT_EQ(renderer.ReadDepth(state).At(5, 5), z);
  }

  // Which texel of a 16 x 16 texture pixel (0, 0) shows: u in the low byte, v in the next.
  template <class DrawAgain>
  u32 TexelShown(DrawAgain draw) {
    // Texturing is switched off again afterwards, so that later draws show plain vertex colours.
    renderer.Texture(state, 1, ramp);
    const u32 texel = draw().At(0, 0);
    state.textured = false;
    return texel;
  }

  // One light, 8 above the first corner.
  void SetUpRoom() {
    // Four rows follow for each corner: position, normal, colour and texture coordinates.
    mesh.clear();
    for (const auto [x, y] : kCorners) {
      mesh.insert(mesh.end(),
                  {Floats(x, y), Floats(0, 0, 1), Floats(10, 20, 300, 64), Floats(0.25, 0.5, 1)});
    }
    block[0] = Floats(1, 1, 1);
    // These factors give the doubled red and the alpha of 1.5 times in kRoomColour.
    block[1] = Floats(2, 1, 1, 1.5);
    Projection(3, kCentre);
    block[10] = Floats(0, 0, 0, 1);
    block[15] = Floats(0, 1), block[16] = Floats(1), block[17] = Floats(0.1f, 0.1f);
    block[24] = Floats(3, 0.5), block[25] = Floats(4);
    block[26] = Floats(0, 32, 0), block[27] = Floats(1.6f, 0, 0);
    // Rows 28 to 30 hold the lights' x, y and z, one light to a column. With the first two rows
    // zero, the first light is at (0, 0, 8).
    block[30] = Floats(8);
    block[31] = Floats(16 * kCentre, 16 * kCentre);
  }
  // Half the light arrives: red (10 + 16 / 2) * 2, green 20 + 32 / 2, blue limited, alpha 64 * 1.5.
  static constexpr u32 kRoomColour = 0x60802424;

  void SetUpWorld(u32 mode) {
    // World programs take the screen offset in sixteenths from this row, and the mode in its third
    // word picks the vertex layout and the options.
    block[0] = Words(BitsOf(16 * kCentre), BitsOf(16 * kCentre), mode, 12);
    Projection(1, 0);
    // The projection of these programs is centred on zero, and this row adds the centre and 7 to Z
    // after the division, hence the 1007 in the tests.
    block[5] = Floats(kCentre, kCentre, 7);
  }

  TestRenderer renderer;
  DrawState state = StateFor(0, 64, 64);
  Picture ramp = Filled(16, 16, 0);
  std::vector<MeshVertex> mesh;
  std::vector<MeshVertex> block{kLargeMeshBlockFloats / 4};
};

TEST_F(Meshes, Room) {
  const auto draw = [&] { return Draw(MeshKind::kRoom, {0, 1, 99}); };  // 99 reads the last vertex.
  SetUpRoom();
  ExpectTriangle(draw(), kRoomColour);
  // The matrix swaps the coordinates and adds 0.1: u is (0.5 + 0.1) * 16 = 9.6 and v is (0.25 +
  // 0.1) * 16 = 5.6, so texel (9, 5) shows.
  EXPECT_EQ(TexelShown(draw), 0x0509u);
  std::tie(state.fge, state.fogcol) = std::tuple(true, 0xFF);
  // Red is (36 * 127 + 255 * 128) >> 8 = 145, or 0x91. Green and blue only fade, to 17 and 63, and
  // alpha is left alone.
  EXPECT_EQ(draw().At(0, 0), 0x603F1191u) << "fog 127";
  state.fge = false;

  block[10] = Floats(0, 2, 0, 1);
  EXPECT_EQ(draw().At(5, 5), 0u) << "it is outside the guard band";

  block[31] = Floats(16 * kCentre, 16 * kCentre, 1);
  for (u32 i = 0; i < 2; ++i) {
    // Only the low byte of each word counts, so 0x101 gives a red of 1. Z starts at bit 4, hence
    // the shift of 1000 below.
    block[33 + 3 * i] = Words(0x101, 2, 3, 4);
    block[34 + 3 * i] = Words(16 * (kCentre + 48 * i), 16 * kCentre, 1000 << 4);
  }
  ExpectTriangle(draw(), 0x04030201);
}

TEST_F(Meshes, EnhancedRoomIsLitAtEachPixelAndByItsDetailMap) {
  ASSERT_TRUE(renderer->HasMeshPipelines());
  SetUpRoom();
  block[28] = block[29] = Floats(16);  // The light moves over the middle of the triangle.
  const auto green = [&] { return Channel(Draw(MeshKind::kRoom, {0, 1, 2}).At(16, 16), 1); };
  // The light falls off towards the corners, so colours worked out there and spread over the
  // triangle miss most of it in the middle.
  EXPECT_LT(green(), 24);
  for (const u32 enhancement : {1, 3}) {
    block[38] = Words(0, enhancement);
    // Straight below the light half of its 32 arrives, and 20 + 16 is 36.
    EXPECT_NEAR(green(), 36, 1);
  }
  SetEnhancements(2);  // no lighting at each pixel, whatever the block asks
  for (const u32 enhancement : {1, 3}) {
    block[38] = Words(0, enhancement);
    EXPECT_LT(green(), 24) << enhancement;
  }
  // The setting is not the renderer's own, so it is put back for later tests as well as for the
  // rest of this one.
  SetEnhancements(3);

  // A white replacement, and a detail map that tilts the normal by 60 degrees.
  renderer.Texture(state, 1, ramp);
  state.tfx = TextureFunction::kModulate;
  // The bytes 0xEE, 0x80 and 0xBF stand for a normal of about (0.87, 0, 0.5), whose z is the
  // cosine of 60 degrees.
  for (const auto& [key, texel] : {std::pair(8, 0x80808080u), {9, 0x00BF80EEu}}) {
    renderer->UploadReplacement(key, ReplacementFormat::kRgba8, 1, 1, 1, &texel, 4);
  }
  renderer->UseReplacement(1, 8);
  renderer->LinkReplacement(8, 9);
  // The coordinates must change across the triangle to give the map's normals a direction. After
  // the matrix u grows along x and v along y.
  mesh[7] = Floats(0.25, 1.5, 1);
  mesh[11] = Floats(1.25, 0.5, 1);
  // The tilted normal takes half of the 16 that arrived before: 20 + 8. The white texel of 0x80
  // multiplies by one.
  EXPECT_NEAR(green(), 28, 1);
}

TEST_F(Meshes, Characters) {
  // Matrices at addresses 200 and 204: one moves 8 to the left, the other 8 to the right and turns
  // z into x.
  for (u32 i = 0; i < 2; ++i) {
    block[44 + 4 * i] = Floats(1), block[45 + 4 * i] = Floats(0, 1);
    block[46 + 4 * i] = i ? Floats(1) : Floats(0, 0, 1);
    block[47 + 4 * i] = Floats(i ? 8 : -8, 0, 0, 1);
  }
  Projection(1, kCentre);
  block[9] = Floats(1, 1, 0.5);
  block[11] = Floats(1, 4, 0), block[13] = Floats(0, 0, 16), block[14] = Floats(0, 2, 4);
  block[15] = Floats(41), block[16] = Floats(0, 81), block[17] = Floats(0, 0, 100);
  block[18] = Floats(1), block[19] = Floats(4), block[20] = Floats(0, 4),
  block[21] = Floats(0, 0, 50);
  block[22] = Floats(1), block[23] = Floats(0, 1);
  const auto draw = [&](bool blended) {
    // Alpha comes from the low byte of 0x177. Bit 16 of the third word turns blending on.
    block[25] = Words(BitsOf(16 * kCentre), BitsOf(16 * kCentre), 200 | blended << 16, 0x177);
    // Ten empty rows are two whole vertices of five rows, so the indices 2, 3 and 4 reach the
    // corners.
    mesh.assign(10, {});
    for (const auto [x, y] : kCorners) {
      // Blended, four weights of a quarter give each matrix a half, and the moves of 8 left and
      // right cancel. Rigid, the vertex starts 8 to the right and is moved back.
      mesh.insert(mesh.end(),
                  {Floats(blended ? x : x + 8, y), Floats(0, 0, 1), Floats(0.2f, 0.4f, 1),
                   Words(200, 204, 200, 204), Floats(0.25, 0.25, 0.25, 0.25)});
    }
    return Draw(MeshKind::kCharacters, {2, 3, 4}, kLargeMeshBlockFloats);
  };
  // Rigid, the normal is x: lights 0 and 1 (at half strength) meet it. Blended, it is half-way to
  // z, where light 2 is, at a quarter of its strength.
  ExpectTriangle(draw(false), 0x7719292C);
  ExpectTriangle(draw(true), 0x77211D1F);
  // u is 0.2 * 16 = 3.2 and v is 0.4 * 16 = 6.4.
  EXPECT_EQ(TexelShown([&] { return draw(false); }), 0x0603u);
  block[32] = Words(0, 1);
  ExpectTriangle(draw(true), 0x77211D1F, 1000, 1);
}

TEST_F(Meshes, WorldStrips) {
  for (const auto [x, y] : {kCorners[0], kCorners[1], kCorners[2], {48, 48}}) {
    mesh.insert(mesh.end(), {Floats(x, y), Words(1200, -1200), Words(1, 2, 3, 4)});
  }
  mesh.insert(mesh.end(), {Words(0), Words(0), Words(1, 1, 1, 1), Words(100, 100, 100, 100)});
  const auto draw = [&](u32 options) {
    SetUpWorld(512 | options);
    return Draw(MeshKind::kWorld, {0, 1, 2, 3, 4, 5});
  };
  // The four corners make two triangles: (1, 1) lies in the first and (46, 46) in the second.
  const auto both = [](const Picture& p) { return std::pair(p.At(1, 1) != 0, p.At(46, 46) != 0); };

  EXPECT_EQ(both(draw(0)), std::pair(true, true));
  block[14] = Words(0x7FE0);
  EXPECT_EQ(both(draw(1)), std::pair(false, false)) << "a strip's triangles all face one way";
  // Option 1 tests the facing, and flipping bit 15 here changes which side is shown. Both
  // triangles must go or stay together although the winding alternates along a strip.
  block[14] = Words(0xFFE0);
  EXPECT_EQ(both(draw(1)), std::pair(true, true));
  block[8] = Floats(0, 1.0f / 40);
  EXPECT_EQ(both(draw(2)), std::pair(false, false)) << "beyond the guard band";

  // This mark on the fourth vertex drops the triangle that ends there, so only the first one is
  // left for ExpectTriangle.
  mesh[9].words[3] = 0x8000;
  ExpectTriangle(draw(0), 0x04030201, 1007);
  EXPECT_EQ(draw(8 | 4).At(0, 0), 0x00030201u);
  // Coordinates are signed with 4096 to a texture. 1200 is 0.29, or texel 4, and -1200 wraps round
  // to 0.71, or texel 11.
  EXPECT_EQ(TexelShown([&] { return draw(0); }), 0x0B04u);
  // The reflection meets the eye at a cosine of 0.5, which the exponent 2 makes a quarter.
  block[10] = Floats(0, 0, 0, 2), block[11] = Floats(0, 0, -4), block[13] = Floats(0, 0, 0.5);
  block[14] = Floats(0, -static_cast<float>(BitsOf(1)));
  EXPECT_EQ(Channel(draw(4).At(0, 0), 3), 25);
  std::tie(state.fge, state.fogcol) = std::tuple(true, 0xFF0000);
  block[6] = Floats(0, 0, 0, -50), block[7] = Floats(0, 0, 0, 6);
  // With a fog of 200 the blue of 3 keeps 200 parts and the fog colour adds 55, which gives 14625
  // >> 8 = 57.
  EXPECT_EQ(Channel(draw(16).At(0, 0), 2), (3 * 200 + 255 * 55) >> 8);
}

TEST_F(Meshes, InstancedStrips) {
  for (const auto [x, y] : kCorners) {
    mesh.insert(mesh.end(), {Floats(x, y, 1), Floats(0.3f, 0.7f), Floats(0.25, 0.25, 0.25)});
  }
  const auto draw = [&](u32 options) {
    SetUpWorld(256 | options);
    // These rows replace what SetUpWorld put there. The vertex z of 1 adds 20 before the division,
    // so Z is 2020 / 2 + 100 = 1110.
    block[3] = Floats(0, 0, 20), block[6] = Floats(kCentre, kCentre, 100);
    // With option 1 positions come out 1024 times larger, so the projection is that much smaller
    // and the triangle stays in place.
    if (options & 1) block[1] = Floats(2.0f / 1024), block[2] = Floats(0, 2.0f / 1024);
    return Draw(MeshKind::kWorld, {0, 1, 2});
  };
  block[7] = Words(9, 8, 7, 6);
  ExpectTriangle(draw(0), 0x06070809, 1110);
  EXPECT_EQ(TexelShown([&] { return draw(0); }), 0x0B04u);
  // Adding 2 to the 23rd leaves a whole number in the low bits of a float, so alpha is 0x66. The
  // light is 0.75 * 40 + 10 = 40, or 0x28, in each colour.
  block[7] = Floats(1, 1, 1, 0x1p23 + 0x66), block[8] = Floats(0x1p23 + 10, 40);
  ExpectTriangle(draw(1 | 2), 0x66282828, 103);
}

TEST_F(Meshes, Vehicles) {
  constexpr u32 kHalfAt990 = 0x8000 + 16;  // A bone word: address 974 + 16, weight one half.
  const std::array second = {Words(1200, 600), Words(kHalfAt990, kHalfAt990, kHalfAt990), Words(0),
                             Words(0)};
  for (size_t i = 0; i < 4; ++i) {
    mesh.insert(mesh.end(),
                {Floats(kCorners[i % 3][0], kCorners[i % 3][1]), second[i], Floats(5, 5, 6)});
  }
  block[8] = Floats(0, 0, 0.125, 0.25), block[9] = Floats(0, 0, 0, 0.125);
  block[10] = Floats(0, 0, -0.5, 5);
  // Rows 14 and 15 are the two ends that are mixed: half-way between 10 and 30 red is 20, and
  // green and blue become 40 and 60 in the same way.
  block[14] = Floats(10, 20, 30, 20), block[15] = Floats(30, 60, 90, 100),
  block[16] = Words(5, 6, 7, 8);
  const auto draw = [&](u32 options) {
    SetUpWorld(options);
    // SetUpWorld has just rewritten this row, so the bone address can be set only after it.
    block[0].words[3] = 990;
    return Draw(MeshKind::kWorld, {0, 1, 2}, kLargeMeshBlockFloats);
  };
  // The irradiance is a half, and the alpha 100 - 80 * 0.75.
  ExpectTriangle(draw(0), 0x283C2814, 1007);
  // With 4096 to a texture, 1200 and 600 are 4.7 and 2.3 texels of 16.
  EXPECT_EQ(TexelShown([&] { return draw(0); }), 0x0204u);

  block[17] = Floats(2), block[18] = Floats(4);
  block[19] = Floats(1), block[20] = Floats(0, 0.5), block[22] = Floats(0, 0, 0, 2);
  ExpectTriangle(draw(2), 0x283C2814, 1007);

  block[23] = Floats(1), block[24] = Floats(0, 1), block[25] = Floats(0, 0, 1),
  block[26] = Floats(16);
  const Picture moved = draw(4);
  // The bone moves by 16, and at a weight of one half that is 8 pixels: column 7 is empty and
  // column 9 is covered.
  EXPECT_EQ(std::pair(moved.At(7, 1) != 0, moved.At(9, 1) != 0), std::pair(false, true));

  // From the eye at (-3, 0, 4), the reflection is (3, 0, 4): s is 0.5 + 1.5 / sqrt(90).
  block[11] = Floats(1, 0, 0, -3), block[12] = Floats(0, 1), block[13] = Floats(0, 0.1f, 1, 4);
  ExpectTriangle(draw(1), 0x08070605, 1007);
  // s is about 0.658, which is texel 10 of 16, and t is 0.5, which is texel 8.
  EXPECT_EQ(TexelShown([&] { return draw(1); }), 0x080Au);
}

TEST_F(Meshes, Generic) {
  for (const auto [x, y] : kCorners) {
    mesh.insert(mesh.end(), {Floats(x, y, 55, 1), Floats(0, 0, 1), Floats(0.1f, 0.2f),
                             Floats(64, 128, 255, 100)});
  }
  const auto draw = [&](u32 flags) {
    block[0] = Words(BitsOf(16 * kCentre), BitsOf(16 * kCentre), flags);
    return Draw(MeshKind::kGeneric, {0, 1, 2});
  };
  Projection(1, 0);
  // The first row turns pixels into sixteenths round the centre. The second scales Z by 2 and adds
  // 5, so 1000 becomes 2005.
  block[5] = Floats(16, 16, 16 * kCentre, 16 * kCentre), block[6] = Floats(2, 5);
  block[8] = Floats(0, 0, 0.5), block[9] = Floats(0, 0, -1);
  block[11] = block[12] = Floats(100, 100, 100), block[13] = Floats(14, 14, 14, 0.5);
  block[14] = Floats(1, 0.5, 2, 1), block[15] = Floats(2, 2, 0.5, 0);
  // The factors of row 14 give red 64 * 1, green 128 * 0.5 and blue 255 * 2, which is limited to
  // 255.
  ExpectTriangle(draw(0), 0x64FF4040, 2005);
  // Here light and alpha are halved, blue still reaches 255, and Z is the vertex's own 55.
  ExpectTriangle(draw(1 | 8), 0x32FF2020, 55);
  // Row 15 doubles the coordinates and adds 0.5 to u: 0.7 and 0.4 of 16 texels are 11 and 6.
  EXPECT_EQ(TexelShown([&] { return draw(4); }), 0x060Bu);
  block[4] = Floats(0, 0, 0, -2);
  EXPECT_EQ(draw(16).At(0, 0), 0u) << "it is behind the eye";
}

TEST_F(Meshes, TakeIndexListsMixWithOtherDrawsAndOutliveTheirDraws) {
  SetUpRoom();
  renderer->UploadMesh(2, mesh.data(), mesh.size(), nullptr, 0);
  const auto* floats = reinterpret_cast<const float*>(block.data());
  const std::array<u32, 3> indices = {0, 1, 2};
  renderer.Draw(state, {60, 60, 62, 62, 0x11});
  // The next three draw nothing: mesh 2 was uploaded without indices, mesh 3 was never uploaded,
  // and the last list has a count of zero.
  renderer->DrawMesh(state, 2, floats);
  renderer->DrawMesh(state, 3, floats);
  renderer->DrawMeshParams(state, 2, {MeshKind::kRoom, floats, 200, indices.data(), 0});
  EXPECT_EQ(renderer.Read(state).At(0, 0), 0u);

  renderer.Draw(state, {60, 60, 62, 62, 0x22});
  renderer->DrawMeshParams(state, 2, {MeshKind::kRoom, floats, 200, indices.data(), 3});
  renderer.Draw(state, {62, 62, 64, 64, 0x33});
  // A mesh that needs a buffer of its own leaves the first buffer to the draw alone.
  const std::vector<MeshVertex> huge(2 << 20);
  renderer->UploadMesh(2, huge.data(), huge.size(), nullptr, 0);
  const Picture picture = renderer.Read(state);
  // The sprite of 0x22 covers the earlier 0x11, and the mesh between the two sprites is drawn
  // without disturbing either.
  EXPECT_EQ(std::tuple(picture.At(0, 0), picture.At(60, 60), picture.At(63, 63)),
            std::tuple(kRoomColour, 0x22u, 0x33u));

  EXPECT_TRUE(renderer->CanDrawMesh({.abe = true}));
  EXPECT_FALSE(renderer->CanDrawMesh({.upscaled_sprite = true}));
  EXPECT_FALSE(renderer->CanDrawMesh({.textured = true, .from_target = true, .src_fbw = 1}));
  EXPECT_FALSE(
      renderer->CanDrawMesh({.ate = true, .atst = AlphaTest::kLess, .afail = AlphaFail::kRgbOnly}));
  // In GS blending 128 stands for one, so 129 is the first fixed factor above it.
  EXPECT_FALSE(renderer->CanDrawMesh({.abe = true, .blend_c = BlendFactor::kFixed, .fix = 129}));
}

// The same fixture with a renderer that clips triangles at the guard band, where the Room test
// expects them to vanish whole.
class MeshesGuardedByClipping : public Meshes {
 protected:
  MeshesGuardedByClipping()
      : Meshes({.mesh_guard_by_clipping = true, .mesh_pipeline_test = true}) {}
};

TEST_F(MeshesGuardedByClipping, AreCutAtTheGuardBand) {
  SetUpRoom();
  // The band now ends where x / 20 reaches 1, so column 19 is kept and column 21 is cut away.
  block[7] = Floats(1.0f / 20);
  const Picture picture = Draw(MeshKind::kRoom, {0, 1, 2});
  EXPECT_EQ(std::pair(picture.At(19, 1) != 0, picture.At(21, 1) != 0), std::pair(true, false));
}

// The software device has no fused multiply-add, so only this form can be exact on it.
class MeshesWithoutFma : public Meshes {
 protected:
  MeshesWithoutFma() : Meshes({.mesh_no_fma = true}) {}
};

// Z values of 24 bits show every bit of the float that they came from.
TEST_F(MeshesWithoutFma, RoundTowardZeroAsTheVectorUnitDoes) {
  SetUpRoom();
  std::mt19937 random(1);
  // The ranges keep every result between about 8.46 and 15.5 million, thus between 2 to the 23rd
  // and 2 to the 24th. Neighbouring floats are exactly 1 apart there, so a wrong last bit changes
  // the Z.
  std::uniform_real_distribution<float> value(1, 1.3f);
  for (int i = 0; i < 50; ++i) {
    // volatile keeps the compiler from working out the expected value in advance or moving it out
    // of the rounding mode set below.
    const volatile float z = value(random), scale = 3e6f * value(random), w = value(random),
                         offset = 8e6f * value(random);
    // All three corners get the same z, so Z is flat and any covered pixel will do.
    for (size_t v = 0; v < 3; ++v) mesh[4 * v].words[2] = BitsOf(z);
    block[5] = Floats(0, 0, scale);
    // x and y are multiplied by w beforehand, so the division brings back the centre.
    block[6] = Floats(w * kCentre, w * kCentre, offset, w);

    std::fesetround(FE_TOWARDZERO);
    // The order counts, because each step is rounded: the reciprocal of w is taken first and then
    // multiplied, which can differ from a division.
    const volatile float expected = (scale * z + offset) * (1 / w);
    // The usual mode has to be back before the renderer does any arithmetic of its own.
    std::fesetround(FE_TONEAREST);
    Draw(MeshKind::kRoom, {0, 1, 2});
    ASSERT_EQ(renderer.ReadDepth(state).At(5, 5), static_cast<u32>(expected)) << i;
  }
}

}  // namespace
}  // namespace test
