#include <gmock/gmock.h>

#include <cmath>

#include "gs_test_support.h"
#include "runtime/gs/raster/job_pool.h"

namespace ps2host::gs {
namespace {

using testing::ElementsAre;

struct Canvas {
  Canvas() { model.WriteRegister(Reg::kScissor_1, Scissor{0, 2047, 0, 2047}.Encode()); }

  void Sprite(const Frame& frame, std::optional<Tex0> texture = {}, u32 width = 64) {
    model.WriteRegister(Reg::kFrame_1, frame.Encode());
    if (texture) model.WriteRegister(Reg::kTex0_1, texture->Encode());
    model.WriteRegister(Reg::kPrim,
                        Prim{.type = PrimType::kSprite, .tme = texture.has_value()}.Encode());
    model.WriteRegister(Reg::kXyz2, At(0, 0));
    model.WriteRegister(Reg::kXyz2, At(width, 64));
  }

  size_t queued() { return model.rasteriser().queued_jobs(); }

  Gs model;
};

// Whether a missing flush shows in the pixels depends on timing; the queue's length does not.
TEST(Rasteriser, ABatchEndsWhereBandsCouldSeeEachOther) {
  const Frame a{.fbp = 0, .fbw = 1};
  const Frame b{.fbp = 2, .fbw = 1};
  const Frame c{.fbp = 4, .fbw = 1};
  const Tex0 from_b{.tbp0 = 64, .tbw = 1, .tw = 6, .th = 6};
  const struct {
    const char* what;
    std::function<void(Canvas&)> then;
    size_t queued;
  } cases[] = {
      {"the same frame and texture", [&](Canvas& gs) { gs.Sprite(a, from_b); }, 2},
      {"a frame of its own", [&](Canvas& gs) { gs.Sprite(c, from_b); }, 2},
      {"reads what was drawn", [&](Canvas& gs) { gs.Sprite(c, Tex0{.tbp0 = 63}); }, 1},
      {"draws over what was read", [&](Canvas& gs) { gs.Sprite(b); }, 1},
      {"the frame in another format", [&](Canvas& gs) { gs.Sprite({.fbw = 1, .psm = Psm::kCt16}); },
       1},
      {"reads its own frame", [&](Canvas& gs) { gs.Sprite(b, from_b); }, 0},
      {"wider than its frame", [&](Canvas& gs) { gs.Sprite(c, {}, 65); }, 0},
  };
  for (const auto& test_case : cases) {
    Canvas gs;
    gs.Sprite(a, from_b);
    test_case.then(gs);
    EXPECT_EQ(gs.queued(), test_case.queued) << test_case.what;
    gs.model.FinishJobs();
    EXPECT_GE(gs.model.rasteriser().pixels_drawn(), 2u * 64 * 64) << test_case.what;
  }
}

// A band passes over a primitive only when none of its rows are the band's.
TEST(Rasteriser, ABandMeetsAPrimitiveThatHasOneOfItsRows) {
  for (u32 count = 1; count <= 9; ++count) {
    for (u32 index = 0; index < count; ++index) {
      const Band band{index, count};
      for (i32 y0 = 0; y0 < 90; y0 += 3) {
        for (i32 y1 = y0; y1 < y0 + 90; y1 += 5) {
          bool owns_one = false;
          for (i32 y = y0; y <= y1; ++y) owns_one |= band.Owns(y);
          ASSERT_EQ(band.Meets(y0, y1), owns_one)
              << index << "/" << count << " " << y0 << "-" << y1;
        }
      }
    }
  }
}

TEST(Rasteriser, TheQueueIsBoundedAndOnlyFrameWritesAreCounted) {
  Canvas gs;
  for (size_t i = 1; i < Rasteriser::kMaxQueuedJobs; ++i) gs.Sprite({.fbw = 1}, {}, 1);
  EXPECT_EQ(gs.queued(), 1023u);
  gs.Sprite({.fbw = 1, .fbmsk = 0xFFFFFFFF}, {}, 1);
  EXPECT_EQ(gs.queued(), 0u);
  EXPECT_EQ(gs.model.rasteriser().pixels_drawn(), 1023u * 64);

  for (const auto [threads, workers] : {std::array{0u, 1u}, {2, 1}, {4, 3}, {16, 7}}) {
    EXPECT_EQ(JobPool::WorkersFor(threads), workers);
  }
}

TEST(Mipmaps, LevelsAndKeys) {
  ContextRegisters context{.tex0 = Tex0{.tbw = 4, .tw = 8, .th = 8}.Encode(),
                           .miptbp2 = MipTbp{40, 1, 50, 2, 60, 3}.Encode()};
  Tex1 tex1{.mxl = 7,
            .mmag = true,
            .mmin = MinFilter::kLinearMipmapNearest,
            .mtba = true,
            .l = 2,
            .k = -1};
  context.tex1 = tex1.Encode();
  EXPECT_EQ(MipLevels(context),
            (MipChain{7, {0, 1024, 1280, 1344, 40, 50, 60}, {4, 2, 1, 1, 1, 2, 3}}));
  EXPECT_EQ(MipmapKey(context), 2u | 6 << 2 | 4 << 5 | 1 << 8 | 2 << 10 | 0xFFF << 16);

  tex1.lcm = true;
  context.tex1 = tex1.Encode();
  EXPECT_EQ(MipmapKey(context), 0u);
  context.tex1 = Tex1{.mxl = 3, .mmin = MinFilter::kLinear}.Encode();
  EXPECT_EQ(MipLevels(context), (MipChain{1, {0}, {4}}));
}

TEST(Texture, DecodesTheCurrentTextureWithoutADraw) {
  Gs model;
  model.software_raster = false;
  std::vector<u32> pixels;
  u32 width = 0;
  u32 height = 0;
  model.DecodeTexture(pixels, width, height);
  model.GifData(
      3, GifBuilder()
             .Upload({64, 1, Psm::kCt24, 0, 0, 2, 2}, [](int x, int y) { return 1 + x + 2 * y; })
             .Write(Reg::kTexa, Texa{.ta0 = 9})
             .Write(Reg::kTex0_1, Tex0{.tbp0 = 64, .tbw = 1, .psm = Psm::kCt24, .tw = 1})
             .words());
  model.DecodeTexture(pixels, width, height);
  EXPECT_THAT(pixels, ElementsAre(0x09000001, 0x09000002));
  EXPECT_EQ(width, 2u);
}

}  // namespace
}  // namespace ps2host::gs
