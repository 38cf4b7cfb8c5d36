// What the menu prepares as it starts.
#include <vector>

#include "lifted/menu/loading/routines.h"
#include "lifted/menu/result_tallies/routines.h"
#include "lifted/menu/text/routines.h"
#include "lifted/records/menu.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using testing::Each;
using testing::ElementsAreArray;

using MenuStartUp = GameTest;

// The fifteen words a row holds after a reset, compared as a whole by the tests below.
const std::vector<i32> kDefaultRow = {0, 1, 1, 0, 0, 0, 0, 0, -1, -1, 0, 29, 0, 0, 0};

// Copies the fifteen words out of the data area, so that a row can be compared with kDefaultRow in
// one step.
std::vector<i32> Row(i32 player, i32 row) {
  std::vector<i32> words;
  for (i32 k = 0; k < 15; ++k) words.push_back(PlayerData[player]->class_file_rows[row][k]);
  return words;
}

TEST_F(MenuStartUp, TheDataAreasPublishTheFirstPlayersRowAndPointAtTheirTextRecords) {
  // Rows are 60 bytes, fifteen words, from 0x482580. Row 2 gives 0x482580 + 120 = 0x4825F8, and
  // row -1 gives 0x482580 - 60 = 0x482544, so the index has to be read as signed.
  for (const auto& [row, address] : {std::pair{2, 0x4825F8u}, std::pair{-1, 0x482544u}}) {
    PlayerData[0]->class_file_row = static_cast<i8>(row);
    // Nonzero pointers in both players' areas, planted again on each round, so the nulls checked
    // at the end come from the initialisation.
    PlayerData[1]->class_buffers[13][1] = Ptr<u8>(1);
    PlayerData[0]->block_rows[10]->buffer = Ptr<u8>(1);
    PlayerData[1]->class11_image_copy = Ptr<u8>(1);
    InitMenuDataAreas();
    EXPECT_EQ(CurrentClassFileRow.Load().address, address);
  }
  EXPECT_EQ(SharedScreenRecordPointer.Load().address, 0x47A580u);
  EXPECT_EQ(MenuProfileRecord.Load().address, 0x31A700u);
  EXPECT_EQ(PlayerData[0]->class_text_pointers[0].Load().address, 0x4829D0u);
  EXPECT_EQ(PlayerData[0]->class_text_pointers[13].Load().address, 0x483230u);
  EXPECT_EQ(PlayerData[1]->class_text_pointers[4].Load().address, 0x48D160u);
  EXPECT_EQ(PlayerData[1]->class_buffers[13][1].Load(), nullptr);
  EXPECT_EQ(PlayerData[0]->block_rows[10]->buffer.Load(), nullptr);
  EXPECT_EQ(PlayerData[1]->class11_image_copy.Load(), nullptr);
}

TEST_F(MenuStartUp, ResettingTheChoicesClearsOnlyTheirFields) {
  for (i32 player = 0; player < 2; ++player) {
    // A pattern over more than the cleared range makes both of its ends visible.
    for (i32 i = 0; i < 0x60; ++i) PlayerProfiles[player].As<u8>()[i] = 0xAB;
    PlayerData[player]->class_file_row = 2;
    // The last byte checked in the tails; together with the byte in front of them it pins down
    // where the clearing starts and how far it reaches.
    PlayerData[player]->tails[2][0x2F] = 5;
    PlayerData[player].As<u8>()[0xA3D9] = 9;  // just before the tails
  }
  ResetClassFileSelections();
  for (i32 player = 0; player < 2; ++player) {
    const std::vector<u8> profile = HostBytes(PlayerProfiles[player], 0x60);
    EXPECT_THAT(std::vector<u8>(profile.begin(), profile.begin() + 0x10), Each(0xAB));
    // The cleared part is the 0x30 bytes from 0x10 up to 0x40. The bytes on both sides keep the
    // pattern.
    EXPECT_THAT(std::vector<u8>(profile.begin() + 0x10, profile.begin() + 0x40), Each(0));
    EXPECT_THAT(std::vector<u8>(profile.begin() + 0x40, profile.end()), Each(0xAB));
    EXPECT_EQ(PlayerData[player]->class_file_row, 0);
    EXPECT_EQ(PlayerData[player]->tails[2][0x2F], 0);
    EXPECT_EQ(PlayerData[player].As<u8>()[0xA3D9], 9);
    for (i32 row = 0; row < 3; ++row) EXPECT_EQ(Row(player, row), kDefaultRow);
  }
}

