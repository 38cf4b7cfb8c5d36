/*
 * Checks how the menu's image loaders turn file contents into texture uploads, with no disc or
 * graphics hardware behind them. The fixture stubs the file reader, the kind lookup and the
 * uploader, so a test sets up a record and its files, runs a loader and compares the recorded file
 * numbers and uploads in order. Successive part files land in the same load buffer, so an upload's
 * address tells which image of a file was picked, and the upload order tells which part it came
 * from.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "lifted/menu/colour_list/routines.h"
#include "lifted/menu/colour_screens/routines.h"
#include "lifted/menu/graphics/routines.h"
#include "lifted/menu/loading/routines.h"
#include "lifted/menu/widgets/records.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/profile.h"
#include "lifted/records/work_buffers.h"
#include "lifted/sdk/kernel/routines.h"
#include "lifted/system/files/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

class ImageLoaderTest : public GameTest {
 protected:
  ImageLoaderTest() {
    Stub(FlushCache);
    uploads = &Stub(UploadMenuTexture, [](Ptr<void>, u32, u32, i32, i32) { return 1; });
    palettes = &Stub(SendMenuImageToGsFlush);
    // Searches the ten kind bytes at offset 6 and gives the index of a match, -1 when the 0xFF
    // terminator comes first, and -2 past the tenth byte. For kinds {0, 0xFF, 1} a search for 1
    // gives -1, so the last entry is never reached.
    Stub(FindByteInList, [](Ptr<u8> file, i32 start, u8 kind) {
      if (start > 9) return -2;
      for (i32 i = start; i < 10; ++i) {
        if (file[6 + i] == kind) return i;
        if (file[6 + i] == 0xFF) return -1;
      }
      return -2;
    });
    Stub(LoadMenuFile, [this](i32 file, Ptr<void> to) {
      loaded.push_back(file);
      // A read into another buffer is recorded but writes nothing, so a pack built by hand keeps
      // its count and offsets.
      if (to != LoadBuffer.Load()) return 0;
      // Each part file: its kinds from the table, images at 0x100 + 0x40 i.
      const std::vector<u8>& kinds = files.count(file) ? files[file] : empty_file;
      for (u32 i = 0; i < 10; ++i) to.As<u8>()[6 + i] = i < kinds.size() ? kinds[i] : 0xFF;
      for (u32 i = 0; i < 10; ++i) to.As<i32>(52)[i] = 0x100 + 0x40 * static_cast<i32>(i);
      return 0;
    });
    LoadBuffer = NewBytes(0x400);
    // Each slot gets its own hundred file numbers, so a recorded number names both slot and part:
    // slot 9 starts at 1900.
    for (i32 s = 0; s < 14; ++s) FileNumberBases[s] = 1000 + 100 * s;
  }

  u32 Image(i32 i) const { return LoadBuffer.Load().address + 0x100 + 0x40 * i; }

  const Calls<Ptr<void>, u32, u32, i32, i32>* uploads;
  const Calls<Ptr<void>, Ptr<void>, u32>* palettes;
  std::vector<i32> loaded;
  std::map<i32, std::vector<u8>> files;
  const std::vector<u8> empty_file = {0xFF};
};

TEST_F(ImageLoaderTest, APackIsUploadedEntryByEntryWithItsFlagsOnceLoaded) {
  const Ptr<DataPack> pack = NewBytes(0x100).As<DataPack>();
  pack->count = 3;
  for (i32 i = 0; i < 3; ++i) pack->entries[i]->offset = 0x40 + 0x20 * i;
  MenuPackRegisterFlags[1] = 2;
  ScreenPackRegisterFlags[2] = 1;

  // A last argument of 1 uploads the pack as it lies in memory, and 0 reads the file first. Both
  // calls upload the three entries, hence the six uploads below.
  LoadMenuImages(3106, pack, 1);
  EXPECT_THAT(loaded, IsEmpty());
  LoadMenuImages(3106, pack, 0);
  EXPECT_THAT(loaded, ElementsAre(3106));
  ASSERT_EQ(uploads->size(), 6u);
  EXPECT_THAT((*uploads)[1], FieldsAre(Ptr<void>(pack.address + 0x60), 2u, 1u, 0, 0));

  DiscLoader->finished_entry = 0;
  EXPECT_EQ(UploadMenuImagesWhenLoaded(pack), -1);
  EXPECT_EQ(uploads->size(), 6u);
  // Once the finished entry reaches 3107 for file 3106, the upload goes ahead. Its flags come from
  // the other table: entry 2 gets 1 from ScreenPackRegisterFlags.
  DiscLoader->finished_entry = 3107;
  EXPECT_EQ(UploadMenuImagesWhenLoaded(pack), 0);
  EXPECT_THAT((*uploads)[8], FieldsAre(Ptr<void>(pack.address + 0x80), 1u, 1u, 0, 0));
}

TEST_F(ImageLoaderTest, TheLoadedPacksCountIsReadOnceAndANegativeOneIsTheAnswer) {
  const Ptr<DataPack> pack = NewBytes(0x100).As<DataPack>();
  const auto& counts = Stub(PackEntryCount, [](Ptr<DataPack>) { return -3; });
  DiscLoader->finished_entry = 1;
  EXPECT_EQ(UploadMenuImagesWhenLoaded(pack), -3);
  EXPECT_EQ(counts.size(), 1u);
  EXPECT_THAT(*uploads, IsEmpty());
}

TEST_F(ImageLoaderTest, AMachinesPartImagesGoByTheRuleOfTheirSlotAndItsPalettesLast) {
  const Ptr<AssemblyRecord> assembly = &Assemblies[1];
  // Ids count from one here and zero is an empty slot: id 3 in slot 0 reads 1000 + 3 - 1 = 1002,
  // while an empty slot reads file 3790.
  assembly->part_ids[0] = 3;  // file 1002
  assembly->part_ids[4] = 1;  // file 1400
  assembly->part_ids[5] = 2;  // file 1501: read, nothing uploaded
  assembly->part_ids[9] = 5;  // file 1904
  assembly->colours[2][14] = 0xAB;
  files[1002] = {1, 0, 1};
  files[1400] = {1, 1, 1, 1, 1, 1};
  files[1501] = {1};
  files[1904] = {0, 0xFF, 1};

  // The low byte of 0x101 selects the assembly, which is why record 1 was filled in.
  EXPECT_EQ(LoadAssemblyPartImages(0x101, 0x600, 0x40), 0);
  std::vector<i32> expected_files = {1002, 3790, 3790, 3790, 1400, 1501, 3790,
                                     3790, 3790, 1904, 3790, 3790, 3790, 3790};
  EXPECT_THAT(loaded, ElementsAreArray(expected_files));
  std::vector<std::tuple<u32, u32, i32, i32>> seen;
  for (const auto& [image, flag, path, texture, clut] : *uploads) {
    EXPECT_EQ(flag, 0u);
    seen.emplace_back(image.address, path, texture, clut);
  }
  EXPECT_THAT(
      seen, ElementsAre(FieldsAre(Image(0), 0u, 0x600, 0), FieldsAre(Image(2), 0u, 0x600, 0),
                        FieldsAre(Image(0), 1u, 0x600, 0x40), FieldsAre(Image(1), 1u, 0x600, 0x40),
                        FieldsAre(Image(2), 1u, 0x600, 0x40),
                        FieldsAre(Image(3), 1u, 0x600, 0x40)));  // four at most
  EXPECT_EQ(AssemblyColours->words[2][14], 0xAB);
  EXPECT_THAT(*palettes, ElementsAre(FieldsAre(Ptr<void>(AssemblyColours),
                                               Ptr<void>(AssemblyPaletteWork), 0x40u)));
}

TEST_F(ImageLoaderTest, APartSetCountsItsPartsFromZeroAndCopiesItsColours) {
  const Ptr<PlayerDataRecord> record = &PlayerData[1];
  record->flag = 2;
  const Ptr<i32> parts = record->parts[2].As<i32>();
  // In a part set zero is a real part, so -1 marks the empty slot and the id is added as it is:
  // 2300 + 7 = 2307.
  for (i32 s = 0; s < 14; ++s) parts[s] = -1;
  parts[0] = 0;   // file 1000
  parts[13] = 7;  // file 2307
  // Word 63 is the last of row 3 in rows of sixteen, since 3 * 16 + 15 = 63.
  record->entries[2].As<i32>()[63] = 77;
  files[1000] = {1};
  files[2307] = {1};
  EXPECT_EQ(LoadPartSetImages(0, 0, 0x101), 0);
  EXPECT_EQ(loaded.front(), 1000);
  EXPECT_EQ(loaded.back(), 2307);
  EXPECT_EQ(loaded[1], 3790);
  ASSERT_EQ(uploads->size(), 2u);
  EXPECT_EQ(PartSetColours->words[3][15], 77);
  EXPECT_THAT(*palettes,
              ElementsAre(FieldsAre(Ptr<void>(PartSetColours), Ptr<void>(PartSetPaletteWork), 0u)));
}

}  // namespace
}  // namespace lifted
