// The stat sheet's opening: its registration, the blocks of its boxes and texts, and the values
// and class it shows for a made-up machine.
#include <string>
#include <utility>
#include <vector>

#include "lifted/library/format/routines.h"
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/garage/records.h"
#include "lifted/menu/loading/routines.h"
#include "lifted/menu/part_rules/routines.h"
#include "lifted/menu/stat_sheet/records.h"
#include "lifted/menu/stat_sheet/routines.h"
#include "lifted/menu/text/part_records.h"
#include "lifted/menu/text/routines.h"
#include "lifted/records/menu.h"
#include "lifted/records/profile.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

// Plants what the opening reads, so that each expected string or position leads back to one
// source: the edges, the caption texts, the four items of the first player, and a stub with its
// own number for each value routine.
class OpenSheet : public GameTest {
 public:
  OpenSheet() {
    StatSheetWorkPointer = New<StatSheetWork>();
    SharedScreenRecordPointer = PlayerData[0];
    CurrentClassFileRow = PlayerData[0]->class_file_rows[0];
    // The second argument of OpenStatSheet picks the entry, 120 for 0 and 60 for 1. The title box
    // ends 396 further right, at 516 or 456.
    PlantFloats(&GarageTopWindowLeft, {120.0, 60.0});
    PlantFloats(Ptr<F32>(0x4D8DDC), {600.0, 500.0});  // the value and class edges
    PlantString(Ptr<char>(0x4D9A58), "%d");
    // The captions start at the record keyed 21, here entry 5, and run on from it: T0 is the
    // title, T1 to T18 the captions, and the classes begin at T19.
    MenuTexts3300[5]->record = 21;
    for (i32 r = 0; r < 30; ++r) PlantString(MenuTexts3300[5 + r]->text, "T" + std::to_string(r));
    for (i32 s = 0; s < 4; ++s) PlayerData[0]->class_text_pointers[s] = Item(s);
    // Both numbers reach the sheet times ten, as 655350 and 30. A sign-extending read of the
    // sixteen bits of 65535 would give -10 instead.
    Item(3)->stat140 = 65535;
    Item(3)->stat158 = 3;
    // Each value routine answers its own number.
    Stub(SumPartStat128, [this](PartChoices, PartRecords) { return first; });
    // Block 20 shows 200 only if the last argument is 1; otherwise it would show -1.
    Stub(SumPartStat114B, [](PartChoices, PartRecords, i64 with) { return with == 1 ? 200 : -1; });
    Stub(SumPartStat36, [](PartChoices, PartRecords) { return 300; });
    Stub(SumItemStat26, [](PartChoices, PartRecords) { return 4; });
    Stub(SumPartStat130, [](PartChoices, PartRecords) { return 5; });
    Stub(SumKind3Stat142, [](PartRecords) { return 6; });
    // Adding one shows what was handed in: the 201 expected in block 28 means that the 200 of the
    // second value was passed.
    Stub(ScalePartStat128, [](i64 d, PartRecords) { return static_cast<i32>(d) + 1; });
    Stub(AveragePartStat128, [](Ptr<PartRecord> r) {
      EXPECT_EQ(r.address, Ptr<PlayerDataRecord>(PlayerData[0]).address + 0x8920);
      return 7;
    });
    Stub(MaxPartStat144, [](PartChoices, PartRecords) { return 8; });
    Stub(PartFlagPercent, [](PartChoices, PartRecords) { return 150; });
    Stub(CombinePartStatBlocks, [](Ptr<PartRecord> r) {
      EXPECT_EQ(r.address, Ptr<PlayerDataRecord>(PlayerData[0]).address + 0x87C0);
      return 9;
    });
    // Writing the low byte is enough for a little-endian halfword while the byte after it is zero.
    PlayerData[0]->fitted_part_records[0x857E - 0x8450] = 11;  // a halfword of 11
  }

  Ptr<PartRecord> Item(i32 s) { return (items + 0x100 * s).As<PartRecord>(); }
  Ptr<StatSheetWork> Sheet() { return StatSheetWorkPointer; }
  std::vector<float> Edges(i32 j) { return HostFloats(Sheet()->windows + j, 4); }
  std::string LabelText(i32 k) { return HostString((Sheet()->labels + k)->text.Load().As<char>()); }