TEST_F(MenuStartUp, RowImagesTakeFifteenValuesFromTheRecordWithKeyZero) {
  // The first three records carry another key, so the first match is record 3 and the fifteen
  // values run from 103 to 117.
  for (i32 i = 0; i < 200; ++i) {
    MenuNumbers3301[i]->value = 100 + i;
    MenuNumbers3301[i]->record = i < 3 ? 1 : 0;
  }
  // Two markers just outside what is filled: sub-block 4 follows the four that are written, and
  // word 15 follows the fifteen words of a sub-block.
  PlayerData[1]->row_images[2][4][0] = 77;
  PlayerData[0]->row_images[0][0][15] = 78;
  FillRowImageBlocks();
  std::vector<u32> expected;
  for (u32 m = 0; m < 15; ++m) expected.push_back(103 + m);
  for (i32 player = 0; player < 2; ++player) {
    for (i32 row = 0; row < 3; ++row) {
      for (i32 sub = 0; sub < 4; ++sub) {
        // All twelve sub-blocks of each player are compared with the very first one. This shows
        // only that they are equal, so the values themselves are checked below.
        EXPECT_THAT(HostBytes(PlayerData[player]->row_images[row][sub], 60),
                    ElementsAreArray(HostBytes(PlayerData[0]->row_images[0][0], 60)));
      }
    }
  }
  std::vector<u32> words;
  for (i32 m = 0; m < 15; ++m) words.push_back(PlayerData[1]->row_images[2][3][m]);
  EXPECT_EQ(words, expected);
  EXPECT_EQ(PlayerData[1]->row_images[2][4][0], 77u);
  EXPECT_EQ(PlayerData[0]->row_images[0][0][15], 78u);

  // A key that lies near the table's end copies what the table has, and nothing past it.
  for (i32 i = 0; i < 200; ++i) MenuNumbers3301[i]->record = i == 195 ? 0 : 1;
  // The word right after the table's 200 records of 16 bytes. If the copy ran on past the end, 999
  // would replace the 55 planted below.
  Ptr<i32>(0x4798D0 + 200 * 16)[0] = 999;
  SharedScreenRecordPointer = PlayerData[0];
  PlayerData[0]->row_images[1][9][5] = 55;
  ResetMenuDataRows();
  EXPECT_EQ(Row(0, 1), kDefaultRow);
  // Records 195 to 199 give five values, 295 to 299. The fifth goes to word 4, and word 5 keeps
  // its 55.
  EXPECT_EQ(PlayerData[0]->row_images[1][9][4], 299u);
  EXPECT_EQ(PlayerData[0]->row_images[1][9][5], 55u);
  EXPECT_EQ(Ptr<u32>(0x483370)[0], 295u);  // sub-block 0 of row 0, and its copy in sub-block 8
  // Sub-blocks are 64 bytes apart, so the eighth one on lies 8 * 64 = 0x200 bytes after 0x483370.
  EXPECT_EQ(Ptr<u32>(0x483570)[0], 295u);
}

