// What the menu prepares as it starts: the players' data areas with their choices of class files,
// their row images and category grids, and the state flags of a new menu.
#include "lifted/library/support/routines.h"
#include "lifted/menu/loading/routines.h"
#include "lifted/menu/result_tallies/routines.h"
#include "lifted/menu/text/routines.h"
#include "lifted/records/menu.h"

namespace lifted {
namespace {

constexpr i32 kRows = PlayerDataRecord::kEntries;
constexpr i32 kRowWords = 15;
constexpr i32 kClassRecords = PlayerDataRecord::kClasses;

// The row that a new player's choices start from: each class's item, -1 for none.
constexpr i32 kDefaultRow[kRowWords] = {0, 1, 1, 0, 0, 0, 0, 0, -1, -1, 0, 29, 0, 0, 0};

// Where each class's text record lies in a data area.
constexpr u32 kClassTextRecords[kClassRecords] = {0x8450, 0x84F0, 0x85A0, 0x8660, 0x8730,
                                                  0x87C0, 0x8890, 0x8920, 0x89B0, 0x8A40,
                                                  0x8AE0, 0x8B80, 0x8C20, 0x8CB0};

constexpr i32 kTableWidth = 64;  // entries of a category, and bytes of a grid's row
constexpr i32 kCategories = 15;
constexpr i32 kPairedFirst = 10, kPairedSecond = 11, kDoubledEntries = 34;

void StoreDefaultRows(Ptr<PlayerDataRecord> area) {
  for (i32 row = 0; row < kRows; ++row) {
    for (i32 k = 0; k < kRowWords; ++k) area->class_file_rows[row][k] = kDefaultRow[k];
  }
}

// The first words of the fifteen records of table 3301 from the one with key 0 on; a record past
// the table's end is not read.
void CopyRowImageWords(Ptr<u32> to, i32 first) {
  for (i32 m = 0; m < kRowWords && first + m < 200; ++m) {
    to[m] = static_cast<u32>(MenuNumbers3301[first + m]->value.Load());
  }
}

}  // namespace

void InitMenuDataAreas::Body() {
  const i32 row = PlayerData[0]->class_file_row;
  MenuProfileRecord = PlayerProfiles[0];
  SharedScreenRecordPointer = PlayerData[0];
  CurrentClassFileRow = PlayerData[0]->class_file_rows[row];
  for (i32 k = 0; k < kClassRecords; ++k) {
    for (i32 player = 0; player < 2; ++player) {
      PlayerData[player]->class_buffers[k][0] = nullptr;
      PlayerData[player]->class_buffers[k][1] = nullptr;
    }
  }
  for (i32 i = 0; i < 11; ++i) {  // rows 0-6, then the four from 7 on
    for (i32 player = 0; player < 2; ++player) PlayerData[player]->block_rows[i]->buffer = nullptr;
  }
  for (i32 player = 0; player < 2; ++player) {
    const Ptr<PlayerDataRecord> area = PlayerData[player];
    for (i32 k = 0; k < kClassRecords; ++k) {
      area->class_text_pointers[k] = area.As<void>(static_cast<i32>(kClassTextRecords[k]));
    }
  }
  for (i32 player = 0; player < 2; ++player) {
    PlayerData[player]->class11_image_copy = nullptr;
    PlayerData[player]->unkA378 = 0;
  }
}

void ResetClassFileSelections::Body() {
  for (i32 player = 0; player < 2; ++player) {
    const Ptr<PlayerDataRecord> area = PlayerData[player];
    area->class_file_row = 0;
    for (i32 i = 0; i < 3; ++i) area->halfwords[i] = 0;
    for (i32 i = 0x2F; i >= 0; --i) PlayerProfiles[player]->unk010[i] = 0;
    for (i32 block = 0; block < 3; ++block) {
      for (i32 i = 0x2F; i >= 0; --i) area->tails[block][i] = 0;
    }
    StoreDefaultRows(area);
  }
}

void FillRowImageBlocks::Body() {
  const i32 first = FindTable3301Record(0);
  for (i32 row = 0; row < kRows; ++row) {
    for (i32 sub = 0; sub < 4; ++sub) {
      for (i32 player = 0; player < 2; ++player) {
        CopyRowImageWords(PlayerData[player]->row_images[row][sub], first);
      }
    }
  }
}

// Sub-blocks 0-3 and 8-11 of the first player's rows, with the rows themselves reset.
void ResetMenuDataRows::Body() {
  StoreDefaultRows(SharedScreenRecordPointer);
  const i32 first = FindTable3301Record(0);
  const Ptr<SharedScreenRecord> area = SharedScreenRecordPointer;
  for (i32 row = 0; row < kRows; ++row) {
    for (i32 sub = 0; sub < 4; ++sub) {
      CopyRowImageWords(area->row_images[row][sub], first);
      CopyRowImageWords(area->row_images[row][sub + 8], first);
    }
  }
}

namespace {

GLOBAL(0x46833E, Unk46833E, u8);

}  // namespace

void ResetMenuStateFlags::Body() {
  const i32 mode = MenuMode;
  PlayerData[0]->class_file_row = 0;
  PlayerData[1]->class_file_row = 0;
  MenuLinkBattleTime = 2;
  MenuCursorTable[1] = 0;
  MenuCursorTable[0] = 0;
  MenuLinkUnk468639 = 0;
  MenuScreenStates->screen_k_entries = 0;
  Unk46833E = 0;
  MenuLinkUnk468634 = 0;
  for (i32 i = 15; i >= 2; --i) MenuCursorTable[i] = 0;
  MenuModeIsSix = mode == 6 ? 1 : 0;
  MenuModeIsEleven = MenuMode == 11 ? 1 : 0;
  MenuCameraBaseOffset->w = 1.0f;
  MenuCameraBaseOffset->x = 0.0f;
  MenuCameraBaseOffset->y = 0.0f;
  MenuCameraBaseOffset->z = 0.0f;
  ClearSavedMenuPair();
  for (i32 e = 0; e < kItemNoticeHistory; ++e) {
    ItemNoticeHistory[e]->group = -1;
    ItemNoticeHistory[e]->item = -1;
  }
  ClearSideResultTallies();
}

// The three grids of one player's categories: the entries that exist, and a fixed set of marks
// and absent entries.
Ptr<void> InitCategoryGrids::Body(i32 player) {
  const Ptr<PlayerDataRecord> area = PlayerData[0].As<PlayerDataRecord>(
      static_cast<i32>(static_cast<u32>(player) * SizeOf<PlayerDataRecord>()));
  for (i32 i = 0; i < kCategories; ++i) {
    // A count above a row's width would run on into the next row and past the grids.
    const i32 count =
        CategoryEntryCounts[i] < kTableWidth ? CategoryEntryCounts[i].Load() : kTableWidth;
    i32 j = 0;
    for (; j < count; ++j) {
      const bool doubled = (i == kPairedFirst || i == kPairedSecond) && j < kDoubledEntries;
      area->category_states[i][j] = doubled ? 2 : 1;
      area->category_aux[i][j] = 0;
      area->category_marks[i][j] = 0;
    }
    for (; j < kTableWidth; ++j) {
      area->category_marks[i][j] = 0;
      area->category_aux[i][j] = 0;
      area->category_states[i][j] = 0;
    }
  }
  struct Entry {
    i32 row, column;
  };
  constexpr Entry kAbsent[] = {{0, 12}, {0, 13}, {3, 5}, {3, 9}, {3, 13}, {3, 34},
                               {8, 4},  {8, 8},  {8, 9}, {9, 2}, {9, 9}};
  constexpr i32 kAbsentPaired[] = {3, 6, 7, 10, 14, 15, 19, 22, 26, 41};
  for (const Entry& e : kAbsent) area->category_states[e.row][e.column] = 0;
  for (const i32 column : kAbsentPaired) area->category_states[kPairedFirst][column] = 0;
  for (const i32 column : kAbsentPaired) area->category_states[kPairedSecond][column] = 0;
  for (const i32 column : {3, 20, 21}) area->category_states[12][column] = 0;
  area->category_marks[13][0] = 1;
  area->category_states[12][27] = 0;
  area->category_states[13][4] = 0;
  struct Marked {
    i32 row, column;
    u8 state;
  };
  constexpr Marked kMarked[] = {{0, 0, 0},  {1, 1, 0},   {2, 1, 0}, {3, 0, 0},  {4, 0, 0},
                                {5, 0, 0},  {6, 0, 0},   {7, 0, 0}, {10, 0, 1}, {10, 29, 1},
                                {11, 0, 1}, {11, 29, 1}, {12, 0, 0}};
  for (const Marked& m : kMarked) {
    area->category_states[m.row][m.column] = m.state;
    area->category_marks[m.row][m.column] = 1;
  }
  area->category_states[13][0] = 0;
  RunningContext().SetWord(reg::v1, 1);
  return area->class_file_rows;
}

}  // namespace lifted