  // Member initialisers run before the constructor body, so the items exist when the body calls
  // Item.
  Ptr<u8> items = NewBytes(4 * 0x100).As<u8>();
  // The stub reads this at the time of the call, so a test can change the first value before each
  // opening.
  i32 first = 1000;
};

TEST_F(OpenSheet, ItRegistersAtTheFirstFreeTaskAndKeepsItsArguments) {
  MenuSlotTables->screen_tasks[0] = MenuSlotRoutine(0x100000);
  MenuSlotTables->screen_tasks[1] = MenuSlotRoutine(0x100000);
  // This flag and done start at 1 so that their clearing can be seen.
  MenuFadeAllLists = 1;
  Sheet()->done = 1;
  OpenStatSheet(4, 1);
  EXPECT_EQ(MenuSlotTables->screen_tasks[2].Load().pc, StatSheetTask.pc);
  EXPECT_EQ(MenuSlotTables->screen_post_tasks[2].Load().pc, StatSheetPostTask.pc);
  EXPECT_EQ(Sheet()->task_index, 2);
  EXPECT_EQ(Sheet()->way_back, 1);
  EXPECT_EQ(Sheet()->way_back_argument, 4);
  EXPECT_EQ(Sheet()->done, 0);
  EXPECT_EQ(MenuFadeAllLists, 0);
  EXPECT_EQ(Edges(0), (std::vector<float>{60, 24, 456, 40}));  // the second title edge
}

TEST_F(OpenSheet, WithEveryScreenTaskTakenTheSheetDoesNotOpen) {
  for (i32 t = 0; t < kScreenTasks; ++t)
    MenuSlotTables->screen_tasks[t] = MenuSlotRoutine(0x100000);
  // The snapshot starts 0x100 bytes before 0x493EA0, so a stray write just ahead of the area is
  // caught too.
  const std::vector<u8> before = HostBytes(Ptr<void>(0x493EA0 - 0x100), 0x1AF4 + 0x100);
  Sheet()->done = 1;
  OpenStatSheet(4, 0);
  EXPECT_EQ(HostBytes(Ptr<void>(0x493EA0 - 0x100), 0x1AF4 + 0x100), before);
  EXPECT_EQ(Sheet()->done, 1);
}

TEST_F(OpenSheet, TheBoxesStandInTheirColumnsAndTheListRowsAreShadedByTurns) {
  OpenStatSheet(4, 0);
  EXPECT_EQ(Edges(0), (std::vector<float>{120, 24, 516, 40}));
  EXPECT_EQ(Edges(2), (std::vector<float>{304, 68, 624, 104}));
  EXPECT_EQ(Edges(6), (std::vector<float>{304, 160, 624, 176}));
  // Rows are 16 high, so block 20, fourteen rows below block 6, starts at 160 + 14 * 16 = 384.
  EXPECT_EQ(Edges(20), (std::vector<float>{304, 384, 624, 400}));
  EXPECT_EQ(Edges(21), (std::vector<float>{16, 408, 624, 424}));
  struct Row {
    i32 j;
    std::vector<float> colour_and_bands;  // +32 to +52
    i32 id;
    i8 style;
  };
  // Each id is the block number plus 15. Blocks 6 and 20 share one shade and block 7 has the
  // other; block 4, though even, has the shade of 7, so the turns are those of the list alone.
  const Row rows[] = {{6, {2, 99, 119, 128, 0, -1}, 21, 2},
                      {7, {2, 77, 99, 128, 1, -1}, 22, 2},
                      {20, {2, 99, 119, 128, 1, -1}, 35, 2},
                      {4, {2, 77, 99, 128, 1, -1}, 19, 2},
                      {21, {5, 125, 150, 128, 0, 0}, 36, 0}};
  for (const Row& r : rows) {
    const Ptr<MenuWindowParams> block = Sheet()->windows + r.j;
    EXPECT_EQ(HostFloats(block->colour, 6), r.colour_and_bands) << r.j;
    EXPECT_EQ(block->slot_request, r.id) << r.j;
    EXPECT_EQ(block->style, r.style) << r.j;
    EXPECT_EQ(block->item_word, -1);
    EXPECT_EQ(block->extra, 0xFF);
  }
}

