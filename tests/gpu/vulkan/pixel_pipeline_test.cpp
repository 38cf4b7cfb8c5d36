// Every stage of the pixel pipeline against a plain model, on every drawing path.
#include <functional>

#include "base/text.h"
#include "gpu/vulkan/pixel_model.h"

namespace test {
namespace {

using namespace ps2gpu;
using enum BlendColour;
using enum BlendFactor;

// Draws the same three overlapping sprites with the renderer and with PixelModel, both starting
// from the same noise, and compares the frames and depths at the end. A Case is a change to a
// common state, and Check does the whole comparison for one. Check writes frame, depth and texture
// anew, so one renderer can serve a long run of cases. The cases that depend on the drawing path
// run on each listed path, while the sweeps over wrap modes, texture functions, alpha tests and
// blend equations use the default renderer.
constexpr i32 kWidth = 64, kHeight = 32;

// They overlap one another, so drawing them out of order shows. Their texture coordinates leave the
// texture on both sides, and never fall on the border between two sixteenths of a texel.
constexpr float kNudge = 1.0f / 512;
// The nudge is 1/32 of a texel on a 16-texel texture, half a sixteenth. Steps from pixel to pixel
// are whole sixteenths, such as 0.375 texels across the second sprite, so each sample stays in the
// middle of its sixteenth.
constexpr std::array kSprites = {
    Sprite{2, 1, 34, 17, 0x70C08040, 0x800000, kNudge - 0.5f, kNudge, kNudge + 1.5f, kNudge + 1,
           200},
    Sprite{20.5, 8, 52.5, 24, 0x2040F0A0, 0x400000, kNudge, kNudge - 1, kNudge + 0.75f, kNudge + 1,
           90},
    Sprite{10, 12, 42, 28, 0x80FF1080, 0xC00000, kNudge + 1, kNudge, kNudge, kNudge + 0.5f, 0}};

struct Case {
  std::string name;
  std::function<void(DrawState&)> set;
  i32 tolerance = 0;  // The blender rounds where the GS truncates, once for each sprite.
};

void Blend(DrawState& s, BlendColour a, BlendColour b, BlendFactor c, BlendColour d,
           u32 fix = 128) {
  s.abe = true;
  std::tie(s.blend_a, s.blend_b, s.blend_c, s.blend_d, s.fix) = std::tuple(a, b, c, d, fix);
}

void Depth(DrawState& s, DepthTest test) {
  s.zte = true;
  s.ztst = test;
}

// The depth test is on because depth is written only with it; without it, kDepthOnly would look
// the same as kKeep.
void Alpha(DrawState& s, AlphaTest test, u32 aref, AlphaFail fail) {
  std::tie(s.ate, s.atst, s.aref, s.afail) = std::tuple(true, test, aref, fail);
  s.textured = true;
  Depth(s, DepthTest::kGreater);
}

// The same bounds serve both region modes: clamping keeps u in 3 to 12, while region repeat gives
// (u & 3) | 12, which is 12 to 15.
void Wrap(DrawState& s, WrapMode u, WrapMode v, bool linear) {
  std::tie(s.textured, s.wms, s.wmt, s.linear) = std::tuple(true, u, v, linear);
  std::tie(s.minu, s.maxu, s.minv, s.maxv) = std::tuple(3, 12, 5, 10);
}

void Check(TestRenderer& renderer, const Case& c) {
  DrawState state = StateFor(0, kWidth, kHeight);
  PixelModel model{};
  model.frame = Noise(kWidth, kHeight, 1);
  model.depth = Noise(kWidth, kHeight, 2);
  model.texture = Noise(16, 16, 3);
  // Brings texel alpha into 0 to 128, where 128 is one: 255 becomes 126.
  for (u32& texel : model.texture.pixels) texel = (texel & 0xFFFFFF) | (texel >> 24) % 129 << 24;
  renderer.Texture(state, 1, model.texture);
  state.textured = false;
  state.zbp = 100;
  // Runs after the defaults, so that a case can override them, and before the uploads, which
  // depend on the pixel format it may choose.
  c.set(state);

  const u32 stored = PixelModel::StoredBits(state.psm);
  for (u32& pixel : model.frame.pixels) pixel &= stored;
  // Leaves four depths, which include those of the three sprites, so equal values occur and "at
  // least" differs from "greater".
  for (u32& z : model.depth.pixels) z &= 0xC00000;
  renderer.Write(state, model.frame);
  renderer.WriteDepth(state, model.depth);
  for (const Sprite& sprite : kSprites) {
    renderer.Draw(state, sprite);
    model.Draw(state, sprite);
  }
  EXPECT_TRUE(Alike(renderer.Read(state), model.frame, c.tolerance, stored)) << c.name;
  EXPECT_TRUE(Alike(renderer.ReadDepth(state), model.depth)) << c.name << ", its depth";
}

// What depends on the drawing path: dynamic state, several steps, copies and the stencil.
std::vector<Case> StateCases() {
  using enum AlphaTest;
  using enum AlphaFail;
  return {
      {"scissor", [](DrawState& s) { s.scissor_x0 = 7, s.scissor_y0 = 3, s.scissor_x1 = 40; }},
      {"depth at least", [](DrawState& s) { Depth(s, DepthTest::kGreaterEqual); }},
      {"depth not written", [](DrawState& s) { Depth(s, DepthTest::kGreater), s.zwrite = false; }},
      {"bilinear, fog",
       [](DrawState& s) {
         Wrap(s, WrapMode::kRepeat, WrapMode::kRegionClamp, true);
         s.tfx = TextureFunction::kModulate, s.fge = true, s.fogcol = 0x3060F0;
       }},
      {"failing writes the frame", [](DrawState& s) { Alpha(s, kGreater, 64, kFrameOnly); }},
      {"failing writes depth", [](DrawState& s) { Alpha(s, kLessEqual, 64, kDepthOnly); }},
      {"failing writes RGB", [](DrawState& s) { Alpha(s, kGreaterEqual, 64, kRgbOnly); }},
      {"DATE set", [](DrawState& s) { s.date = true, s.datm = 1, s.fbmsk = 0xFF000000; }},
      {"DATE clear", [](DrawState& s) { s.date = true, s.datm = 0, s.fbmsk = 0xFF000000; }},
      {"partial mask", [](DrawState& s) { s.fbmsk = 0x8000FF0F, Depth(s, DepthTest::kGreater); }},
      {"alpha blend", [](DrawState& s) { s.abe = true; }, 2},
      {"PABE",
       [](DrawState& s) {
         // Only the third sprite, with alpha 128, is blended; its lowest channel adds 128 * 64 >>
         // 7, or 64, to the destination. The other two replace the pixel.
         s.abe = s.pabe = true, Blend(s, kSource, kZero, kFixed, kDestination, 64);
       },
       2},
      {"PABE, masked", [](DrawState& s) { s.abe = s.pabe = true, s.fbmsk = 0x0F0F0F0F; }},
      {"factor above 1",
       [](DrawState& s) { Blend(s, kSource, kDestination, kFixed, kDestination, 200); }},
      {"16-bit", [](DrawState& s) { s.psm = 2; }},
      {"16-bit, subtracted",
       [](DrawState& s) { s.psm = 2, Blend(s, kZero, kSource, kSourceAlpha, kDestination); }},
  };
}

class OnEachPath : public testing::TestWithParam<DrawingPath> {};
INSTANTIATE_TEST_SUITE_P(PixelPipeline, OnEachPath, testing::ValuesIn(AllDrawingPaths()),
                         testing::PrintToStringParamName());

TEST_P(OnEachPath, DrawsWhatTheGsWould) {
  TestRenderer renderer(GetParam());
  for (const Case& c : StateCases()) Check(renderer, c);
}

TEST(PixelPipeline, SamplesAndTestsAsTheGsDoes) {
  TestRenderer renderer;
  for (u32 i = 0; i < 8; ++i) {
    // The modes run in opposite order on the two axes, so u and v never share one and a mix-up of
    // the axes can show.
    Check(renderer, {ps2host::Format("wrap %u, linear %u", i / 2, i % 2),
                     [&](DrawState& s) { Wrap(s, WrapMode{i / 2}, WrapMode{3 - i / 2}, i % 2); }});
    Check(renderer, {ps2host::Format("function %u, TCC %u", i / 2, i % 2), [&](DrawState& s) {
                       s.textured = true, s.tfx = TextureFunction{i / 2}, s.tcc = i % 2;
                     }});
    Check(renderer, {ps2host::Format("alpha test %u", i),
                     [&](DrawState& s) { Alpha(s, AlphaTest{i}, 40, AlphaFail::kKeep); }});
  }
  // The mask keeps the alpha bit and the low three of green's five stored bits, splitting a
  // channel.
  Check(renderer, {"16-bit, partial mask", [](DrawState& s) { s.psm = 2, s.fbmsk = 0x80003F00; }});
  Check(renderer, {"24-bit, its alpha is 1", [](DrawState& s) {
                     // With a factor of 128 the equation comes down to the source colour, so a
                     // wrong destination alpha shows.
                     s.psm = 1, Blend(s, kSource, kDestination, kDestinationAlpha, kDestination);
                   }});
}

TEST(PixelPipeline, BlendsByEveryEquation) {
  TestRenderer renderer;
  for (const u32 psm : {0, 2}) {
    for (u32 i = 0; i < 27 * 4; ++i) {
      // Reads i as digits: 50 gives a = 2, b = 1, d = 2 and c = 1. A c of 3 is the fixed factor
      // again, at 128 instead of 50.
      const u32 a = i % 3, b = i / 3 % 3, d = i / 9 % 3, c = i / 27;
      const auto set = [&](DrawState& s) {
        s.psm = psm;
        Blend(s, BlendColour{a}, BlendColour{b}, BlendFactor{std::min(c, 2u)}, BlendColour{d},
              c == 3 ? 128 : 50);
      };
      const std::string name = ps2host::Format("PSM %u: (%u - %u) * %u + %u", psm, a, b, c, d);
      // The 32-bit format is allowed one step of rounding for each of the three sprites; the
      // 16-bit one must match exactly.
      Check(renderer, {name, set, psm == 0 ? 3 : 0});
    }
  }
}

}  // namespace
}  // namespace test
