// Screen H2's table loader over made-up sectioned files: the wait for the read, the data, images,
// blocks and text record of each step, and a class without an item.
#include <vector>

#include "lifted/menu/graphics/routines.h"
#include "lifted/menu/link_settings/records.h"
#include "lifted/menu/loading/class_text.h"
#include "lifted/menu/two_player_battle/records.h"
#include "lifted/menu/two_player_battle/routines.h"
#include "lifted/records/menu.h"
#include "lifted/records/work_buffers.h"
#include "lifted/system/files/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

constexpr u32 kCases[] = {0x2312B8, 0x2313DC, 0x23151C, 0x231640, 0x231764, 0x231888, 0x2319AC,
                          0x231AD0, 0x231BF4, 0x231D34, 0x231E58, 0x231F7C, 0x2320A0, 0x2321E0};

struct Section {
  u8 kind;
  std::vector<u8> bytes;
};

class ScreenHTables : public GameTest {
 public:
  ScreenHTables() {
    for (i32 k = 0; k < 14; ++k) {
      ScreenHCaseTable[k] = kCases[k];
      FileNumberBases[k] = 1000 + 100 * k;
      ClassBufferBytes[k] = 16;
      PlayerData[0]->class_buffers[k][0] = NewBytes(32).As<u8>();
      PlayerData[0]->class_buffers[k][1] = NewBytes(32).As<u8>();
      PlayerData[0]->class_file_rows[1][k] = k;
    }
    for (i32 n = 0; n < 11; ++n) PlayerData[0]->block_rows[n]->buffer = NewBytes(0x8000).As<u8>();
    PlayerData[0]->class11_image_buffer = NewBytes(0x18000).As<u8>();
    PlayerData[0]->class_file_row = 1;
    SharedScreenRecordPointer = PlayerData[0];
    ScreenHLoadBuffer = file;
    Stub(LoadDiscFile, [this](i32 entry, Ptr<void>, u32, i32 wait) {
      EXPECT_EQ(wait, 0);
      files.push_back(entry);
      DiscLoader->finished_entry = 0;
      return 0;
    });
    Stub(UploadMenuTexture, [this](Ptr<void> image, i32, i32, u32, u32) {
      uploads.push_back(image.address - file.address);
      return 0;
    });
    Stub(UploadMenuTextureB, [this](Ptr<void> image, i32, i32, u32, u32) {
      uploads_b.push_back(image.address - file.address);
      return 0;
    });
  }

  // A file of the sections in their order, the kind list ended by 0xFF.
  void MakeFile(const std::vector<Section>& sections) {
    u32 at = 0x80;
    for (u32 i = 0; i < 10; ++i) file[6 + i] = i < sections.size() ? sections[i].kind : 0xFF;
    for (u32 i = 0; i < sections.size(); ++i) {
      file.As<MenuChunkFile>()->lengths[i] = static_cast<u32>(sections[i].bytes.size());
      file.As<MenuChunkFile>()->offsets[i] = static_cast<i32>(at);
      Plant(file + at, sections[i].bytes);
      at += (static_cast<u32>(sections[i].bytes.size()) + 15) & ~15u;
    }
  }

  // The step from its first call to its end.
  i32 RunStep() {
    EXPECT_EQ(LoadMenuScreenHTables(), -1);
    EXPECT_EQ(LoadMenuScreenHTables(), -1);
    DiscLoader->finished_entry = 1;
    return LoadMenuScreenHTables();
  }

  Ptr<u8> file = NewBytes(0x20000).As<u8>();
  std::vector<i32> files;
  std::vector<u32> uploads;
  std::vector<u32> uploads_b;
};

