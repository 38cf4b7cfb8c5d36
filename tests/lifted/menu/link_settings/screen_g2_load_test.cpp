// Screen G2's loader over made-up step files: one read a step, each file's data, images, blocks
// and text record where the data area names them.
#include <string>
#include <vector>

#include "lifted/menu/graphics/routines.h"
#include "lifted/menu/link_settings/routines.h"
#include "lifted/menu/loading/class_text.h"
#include "lifted/records/menu.h"
#include "lifted/records/profile.h"
#include "lifted/system/files/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

constexpr u32 kCases[14] = {0x22AAF0, 0x22AC14, 0x22AD54, 0x22AE78, 0x22AF9C, 0x22B0C0, 0x22B1E4,
                            0x22B308, 0x22B42C, 0x22B56C, 0x22B690, 0x22B7B4, 0x22B8D8, 0x22BA18};

class ScreenG2Load : public GameTest {
 public:
  ScreenG2Load() {
    SharedScreenRecordPointer = PlayerData + 0;
    ScreenG2FileBuffer = NewBytes(0x48000).As<u8>();
    for (i32 s = 0; s < 14; ++s) {
      G2CaseTable[s] = kCases[s];
      FileNumberBases[s] = 1000 + 100 * s;
      ClassBufferBytes[s] = 16;
      PlayerData[0]->class_buffers[s][0] = NewBytes(16).As<u8>();
      PlayerData[0]->class_buffers[s][1] = NewBytes(16).As<u8>();
      Row()[s] = s == 5 || s == 10 ? -1 : s;  // two empty slots
    }
    for (i32 k = 0; k < 11; ++k) PlayerData[0]->block_rows[k]->buffer = NewBytes(0x8000).As<u8>();
    PlayerData[0]->class11_image_buffer = NewBytes(0x18000).As<u8>();
    Stub(LoadDiscFile, [this](i32 file, Ptr<void> to, u32, i32) {
      files.push_back(file);
      PlantFile(to.As<u8>(), file);
      DiscLoader->finished_entry = 0;
      return 0;
    });
    Stub(UploadMenuTexture, [this](Ptr<void>, u32, u32, i32, i32) {
      uploads.push_back("A" + std::to_string(MenuScreenStep));
      return 1;
    });
    Stub(UploadMenuTextureB, [this](Ptr<void>, u32, u32, i32, i32) {
      uploads.push_back("B" + std::to_string(MenuScreenStep));
      return 1;
    });
    StubPending();
  }
  static Ptr<i32> Row() { return PlayerData[0]->class_file_rows[0].As<i32>(); }

  // A data chunk of 32 bytes (more than its buffer takes), an image, a block of 32 KB and a text
  // record longer than any class's: its first text "FIRST WORD", its second at 41 "NEXT ONE".
  static void PlantFile(Ptr<u8> file, i32 number) {
    Plant(file.As<void>(6), std::vector<u8>{0, 1, 2, 3, 0xFF});
    const u32 lengths[4] = {32, 64, 0x8000, 300};
    const i32 offsets[4] = {0x100, 0x200, 0x1000, 0x9000};
    for (i32 i = 0; i < 4; ++i) {
      file.As<MenuChunkFile>()->lengths[i] = lengths[i];
      file.As<MenuChunkFile>()->offsets[i] = offsets[i];
    }
    for (i32 i = 0; i < 32; ++i) file[0x100 + i] = u8(number + i);
    file[0x1000] = u8(number);
    PlantString(file.As<char>(0x9000), "FIRST WORD");
    PlantString(file.As<char>(0x9000 + 41), "NEXT ONE");
  }

  std::vector<i32> files;
  std::vector<std::string> uploads;
};

