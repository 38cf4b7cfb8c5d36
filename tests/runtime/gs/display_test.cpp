/*
 * Checks which frame buffer the display registers show, at what size, and how that picture is
 * saved as a BMP. One test runs a table of register sets through the functions that decide this.
 * The other puts two pixels into GS memory, points the registers at them and compares the file's
 * contents.
 */
#include "runtime/gs/display.h"

#include <gmock/gmock.h>

#include "gs_test_support.h"
#include "support/files/scratch.h"
#include "support/log/log_capture.h"

namespace ps2host::gs {
namespace {

TEST(Display, ChoosesACircuitAndItsSize) {
  constexpr u64 kFirst = DispFb{1, 10}.Encode();
  constexpr u64 kSecond = DispFb{2, 10}.Encode();
  // The magnifications divide: (2559 + 1) / 8 = 320 pixels and (447 + 1) / 2 = 224 rows.
  constexpr u64 kSmall = Display{.magh = 7, .magv = 1, .dw = 2559, .dh = 447}.Encode();
  // Three clocks at a magnification of 4 make no whole pixel; such a size is replaced by 640 by
  // 448.
  constexpr u64 kAbsurd = Display{.magh = 3, .dw = 2, .dh = 2047}.Encode();
  const struct {
    DisplayRegisters registers;
    std::array<u32, 3> fbp_width_rows;
  } cases[] = {
      {{3, 0, kFirst, kSecond, kSmall, kAbsurd}, {2, 640, 448}},
      {{1, 0, kFirst, kSecond, kSmall, kAbsurd}, {1, 320, 224}},
      {{1, 3, kFirst, kSecond, kSmall, kAbsurd}, {1, 320, 112}},
      {{0, 0, kFirst, kSecond, kAbsurd, kSmall}, {2, 320, 224}},
      {{0, 0, kFirst, 0, kSmall, kAbsurd}, {1, 320, 224}},
      {{0, 0, 0, 0, kSmall, kAbsurd}, {0, 320, 224}},
      {{2, 0, kFirst, DispFb{2, 0}.Encode(), kSmall, kAbsurd}, {0, 640, 448}},
  };
  // With PMODE at 0 the second circuit is taken if its DISPFB is set, otherwise the first. An
  // enabled circuit with a buffer width of 0 shows no buffer, which value_or turns into 0.
  for (const auto& c : cases) {
    const PictureSize size = ShownPictureSize(c.registers);
    EXPECT_EQ(
        (std::array{ShownFrameBuffer(c.registers).value_or(DispFb{}).fbp, size.width, size.rows}),
        c.fbp_width_rows)
        << &c - cases;
  }
}

TEST(Display, SavesAFieldAsABmpAndReportsAFailedWrite) {
  const test::ScratchDirectory directory;
  test::LogCapture log;
  Gs model;
  EXPECT_FALSE(model.SaveDisplayBmp(directory / "nothing.bmp"));

  WritePixel(model.memory(), 32, 1, 3, 5, Psm::kCt16, 0x801F);
  WritePixel(model.memory(), 32, 1, 3, 6, Psm::kCt16, 0x7C00);
  model.WritePrivileged(privileged::kSmode2, 3);
  // FBP 1 is block 32, and the offset (3, 5) is the first pixel written above.
  model.WritePrivileged(privileged::kDispFb2, DispFb{1, 1, Psm::kCt16, 3, 5}.Encode());
  model.WritePrivileged(privileged::kDisplay2, Display{.dw = 0, .dh = 3}.Encode());
  ASSERT_TRUE(model.SaveDisplayBmp(directory / "field.bmp"));
  const std::vector<u8> file = test::ReadBytes(directory / "field.bmp");
  ASSERT_EQ(file.size(), 70u);
  EXPECT_EQ(LoadUnaligned<u16>(file.data()), 'B' | 'M' << 8);
  // The negative height means top-down rows. The field's two rows are each written twice, giving
  // 54 + 4 * 4 = 70 bytes. A 5-bit 31 becomes 31 * 8 = 0xF8, red first and then blue.
  EXPECT_THAT((LoadUnaligned<std::array<i32, 17>>(&file[2])),
              testing::ElementsAre(70, 0, 54, 40, 1, -4, 0x200001, 0, 16, 0, 0, 0, 0, 0xF80000,
                                   0xF80000, 0xF8, 0xF8));
  EXPECT_EQ(log.Take(), "");

  EXPECT_FALSE(model.SaveDisplayBmp(directory / "missing/field.bmp"));
  EXPECT_THAT(log.Take(),
              testing::AllOf(testing::StartsWith("[gs] "), testing::HasSubstr("field.bmp")));
}

}  // namespace
}  // namespace ps2host::gs
