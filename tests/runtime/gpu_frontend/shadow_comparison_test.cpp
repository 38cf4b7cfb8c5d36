// Beside the software GS: the frame buffers drawn in a frame, held against the model's pixels.
#include <filesystem>

#include "front_end_fixture.h"
#include "runtime/gpu_frontend/draws/draw_translation.h"
#include "runtime/gpu_frontend/shadow_comparison.h"
#include "runtime/gpu_frontend/statistics.h"
#include "runtime/gs/display.h"
#include "runtime/gs/memory/pixel_buffer.h"
#include "support/files/scratch.h"

namespace ps2host::gpu_frontend {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

TEST(ShadowPixels, AgreeWithinTheFormatsTolerance) {
  struct Case {
    u32 gpu, software, psm;
    bool agree;
  };
  const Case cases[] = {
      {0x80102030, 0x80122032, 0x00, true},   // 2 apart in 32 bits
      {0x80102030, 0x80102033, 0x00, false},  // 3 apart
      {0x83102030, 0x80102030, 0x00, false},  // alpha counts in PSMCT32
      {0x00102030, 0x80102030, 0x01, true},   // but not in PSMCT24
      {0x00102030, 0x80182038, 0x02, true},   // 8 apart in 16 bits
      {0x00102030, 0x80102039, 0x0A, false},  // 9 apart
  };
  for (const Case& c : cases)
    EXPECT_EQ(ShadowPixelsAgree(c.gpu, c.software, c.psm), c.agree)
        << std::hex << c.gpu << " " << c.software << " psm " << c.psm;
}

class ShadowComparisonTest : public FrontEndTest {
 protected:
  ShadowComparisonTest() {
    fe.gpu_instead = false;
    // The GPU's picture of the frame: 8x4, of which 4x2 were drawn.
    gpu().target_width = 8;
    gpu().target_height = 4;
    gpu().target_picture.assign(32, 0);
    for (u32 y = 0; y < 2; ++y)
      for (u32 x = 0; x < 4; ++x) {
        const u32 pixel = 0x80000000 | (x * 16) | (y * 16) << 8;
        gs::WritePixel(model.memory(), 0, 10, x, y, gs::Psm::kCt32, pixel);
        gpu().target_picture[y * 8 + x] = pixel;
      }
    gpu().target_picture[1 * 8 + 3] ^= 0x40;  // one pixel of eight is wrong
  }
};

TEST_F(ShadowComparisonTest, ADrawBesideTheSoftwareGsNotesItsFrameBuffer) {
  TranslateDraw(fe, Sprite(0, 0, 4, 2), 0);
  EXPECT_THAT(fe.shadow.drawn,
              ElementsAre(testing::Pair(std::tuple{0u, 10u, 0u}, std::pair{4u, 2u})));
}

TEST_F(ShadowComparisonTest, ComparesTheDrawnAreaWritesPicturesAndSumsUp) {
  const test::ScratchDirectory folder;
  gpu().target_read_works = true;
  NoteShadowFrameDrawn(fe, 0, 10, 0x00, 4, 2);
  EXPECT_EQ(CompareShadowFrame(fe, 7, folder.path()),
            "[gpu-shadow] frame 7: 0/10/00 4x2 87.5% (shown 0)");
  EXPECT_TRUE(std::filesystem::exists(folder.path() + "/gpu_000007_0.bmp"));
  const std::vector<u8> soft = test::ReadBytes(folder.path() + "/soft_000007_0.bmp");
  ASSERT_EQ(soft.size(), 54u + 4 * 2 * 4);
  // Pixel (1,0): R 16, G 0, B 0, written opaque: B, G, R, A.
  EXPECT_THAT(std::vector<u8>(soft.begin() + 58, soft.begin() + 62), ElementsAre(0, 0, 16, 255));

  // The next frame draws nothing: no line, and its folder is forgotten.
  EXPECT_EQ(CompareShadowFrame(fe, 8, ""), "");
  NoteShadowFrameDrawn(fe, 0, 10, 0x00, 4, 1);
  EXPECT_EQ(CompareShadowFrame(fe, 9, ""), "[gpu-shadow] frame 9: 0/10/00 4x1 100.0% (shown 0)");
  EXPECT_FALSE(std::filesystem::exists(folder.path() + "/gpu_000009_0.bmp"));
  EXPECT_EQ(GpuRunSummary(fe), "gpu-shadow: 2 frames compared, 93.8% of pixels agree on average\n");
}

TEST_F(ShadowComparisonTest, AFailedReadBackAddsNothing) {
  const test::ScratchDirectory folder;
  NoteShadowFrameDrawn(fe, 0, 10, 0x00, 4, 2);
  EXPECT_EQ(CompareShadowFrame(fe, 1, folder.path()), "");
  EXPECT_THAT(test::ListDirectory(folder.path()), IsEmpty());
  EXPECT_THAT(fe.shadow.drawn, IsEmpty());
  EXPECT_EQ(GpuRunSummary(fe), "");
}

}  // namespace
}  // namespace ps2host::gpu_frontend