TEST_F(OpenSheet, TheTitleCaptionsAndTextPanelComeFromTheTablesAndTheCurrentRow) {
  PlayerData[0]->class_file_row = 2;
  OpenStatSheet(4, 0);
  EXPECT_EQ(LabelText(0), "T0");  // the record keyed 21
  EXPECT_EQ(LabelText(1), "T1");
  EXPECT_EQ(LabelText(18), "T18");
  std::vector<float> ys;
  for (i32 k = 1; k <= 18; ++k) ys.push_back(HostFloat((Sheet()->labels + k)->y));
  // The captions step by 16, but by 20 from the third to the fourth, which sets the first three
  // apart.
  EXPECT_EQ(ys, (std::vector<float>{112, 128, 144, 164, 180, 196, 212, 228, 244, 260, 276, 292, 308,
                                    324, 340, 356, 372, 388}));
  EXPECT_EQ((Sheet()->labels + 18)->slot_request, 68);
  const Ptr<MenuTextBoxParams> panel = Sheet()->text_box;
  EXPECT_EQ(panel->text.Load().address, Ptr<PlayerDataRecord>(PlayerData[0]).address + 0xA43A);
  EXPECT_EQ(panel->slot_request, 90);
  EXPECT_EQ(panel->glyph_size, 24);
}

// A value's block is its caption's number plus 18, at the same height. Its x is the edge less 12
// for each character, so "656781" starts at 600 - 72 = 528.
TEST_F(OpenSheet, EachValueEndsOnTheEdgeBesideItsCaptionAndTheTotalSkipsTheSecondAndThird) {
  OpenStatSheet(4, 0);
  struct Value {
    i32 block;
    std::string text;
    float y;
  };
  // 1000 + 4 + 5 + 6 + 655350 + 30 + 201 + 11 + 7 + 8 + 150 + 9
  const Value values[] = {{19, "1000", 112}, {20, "200", 128},    {21, "300", 144},
                          {22, "4", 164},    {26, "655350", 228}, {27, "30", 244},
                          {28, "201", 260},  {29, "11", 276},     {30, "7", 292},
                          {32, "8", 324},    {34, "9", 356},      {35, "656781", 372}};
  for (const Value& v : values) {
    const Ptr<MenuLabelParams> label = Sheet()->labels + v.block;
    EXPECT_EQ(LabelText(v.block), v.text) << v.block;
    EXPECT_EQ(HostFloat(label->x), 600.0f - 12.0f * static_cast<float>(v.text.size())) << v.block;
    EXPECT_EQ(HostFloat(label->y), v.y) << v.block;
    EXPECT_EQ(label->slot_request, 50 + v.block) << v.block;
  }
  EXPECT_EQ((Sheet()->labels + 25)->slot_request, 0);  // beside the seventh caption: nothing
  EXPECT_EQ((Sheet()->labels + 31)->slot_request, 0);
  EXPECT_EQ(LabelText(36), "T19");  // the best class
  EXPECT_EQ(HostFloat((Sheet()->labels + 36)->x), 500.0f - 36.0f);
}

TEST_F(OpenSheet, TheClassFollowsTheBandsOfTheTotal) {
  // The other values add 1000 - 10 ... so the first value sets the total.
  const i32 others = 4 + 5 + 6 + 655350 + 30 + 201 + 11 + 7 + 8 + 150 + 9;
  // Each threshold is paired with the number just below it, since 37000, 34000, 31500 and 29500
  // themselves belong to the better class. The lowest class also takes zero and negative totals.
  const std::pair<i32, std::string> bands[] = {
      {37000, "T19"}, {36999, "T20"}, {34000, "T20"}, {33999, "T21"}, {31500, "T21"},
      {31499, "T22"}, {29500, "T22"}, {29499, "T23"}, {0, "T23"},     {-5, "T23"}};
  for (const auto& [total, text] : bands) {
    first = total - others;
    OpenStatSheet(4, 0);
    EXPECT_EQ(LabelText(36), text) << total;
    // Without this each opening would take the next entry until none was left; the sheet would
    // then not open and the old class text would stay.
    MenuSlotTables->screen_tasks[0] = nullptr;
  }
}

}  // namespace
}  // namespace lifted