TEST_F(ScreenHTables, AStepWaitsForItsFileThenTakesItsDataImagesBlockAndText) {
  MenuScreenStep = 2;
  std::vector<u8> text(192, 'x');
  text[0] = 'A';
  text[1] = ' ';
  MakeFile({{0, std::vector<u8>(20, 7)},
            {1, std::vector<u8>(48, 1)},
            {2, std::vector<u8>(0x8000, 9)},
            {3, text}});
  ScreenG2BlockCountA = 1;
  EXPECT_EQ(LoadMenuScreenHTables(), -1);
  EXPECT_EQ(ScreenHLoadStarted, 1);
  EXPECT_EQ(LoadMenuScreenHTables(), -1);  // Still on its way: nothing more happens.
  EXPECT_THAT(files, ElementsAre(1202));
  EXPECT_TRUE(uploads.empty());

  DiscLoader->finished_entry = 1;
  EXPECT_EQ(LoadMenuScreenHTables(), 3);
  EXPECT_EQ(MenuScreenStep, 3);
  EXPECT_EQ(ScreenHLoadStarted, 0);
  // The data no further than the class's buffer holds.
  EXPECT_EQ(PlayerData[0]->class_buffers[2][0].Load()[15], 7);
  EXPECT_EQ(PlayerData[0]->class_buffers[2][0].Load()[16], 0);
  EXPECT_EQ(PlayerData[0]->class_buffers_filled[2][0], 1);
  EXPECT_EQ(PlayerData[0]->class_buffers_filled[2][1], 0);
  EXPECT_THAT(uploads,
              ElementsAre(0xA0u, u32(SharedScreenRecordPointer.Load().address - file.address)));
  EXPECT_EQ(PlayerData[0]->block_rows[7 + 1]->buffer.Load()[0x7FFF], 9);
  EXPECT_EQ(ScreenG2BlockCountA, 2);
  const ClassTextPlace& place = kClassTextPlaces[2];
  EXPECT_EQ(HostString(Ptr<char>(place.pair)), "A");
  EXPECT_EQ(HostString(PlayerData[0].As<char>(place.area_offset)), "A");
}

// Steps 5 to 9 take a second data section and send no images; step 4 sends its images to the
// blocks that class 4's images take.
TEST_F(ScreenHTables, TheMiddleStepsTakeTwoDataSectionsAndStepFourItsOwnBlocks) {
  MakeFile({{0, std::vector<u8>(4, 1)},
            {0, std::vector<u8>(4, 2)},
            {1, std::vector<u8>(48, 1)},
            {3, std::vector<u8>(144, 'y')}});
  MenuScreenStep = 6;
  EXPECT_EQ(RunStep(), 7);
  EXPECT_EQ(PlayerData[0]->class_buffers[6][1].Load()[0], 2);
  EXPECT_EQ(PlayerData[0]->class_buffers_filled[6][1], 1);
  EXPECT_TRUE(uploads.empty());
  MenuScreenStep = 4;
  EXPECT_EQ(RunStep(), 5);
  EXPECT_THAT(uploads_b, ElementsAre(0xA0u));
  EXPECT_TRUE(uploads.empty());
}

// A class without an item reads the file of no item, takes its data, and moves the block row on
// without a copy; at step 10 the partner marks are cleared, and no text record is placed.
TEST_F(ScreenHTables, AClassWithoutAnItemTakesTheFileOfNoItemsData) {
  MakeFile(
      {{0, std::vector<u8>(4, 5)}, {1, std::vector<u8>(48, 1)}, {3, std::vector<u8>(160, 'z')}});
  PlayerData[0]->class_file_rows[1][10] = -1;
  const ClassTextPlace& place = kClassTextPlaces[10];
  Ptr<u8>(place.pair)[0x80] = 1;
  Ptr<u8>(place.pair)[0xA0 + 0x80] = 1;
  PlayerData[0].As<u8>(place.area_offset)[0x80] = 1;
  PlayerData[0].As<u8>(place.area_offset)[0] = 'q';
  ScreenG2BlockCountB = 3;
  MenuScreenStep = 10;
  EXPECT_EQ(RunStep(), 11);
  EXPECT_THAT(files, ElementsAre(3790));
  EXPECT_EQ(PlayerData[0]->class_buffers[10][0].Load()[0], 5);
  EXPECT_TRUE(uploads.empty());
  EXPECT_EQ(ScreenG2BlockCountB, 4);
  EXPECT_EQ(Ptr<u8>(place.pair)[0x80], 0);
  EXPECT_EQ(Ptr<u8>(place.pair)[0xA0 + 0x80], 0);
  EXPECT_EQ(PlayerData[0].As<u8>(place.area_offset)[0x80], 0);
  EXPECT_EQ(PlayerData[0].As<u8>(place.area_offset)[0], 'q');
}