TEST_F(MenuStartUp, TheStateFlagsOfANewMenuFollowItsMode) {
  Stub(ClearSavedMenuPair);
  Stub(ClearSideResultTallies);  // Written now: the test counts the calls.
  StubPending();
  // Marks the third byte in each of five four-byte entries, to show that the reset writes around
  // it.
  for (i32 e = 0; e < 5; ++e) Ptr<u8>(0x4905C2 + 4 * e)[0] = 0x33;
  PlayerData[1]->class_file_row = 2;
  // Modes 6 and 11 each raise a flag of their own. Mode 5 raises neither, and coming last it also
  // shows that the flag of mode 11 is taken back.
  for (const auto& [mode, six, eleven] :
       {std::tuple{6, 1, 0}, std::tuple{11, 0, 1}, std::tuple{5, 0, 0}}) {
    MenuMode = mode;
    ResetMenuStateFlags();
    EXPECT_EQ(Ptr<u8>(0x468636)[0], six);
    EXPECT_EQ(Ptr<u8>(0x468637)[0], eleven);
  }
  EXPECT_THAT(StubCallNames(),
              Each(testing::AnyOf("ClearSavedMenuPair", "ClearSideResultTallies")));
  // Three resets with two calls each.
  EXPECT_EQ(StubCallNames().size(), 6u);
  EXPECT_EQ(PlayerData[1]->class_file_row, 0);
  EXPECT_EQ(Ptr<u8>(0x46863A)[0], 2);
  // The bit pattern of the float 1.0.
  EXPECT_EQ(Ptr<u32>(0x49053C)[0], 0x3F800000u);
  EXPECT_THAT(HostBytes(Ptr<void>(0x4905C0), 8),
              ElementsAre(0xFF, 0xFF, 0x33, 0, 0xFF, 0xFF, 0x33, 0));
}

TEST_F(MenuStartUp, CategoryGridsHoldTheEntriesThatExistAndTheDefaultMarks) {
  // The counts cover the cases that matter: an ordinary 5, a partly filled row, an empty one, an
  // exactly full one and one above the 64 places of a row.
  for (i32 i = 0; i < 15; ++i) CategoryEntryCounts[i] = 5;
  CategoryEntryCounts[10] = 40;
  CategoryEntryCounts[2] = 0;
  CategoryEntryCounts[4] = 64;
  CategoryEntryCounts[14] = 200;  // more than a row holds
  PlayerData[0]->category_states[15][0] = 0x55;
  // A stale value in a row without entries; the row must come out as zeros, not merely be skipped.
  PlayerData[1]->category_states[2][3] = 7;
  InitCategoryGrids(1);
  EXPECT_EQ(PlayerData[0]->category_states[15][0], 0x55);  // the first player is not touched
  const Ptr<PlayerDataRecord> area = PlayerData[1];
  std::vector<u32> row10;
  for (i32 j = 0; j < 64; ++j) row10.push_back(area->category_states[10][j]);
  std::vector<u32> expected(64, 0);
  // Row 10 has 40 entries: the first 34 get state 2, the last six state 1, and the places from 40
  // on stay 0. The two lines below then put in the exceptions.
  for (i32 j = 0; j < 40; ++j) expected[j] = j < 34 ? 2 : 1;
  for (const i32 j : {3, 6, 7, 10, 14, 15, 19, 22, 26}) expected[j] = 0;
  expected[0] = expected[29] = 1;
  EXPECT_EQ(row10, expected);
  EXPECT_THAT(HostBytes(area->category_states[2], 64), Each(0));
  EXPECT_EQ(area->category_states[4][63], 1);
  // The count of 200 is cut to 64, so the last place filled is 63.
  EXPECT_EQ(area->category_states[14][63], 1);
  EXPECT_EQ(area->category_marks[15][0], 0);  // the clamped count stays in its row
  EXPECT_EQ(area->category_aux[0][0], 0);
  // Gathers every nonzero mark, so a mark in an unexpected place fails the test as surely as a
  // missing one.
  std::vector<std::pair<i32, i32>> marks;
  for (i32 i = 0; i < 16; ++i) {
    for (i32 j = 0; j < 64; ++j) {
      if (area->category_marks[i][j] != 0) marks.emplace_back(i, j);
    }
  }
  // Marks do not depend on the counts: row 2 has no entries and is marked at 1 all the same, while
  // rows 8, 9, 14 and 15 have none.
  EXPECT_THAT(marks, ElementsAre(std::pair{0, 0}, std::pair{1, 1}, std::pair{2, 1}, std::pair{3, 0},
                                 std::pair{4, 0}, std::pair{5, 0}, std::pair{6, 0}, std::pair{7, 0},
                                 std::pair{10, 0}, std::pair{10, 29}, std::pair{11, 0},
                                 std::pair{11, 29}, std::pair{12, 0}, std::pair{13, 0}));
  EXPECT_EQ(area->category_states[13][0], 0);
  EXPECT_EQ(area->category_states[3][1], 1);
}

}  // namespace
}  // namespace lifted