TEST_F(ScreenG2Load, FourteenStepsOfTwoCallsEachLoadTheRowsFiles) {
  std::vector<i32> results;
  for (i32 n = 0; n < 14; ++n) {
    results.push_back(ScreenG2LoadStep());  // starts the read
    results.push_back(ScreenG2LoadStep());  // still on its way: nothing is read again
    DiscLoader->finished_entry = files.back() + 1;
    results.push_back(ScreenG2LoadStep());
  }
  std::vector<i32> expected;
  for (i32 s = 1; s <= 14; ++s) {
    for (const i32 r : {-1, -1, s}) expected.push_back(r);
  }
  EXPECT_EQ(results, expected);
  ASSERT_EQ(files.size(), 14u);
  EXPECT_EQ(files[0], 1000);
  EXPECT_EQ(files[5], 3790);  // an empty slot reads the file of no item
  EXPECT_EQ(files[13], 1000 + 1300 + 13);
  EXPECT_EQ(MenuScreenStep, 14);
  EXPECT_EQ(ScreenG2LoadIssued, 0u);
  EXPECT_EQ(ScreenG2BlockCountA, 4);
  EXPECT_EQ(ScreenG2BlockCountB, 6);
  // Every step's data, the empty slot's included, but no more than its buffer holds.
  EXPECT_EQ(PlayerData[0]->class_buffers[5][0].Load()[0], u8(3790 & 0xFF));
  EXPECT_EQ(PlayerData[0]->class_buffers[0][0].Load()[15], u8(1000 + 15));
  EXPECT_EQ(PlayerData[0]->class_buffers[0][0].Load()[16], 0);
  // Images: all but classes 5 to 8 and the empty slots; class 4 through its own blocks, and the
  // area's own image after class 2's.
  EXPECT_THAT(uploads, ElementsAre("A0", "A1", "A2", "A2", "A3", "B4", "A9", "A11", "A12", "A13"));
  // Blocks: classes 0-3 into the four rows from +0x8330, 9 (two) and 11-13 into those from +0x8100;
  // the empty slot of class 10 keeps its row.
  EXPECT_EQ(PlayerData[0]->block_rows[7 + 3]->buffer.Load()[0], u8((1000 + 300 + 3) & 0xFF));
  EXPECT_EQ(PlayerData[0]->block_rows[2]->buffer.Load()[0], 0);
  EXPECT_EQ(PlayerData[0]->block_rows[3]->buffer.Load()[0], u8((1000 + 1100 + 11) & 0xFF));
  // The text records: class 0's pair and area record, each text cut at its first space.
  EXPECT_EQ(HostString(Ptr<char>(0x48F168)), "FIRST");
  EXPECT_EQ(HostString(Ptr<char>(0x48F168 + 160 + 41)), "NEXT");
  EXPECT_EQ(HostString(PlayerData[0].As<char>(0x8450)), "FIRST");
  EXPECT_EQ(PlayerData[0]->class_buffers_filled[6][1], 0);  // no second data block in the file
}

TEST_F(ScreenG2Load, AnEmptySlotOfClassTenClearsItsPartnerMarks) {
  const ClassTextPlace& place = kClassTextPlaces[10];
  Ptr<u8>(place.pair + 128)[0] = 7;
  Ptr<u8>(place.pair + place.bytes + 128)[0] = 7;
  PlayerData[0].As<u8>(place.area_offset + 128)[0] = 7;
  MenuScreenStep = 10;
  ScreenG2LoadStep();
  DiscLoader->finished_entry = 3791;
  EXPECT_EQ(ScreenG2LoadStep(), 11);
  EXPECT_EQ(Ptr<u8>(place.pair + 128)[0], 0);
  EXPECT_EQ(Ptr<u8>(place.pair + place.bytes + 128)[0], 0);
  EXPECT_EQ(PlayerData[0].As<u8>(place.area_offset + 128)[0], 0);
  EXPECT_EQ(HostString(Ptr<char>(place.pair)), "");  // no case ran
}

// The game took the words in front of the tables for a missing chunk's offset and length.
TEST_F(ScreenG2Load, AFileWithoutItsChunksCopiesNothing) {
  ScreenG2LoadStep();
  Plant(ScreenG2FileBuffer.Load().As<void>(6), std::vector<u8>{0xFF});
  ScreenG2FileBuffer.Load().As<u32>(0x10)[0] = 8;  // what the word before the lengths would say
  ScreenG2FileBuffer.Load()[0] = 0x5A;             // and where the one before the offsets points
  DiscLoader->finished_entry = 1001;
  EXPECT_EQ(ScreenG2LoadStep(), 1);
  EXPECT_EQ(PlayerData[0]->class_buffers[0][0].Load()[0], 0);
  EXPECT_EQ(PlayerData[0]->block_rows[7]->buffer.Load()[0], 0);
  EXPECT_EQ(ScreenG2BlockCountA, 1);
  EXPECT_EQ(HostString(Ptr<char>(0x48F168)), "");
}

}  // namespace
}  // namespace lifted