// The game copied the text section whole into its record's pair, and took a missing section's
// place and size from the words in front of the tables.
TEST_F(ScreenHTables, ATextSectionLongerThanItsRecordAndAMissingSectionStayInBounds) {
  MenuScreenStep = 1;
  MakeFile({{0, std::vector<u8>(4, 5)}, {3, std::vector<u8>(0x400, 'w')}});
  const ClassTextPlace& place = kClassTextPlaces[1];
  const Ptr<u8> after = Ptr<u8>(place.pair) + 2 * place.bytes;
  after[0] = 0x5A;
  EXPECT_EQ(RunStep(), 2);
  EXPECT_EQ(after[0], 0x5A);

  MenuScreenStep = 12;
  MakeFile({{3, std::vector<u8>(4, 'v')}});  // No data section.
  PlayerData[0]->class_buffers_filled[12][0] = 0;
  EXPECT_EQ(RunStep(), 13);
  EXPECT_EQ(PlayerData[0]->class_buffers[12][0].Load()[0], 0);
  EXPECT_EQ(PlayerData[0]->class_buffers_filled[12][0], 0);
}

// The second player's builder reads every class's file and waits for it; a class without an item
// reads the file of no item and keeps its record.
TEST_F(ScreenHTables, TheSecondPlayersBuilderFillsTheRecordsOfItsClassesWithItems) {
  const u32 builder_cases[] = {0x22F3FC, 0x22F51C, 0x22F644, 0x22F764, 0x22F88C,
                               0x22F9B4, 0x22FAF8, 0x22FC20, 0x22FD48, 0x22FE8C,
                               0x22FFAC, 0x2300CC, 0x2301EC, 0x230330};
  for (i32 k = 0; k < 14; ++k) {
    TextRecordsDCaseTable[k] = builder_cases[k];
    PlayerData[1]->class_file_rows[2][k] = k == 3 ? -1 : k;
  }
  PlayerData[1]->class_file_row = 2;
  LoadBuffer = file;
  std::vector<i32> waits;
  Stub(LoadDiscFile, [&](i32 entry, Ptr<void> to, u32, i32 wait) {
    EXPECT_EQ(to.address, file.address);
    files.push_back(entry);
    waits.push_back(wait);
    return 0;
  });
  std::vector<u8> text(0x100, ' ');
  const char word[] = "Name";
  for (i32 i = 0; i < 4; ++i) text[i] = static_cast<u8>(word[i]);
  MakeFile({{0, std::vector<u8>(4, 1)}, {3, std::vector<u8>(4, 'n')}, {3, text}});
  file.As<MenuChunkFile>()->offsets[1] = file.As<MenuChunkFile>()->offsets[2];
  file.As<MenuChunkFile>()->lengths[1] = 0x100;  // The first text section, longer than any record.
  PlayerData[1].As<u8>(kClassTextPlaces[3].area_offset)[0] = 'k';
  const Ptr<u8> after_last = Ptr<u8>(kClassTextPlaces[13].pair) + 2 * 0xB0;
  after_last[0] = 0x5A;
  SharedScreenRecordPointer = PlayerData[0];

  EXPECT_EQ(BuildMenuTextRecordsD(), 0);
  ASSERT_EQ(files.size(), 14u);
  EXPECT_EQ(files[0], 1000);
  EXPECT_EQ(files[3], 3790);
  EXPECT_EQ(files[13], 1000 + 1300 + 13);
  EXPECT_THAT(waits, testing::Each(1));
  for (const i32 k : {0, 5, 13}) {
    EXPECT_EQ(HostString(PlayerData[1].As<char>(kClassTextPlaces[k].area_offset)), "Name") << k;
    EXPECT_EQ(HostString(Ptr<char>(kClassTextPlaces[k].pair + kClassTextPlaces[k].bytes)), "Name");
    EXPECT_EQ(PlayerData[0].As<u8>(kClassTextPlaces[k].area_offset)[0], 0) << k;
  }
  EXPECT_EQ(PlayerData[1].As<u8>(kClassTextPlaces[3].area_offset)[0], 'k');
  EXPECT_EQ(after_last[0], 0x5A);
}

}  // namespace
}  // namespace lifted
