#include "runtime/services/disc/disc_image.h"

#include <gmock/gmock.h>

#include "base/text.h"
#include "runtime/services/disc/cue_sheet.h"
#include "support/boot_disc/chd_writer.h"
#include "support/disc/iso_builder.h"
#include "support/files/scratch.h"

namespace ps2host {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

std::vector<u8> NumberedSectors(u32 count) {
  std::vector<u8> bytes(count * kSectorSize);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<u8>(i * 7 + i / kSectorSize);
  return bytes;
}

TEST(DiscImage, EveryLayoutGivesTheSameUserData) {
  const std::vector<u8> cooked = NumberedSectors(20);
  const std::pair<std::vector<u8>, u32> layouts[] = {
      {cooked, 0}, {test::ToRawSectors(cooked, 1), 16}, {test::ToRawSectors(cooked, 2), 24}};
  for (auto [stored, user_data_offset] : layouts) {
    stored.resize(stored.size() + 100);  // part of a sector is no sector
    const test::ScratchDirectory directory;
    DiscImage disc;
    ASSERT_TRUE(disc.Open(directory.Write("ディスク é.bin", stored)));
    EXPECT_EQ(disc.UserDataOffset(), user_data_offset);
    EXPECT_EQ(disc.SectorCount(), 20u);

    std::vector<u8> read(cooked.size());
    EXPECT_TRUE(ReadDiscSectors(disc, 0, 19, read.data()));
    EXPECT_TRUE(ReadDiscSectors(disc, 19, 1, &read[19 * kSectorSize]));
    EXPECT_EQ(read, cooked);
    EXPECT_TRUE(ReadDiscSectors(disc, 20, 0, nullptr));
    EXPECT_FALSE(ReadDiscSectors(disc, 20, 1, nullptr));
    EXPECT_FALSE(ReadDiscSectors(disc, 0xFFFFFFFF, 2, nullptr));
    EXPECT_FALSE(disc.ReadBytes(~u64{0}, 2, nullptr));
  }
}

TEST(DiscImage, IsCookedUnlessSector16IsAWholeDataSector) {
  std::vector<u8> raw = test::ToRawSectors(NumberedSectors(17), 2);
  DiscImage disc;
  disc.OpenMemory({raw.begin(), raw.end() - 1});
  EXPECT_FALSE(disc.IsRaw());
  raw[16 * kRawSectorSize + 15] = 3;
  disc.OpenMemory(raw);
  EXPECT_FALSE(disc.IsRaw());
}

TEST(DiscImage, PatternsOfACookedImageEqualThoseOfAMode2One) {
  const std::vector<u8> bytes = NumberedSectors(4400);  // past the first minute
  DiscImage cooked, raw;
  cooked.OpenMemory(bytes);
  raw.OpenMemory(test::ToRawSectors(bytes, 2));
  for (const auto& [pattern, size] : {std::pair{0, 2048}, {1, 2328}, {2, 2340}, {3, 2048}}) {
    std::vector<u8> made_up(4400 * size), stored(made_up.size());
    ASSERT_TRUE(ReadDiscSectorsPattern(cooked, 0, 4400, pattern, made_up.data()));
    ASSERT_TRUE(ReadDiscSectorsPattern(raw, 0, 4400, pattern, stored.data()));
    EXPECT_TRUE(made_up == stored) << pattern;
    EXPECT_EQ(made_up[size + (pattern == 2 ? 12 : 0)], bytes[kSectorSize]);
    if (pattern == 2) {
      EXPECT_THAT(std::vector(&made_up[0], &made_up[4]), ElementsAre(0, 2, 0, 2));
    }
    EXPECT_FALSE(ReadDiscSectorsPattern(cooked, 4399, 2, pattern, nullptr));
  }
}

TEST(DiscImage, SaysWhyItCannotOpenAndLeavesNothingOpen) {
  const test::ScratchDirectory directory;
  const std::pair<std::string, const char*> cases[] = {
      {directory / "absent.iso", "absent.iso"},
      {directory / "absent.cue", "absent.cue"},
      {directory.path(), "cannot read"},
      {directory.Write("empty.cue", "TRACK 01 MODE2/2352\n"), "names no FILE"},
      {directory.Write("lost.CUE", "FILE lost.bin BINARY\n"), "lost.bin"},
      {directory.Write("stub.chd", "MComprHD"), "the CHD"}};
  for (const auto& [path, reason] : cases) {
    DiscImage disc;
    disc.OpenMemory(NumberedSectors(1));
    std::string error;
    EXPECT_FALSE(disc.Open(path, &error));
    EXPECT_THAT(error, HasSubstr(reason));
    EXPECT_EQ(disc.Type(), DiscType::kNone);
    EXPECT_EQ(disc.SectorCount(), 0u);
  }
}

// The CHD of 400 sectors is a hunk of header, map and metadata, then 50 hunks of 8 frames of 2448
// bytes each (19,584 bytes), stored as they are. Cut at a hundredth, a half and 99 parts in a
// hundred of its 998,784 bytes, it ends inside hunk 0, 24 and 49.
TEST(DiscImage, ACutChdIsDamagedFromTheFirstHunkThatItLacks) {
  const std::vector<u8> chd = test::ToChd(NumberedSectors(400));
  ASSERT_EQ(chd.size(), 51u * 19'584);
  const test::ScratchDirectory directory;
  DiscImage disc;
  ASSERT_TRUE(disc.Open(directory.Write("whole.chd", chd)));
  EXPECT_EQ(disc.SectorCount(), 400u);

  for (const auto& [percent, hunk] : {std::pair{1, 0}, {50, 24}, {99, 49}}) {
    const std::span cut(chd.data(), chd.size() * percent / 100);
    std::string error;
    EXPECT_FALSE(disc.Open(directory.Write("cut.chd", cut), &error));
    EXPECT_EQ(error,
              Format("the CHD is damaged or incomplete: hunk %d of 50 cannot be read", hunk));
    EXPECT_FALSE(disc.IsOpen());
  }
}

TEST(CueSheet, NamesItsFirstFile) {
  const std::pair<const char*, std::optional<std::string>> cases[] = {
      {"REM x\r\n \tfile  \"a b.bin\" BINARY\r\nFILE c.bin BINARY", "d\\a b.bin"},
      {"FILE a.bin\tBINARY", "d\\a.bin"},
      {"FILE \"a b.bin", "d\\a b.bin"},
      {"\xEF\xBB\xBF"
       "FILE a.bin",
       "d\\a.bin"},
      {"FILE \"C:\\discs\\a.bin\" BINARY", "C:\\discs\\a.bin"},
      {"FILE /discs/a.bin BINARY", "/discs/a.bin"},
      {"FILE\ta.bin BINARY", std::nullopt}};
  for (const auto& [sheet, path] : cases) EXPECT_EQ(ImagePathOfCueSheet("d\\x.cue", sheet), path);
  EXPECT_EQ(ImagePathOfCueSheet("x.cue", "FILE a.bin"), "a.bin");
  EXPECT_FALSE(IsCueSheetPath(".cue"));
}

}  // namespace
}  // namespace ps2host
