// Screen F's entry over a made-up element file, location table and text table: its slot, its
// state, the view on the current location, the progress and its digit texts, the panel's blocks,
// the element presets and the pad's auto-repeat.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lifted/library/strings/routines.h"
#include "lifted/library/support/routines.h"
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/graphics/routines.h"
#include "lifted/menu/image_editor/records.h"
#include "lifted/menu/loading/routines.h"
#include "lifted/menu/map_screen/records.h"
#include "lifted/menu/map_screen/routines.h"
#include "lifted/menu/map_views/routines.h"
#include "lifted/menu/widgets/records.h"
#include "lifted/records/menu.h"
#include "lifted/system/pads/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

// Guest addresses that a test plants in ElementPresetCases, the table that picks an element's
// preset by its type. With kCaseNone the element's preset keeps the values it had.
constexpr u32 kCaseFirst = 0x220B48, kCaseSmall = 0x220BB0, kCaseMedium = 0x220BDC,
              kCaseBright = 0x220C08, kCaseDim = 0x220C34, kCaseValues = 0x220C74,
              kCaseColour = 0x220CB0, kCaseNone = 0x220CE4;

// The entry runs for real over planted memory. The constructor fills SpotTableCopy and
// SpotScreenWorkCopy as if the files had just been loaded, a test then alters the current
// location, the done marks or the elements, and MenuScreenFEntry copies both areas into SpotTable
// and the work record and derives the rest. Locations must therefore be planted through Loaded,
// since whatever is in SpotTable before the call is overwritten.
class ScreenFEntry : public GameTest {
 protected:
  ScreenFEntry() {
    SpotScreenWorkPointer = New<SpotScreenWork>();
    std::string digits;
    // A digit's text is three bytes, such as D, 4 and a zero, so 42 comes out as "D4D2". The D
    // shows that the text was looked up in this table and not formatted directly.
    for (char d = '0'; d <= '9'; ++d) digits += std::string{'D', d, '\0'};
    Plant(&PaddedDigitTexts[0],
          std::span(reinterpret_cast<const u8*>(digits.data()), digits.size()));
    // Entry ids count from 0, so an unused place must hold -1. Left at 0 it would name entry 0,
    // which MarkDone marks first.
    for (i32 r = 0; r < kSpotGroups; ++r) {
      for (i32 c = 0; c < kSpotsPerGroup; ++c) {
        for (i32 j = 0; j < kSpotEntries; ++j) Loaded(r, c)->entries[j]->entry_id = -1;
      }
    }
    // Three distinct positions keep their roles apart in the results: (0, 0) is the origin of the
    // view, (0, 2) the location current on entry, and (1, 4) the one whose entries can be done.
    Loaded(0, 0)->position->Set(1.0f, 2.0f, 3.0f);
    Loaded(0, 2)->position->Set(11.0f, 22.0f, 33.0f);
    Loaded(1, 4)->position->Set(5.0f, 5.0f, 5.0f);
    // The length of 5 takes in the terminating zero.
    Plant(&Loaded(0, 2)->text[0], std::span(reinterpret_cast<const u8*>("ROW0"), 5));
    Loaded(0, 2)->number = 7;
    Loaded(1, 4)->number = 42;
    // Location (1, 4) lists entries 3, 50 and 60, of which 3 and 50 are unlocked and 3 is done.
    Loaded(1, 4)->entries[0]->entry_id = 3;
    Loaded(1, 4)->entries[1]->entry_id = 50;
    Loaded(1, 4)->entries[2]->entry_id = 60;
    // No test that looks at this location's counts marks 61, so entry 60 stays locked there.
    Loaded(1, 4)->entries[2]->prerequisite_id = 61;
    // A limit of -1 sets no condition, so entries 3 and 50, with -1 in all three fields, are
    // available from the start.
    for (i32 j = 0; j < 3; ++j) {
      Loaded(1, 4)->entries[j]->min_percent = -1;
      Loaded(1, 4)->entries[j]->min_marked_rows = -1;
      if (j < 2) Loaded(1, 4)->entries[j]->prerequisite_id = -1;
    }
    file->view_vector->Set(100.0f, 200.0f, 300.0f);
    file->view_angles->Set(0.5f, 0.25f, 0.125f, 1.0f);
    // The key 10 is at index 30, so a lookup that mistook the key for an index would find the
    // wrong text.
    MenuTexts3302[30]->record = 10;
    ScreenFUnlockedCountX = 432.0f;
    for (i32 k = 0; k < kElementTypes; ++k) ElementPresetCases[k] = kCaseNone;
    SpotNav->group = 0;
    SpotNav->spot = 2;
    SpotNav->destination_key = 9;
    // Loads nothing: it only notes the two addresses and reports 0, which leaves the planted
    // copies as the loaded data.
    Stub(LoadSpotScreenFiles,
         [this](Ptr<SpotGroup> table, Ptr<u8> header, Ptr<u8>, Ptr<SpotScreenObject>) {
           loads.push_back({table.address, header.address});
           return 0;
         });
    // The named routines run for real because the expected texts and counts come from them. The
    // others become stubs, and only stubbed calls appear in StubCallNames.
    StubAllBut(MenuScreenFEntry, FindFreeMenuSlot, FindTable3302Record, WritePaddedNumberText,
               CountAvailableEntries, CountDoneLocationEntries, StringAppend, MemoryCopy);
  }
  static Ptr<Spot> Loaded(i32 r, i32 c) { return &SpotTableCopy[r]->spots[c]; }
  static Ptr<Spot> Current(i32 r, i32 c) { return &SpotTable[r]->spots[c]; }
  // Marks ids 0 to count - 1, so count is also the expected total. Entry 3 is done only from a
  // count of 4 upwards.
  static void MarkDone(i32 count) {
    for (i32 id = 0; id < count; ++id) PlayerProfiles[0]->mission_marks[id] = 0x02;
  }
  static std::string Text(Ptr<char> text) { return HostString(text); }
  // The preset is the vector at 0xC0 in the widget record with the same index as the element.
  static Ptr<Vec4> Preset(i32 i) { return MenuModelWidgetsB[i].As<Vec4>(0xC0); }
  static std::vector<float> Floats(Ptr<Vec4> v) { return HostFloats(v); }

  Ptr<SpotScreenWork> file = Ptr<u8>(SpotScreenWorkCopy).As<SpotScreenWork>();
  std::vector<std::pair<u32, u32>> loads;
};

TEST_F(ScreenFEntry, TheScreenTakesSlotFiveAndStartsItsLoadSequence) {
  const auto& repeats = Stub(PadSetRepeat);
  const Ptr<ScreenFState> s = CurrentScreenF();
  // Stale values go in first, so that fields the entry clears can be told from those it must leave
  // alone.
  s->frames = 77;
  s->frames_goal = 78;
  s->notice_index = 3;
  s->unk1404 = 1;
  s->notice_read_index = 5;
  s->unk13C4 = 9;
  s->leaving = 1;
  EXPECT_EQ(MenuScreenFEntry(), 1);

  EXPECT_EQ(MenuSlotTables->updates[5].Load().pc, 0x220DB8u);
  EXPECT_EQ(MenuSlotTables->finals[5].Load().pc, 0x222888u);
  EXPECT_FALSE(MenuSlotTables->draws[5].Load());
  EXPECT_EQ(s->main_slot, 5);
  EXPECT_EQ(s->load_phase, 1);
  EXPECT_EQ(s->load_step, 0);
  EXPECT_EQ(s->notice_step, 0);
  EXPECT_EQ(s->unk13C4, 0);
  EXPECT_EQ(s->notice_read_index, 0);
  EXPECT_EQ(s->leaving, 0);
  EXPECT_EQ(s->counting, 0);
  EXPECT_EQ(s->unk1405, 0xFF);
  EXPECT_EQ(s->unk1420, 1);
  EXPECT_EQ(s->frames, 77);  // what only the resume sets is left
  EXPECT_EQ(s->frames_goal, 78);
  EXPECT_EQ(s->notice_index, 3);
  EXPECT_EQ(s->unk1404, 1);

  EXPECT_THAT(loads, ElementsAre(FieldsAre(0x1CEE290u, 0x1CED5E0u)));
  // Only the part that comes from the file is compared; the entry fills in other fields of the
  // work record itself.
  EXPECT_EQ(HostBytes(s, kSpotScreenFileBytes), HostBytes(file, kSpotScreenFileBytes));
  EXPECT_EQ(HostBytes(&SpotTable[0], kSpotTableBytes),
            HostBytes(&SpotTableCopy[0], kSpotTableBytes));
  EXPECT_THAT(repeats,
              ElementsAre(FieldsAre(0, 0, 0x10u, 20u, 10u), FieldsAre(0, 0, 0x40u, 20u, 10u)));
  EXPECT_EQ(StubCallNames(), (std::vector<std::string>{"LoadSpotScreenFiles", "PadSetRepeat",
                                                       "PadSetRepeat", "CreateBackdropVignette"}));
  EXPECT_EQ(MenuScreenStates->unk00, 1);
}

TEST_F(ScreenFEntry, TheViewLooksAtTheLocationAsFoundWhileTheTextsFollowTheStartLocation) {
  // Ids 0 to 3 are done, among them entry 3 of location (1, 4), and that makes (1, 4) the start
  // location.
  MarkDone(4);
  MenuScreenFEntry();
  // A = (100, 200, 300), O = (1, 2, 3), P = (11, 22, 33).
  EXPECT_EQ(Floats(MenuCameraAngles), (std::vector<float>{0.5f, 0.25f, 0.125f, 1.0f}));
  // The offset is A - (P - O), so x is 100 - (11 - 1) = 90. Had the view been taken after the move
  // to (1, 4), x would be 100 - (5 - 1) = 96.
  EXPECT_EQ(HostFloat(MenuCameraOffset->x), 90.0f);
  EXPECT_EQ(HostFloat(MenuCameraOffset->y), 180.0f);
  EXPECT_EQ(HostFloat(MenuCameraOffset->z), 270.0f);
  EXPECT_EQ(HostFloat(SpotNav->scene_offset->z), 270.0f);
  EXPECT_EQ(HostFloat(MenuCameraVector->y), 200.0f);
  EXPECT_EQ(HostFloat(SpotNav->reference_vector->x), 1.0f);
  EXPECT_EQ(Floats(CurrentScreenF()->location_offset)[0], 10.0f);
  EXPECT_EQ(Floats(CurrentScreenF()->location_offset)[2], 30.0f);
  EXPECT_EQ(SpotNav->move_kind, 0);
  EXPECT_EQ(SpotNav->destination_key, 9);

  // The location changes only after the view is worked out. The number 42 below is that of (1, 4),
  // while label 0 still has the text planted at (0, 2).
  EXPECT_EQ(SpotNav->group, 1);
  EXPECT_EQ(SpotNav->spot, 4);
  const Ptr<SpotScreenWork> s = SpotScreenWorkPointer;
  EXPECT_EQ(Text(s->labels[0]->text), "ROW0");
  EXPECT_EQ(s->labels[0]->style, 24);
  EXPECT_EQ(Text(s->number_text), std::string("D4D2"));
  // Entries 3 and 50 are available and only 3 is done, hence 2 and 1.
  EXPECT_EQ(s->available_entries, 2);
  EXPECT_EQ(s->marked_rows, 1);
  EXPECT_EQ(Text(s->marked_text), std::string("D0D1"));
  // The label points at the work record's own buffer, so a later change of the number text shows
  // without setting the label again.
  EXPECT_EQ(s->labels[9]->text.Load(), s->number_text);
  EXPECT_EQ(HostFloat(s->labels[10]->x), 432.0f);
  EXPECT_EQ(s->labels[12]->text.Load(), s->percent_text);
}

TEST_F(ScreenFEntry, WithNothingDoneTheFirstRowStaysCurrent) {
  MenuScreenFEntry();
  EXPECT_EQ(SpotNav->group, 0);
  EXPECT_EQ(SpotNav->spot, 2);
  EXPECT_EQ(Text(SpotScreenWorkPointer->number_text), std::string("D0D7"));
}

TEST_F(ScreenFEntry, TheCompletionPercentageAndTheProgressFlagFollowTheDoneCount) {
  struct Case {
    i32 done, percent;
    i8 flag;
    const char* text;
  };
  // The percentage is done * 100 / 89, rounded down and not capped: 44 gives 4400 / 89 = 49 and
  // 100 gives 112. The flag is still 0 at 91 done and is 1 at 92.
  for (const Case& c :
       {Case{0, 0, 0, "D0D0D0"}, Case{44, 49, 0, "D0D4D9"}, Case{89, 100, 0, "D1D0D0"},
        Case{91, 102, 0, "D1D0D2"}, Case{92, 103, 1, "D1D0D3"}, Case{100, 112, 1, "D1D1D2"}}) {
    // The cases share one profile, so the marks of the case before must go first.
    for (i32 id = 0; id < kEntryIds; ++id) PlayerProfiles[0]->mission_marks[id] = 0;
    MarkDone(c.done);
    SpotNav->group = 2;  // not the first row: the location stays
    MenuScreenFEntry();
    const Ptr<SpotScreenWork> s = SpotScreenWorkPointer;
    EXPECT_EQ(s->marked_total, c.done);
    EXPECT_EQ(s->completion_percent, c.percent) << c.done;
    EXPECT_EQ(Menu2DGalleryExtraImage, c.flag) << c.done;
    EXPECT_EQ(Text(s->percent_text), std::string(c.text)) << c.done;
    EXPECT_EQ(SpotNav->group, 2);
  }
}

TEST_F(ScreenFEntry, ThePanelBlocksTakeTheirSlotsPlacesAndTexts) {
  MenuScreenFEntry();
  const Ptr<SpotScreenWork> s = SpotScreenWorkPointer;
  struct Bar {
    i32 slot;
    float x0, y0, y1, red;
    u8 kind;
  };
  // The bars form pairs of a kind 1 and a kind 2 bar, the second 4 units further right and down:
  // 268, 280 to 312 against 272, 284 to 316. The slots don't follow the array order, as 103 comes
  // before 102.
  const Bar bars[8] = {{103, 268, 280, 312, 16, 1}, {102, 272, 284, 316, 64, 2},
                       {104, 280, 336, 364, 64, 2}, {105, 276, 332, 360, 16, 1},
                       {106, 280, 368, 396, 64, 2}, {107, 276, 364, 392, 16, 1},
                       {108, 280, 400, 428, 64, 2}, {109, 276, 396, 424, 16, 1}};
  for (i32 k = 0; k < 8; ++k) {
    const Ptr<SpotScreenBar> b = &s->bars[k];
    EXPECT_EQ(b->id, bars[k].slot) << k;
    EXPECT_EQ(HostFloat(b->x0), bars[k].x0) << k;
    EXPECT_EQ(HostFloat(b->y0), bars[k].y0) << k;
    EXPECT_EQ(HostFloat(b->x1), 640.0f) << k;
    EXPECT_EQ(HostFloat(b->y1), bars[k].y1) << k;
    EXPECT_EQ(HostFloat(b->colour->x), bars[k].red) << k;
    EXPECT_EQ(HostFloat(b->colour->w), 128.0f) << k;
    EXPECT_EQ(HostFloat(b->second_colour->w), 0.0f) << k;
    EXPECT_EQ(b->kind, bars[k].kind) << k;
    EXPECT_EQ(b->unk5E, 0xFF) << k;
  }
  // Key 10 is record 30: boxes 1 to 8 take records 30, 31, 32, 33, 33, 33, 34, 35.
  const i32 records[8] = {30, 31, 32, 33, 33, 33, 34, 35};
  const float xs[8] = {288, 288, 288, 408, 408, 408, 458, 468};
  const float ys[8] = {338, 370, 402, 338, 370, 402, 370, 402};
  // Label 0 is left out because its text comes from the location and its style is 24.
  for (i32 k = 1; k <= 8; ++k) {
    const Ptr<SpotScreenLabel> l = &s->labels[k];
    EXPECT_EQ(l->text.Load(), MenuTexts3302[records[k - 1]]->text) << k;
    EXPECT_EQ(l->id, 115 + k) << k;
    EXPECT_EQ(HostFloat(l->x), xs[k - 1]) << k;
    EXPECT_EQ(HostFloat(l->y), ys[k - 1]) << k;
    EXPECT_EQ(l->style, 20) << k;
    EXPECT_EQ(l->unk1C, 10) << k;
  }
}

TEST_F(ScreenFEntry, AKeyNearTheTablesEndTakesNoTextPastIt) {
  // Record 30 must lose the key, or the lookup could stop there and not reach 157.
  MenuTexts3302[30]->record = 0;
  MenuTexts3302[157]->record = 10;
  MenuScreenFEntry();
  const Ptr<SpotScreenWork> s = SpotScreenWorkPointer;
  // Label 3 wants 157 + 2 = 159, the last text used. Labels 7 and 8 would want 161 and 162 and are
  // held at 159.
  EXPECT_EQ(s->labels[3]->text.Load(), MenuTexts3302[159]->text);
  EXPECT_EQ(s->labels[7]->text.Load(), MenuTexts3302[159]->text);
  EXPECT_EQ(s->labels[8]->text.Load(), MenuTexts3302[159]->text);
}

TEST_F(ScreenFEntry, EachElementTypeLeadsToItsPreset) {
  const u32 cases[] = {kCaseFirst, kCaseFirst,  kCaseSmall,  kCaseMedium, kCaseBright,
                       kCaseDim,   kCaseValues, kCaseColour, kCaseNone};
  file->object_count = 11;
  for (i32 k = 0; k < 9; ++k) {
    // The table is indexed by the type itself, which starts at 1 here, while the preset goes by
    // the element's place k.
    ElementPresetCases[k + 1] = cases[k];
    file->objects[k]->kind = static_cast<i8>(k + 1);
    file->objects[k]->colour->Set(1.5f, 2.5f, 3.5f, 4.5f);
    Preset(k)->Set(-1.0f, -1.0f, -1.0f, -1.0f);
  }
  // Types 30 and -1 have no preset, so the marker values planted below must survive.
  file->objects[9]->kind = 30;
  file->objects[10]->kind = -1;
  Preset(9)->Set(-2.0f, -2.0f, -2.0f, -2.0f);
  Preset(10)->Set(-3.0f, -3.0f, -3.0f, -3.0f);
  MenuScreenFEntry();
  using V = std::vector<float>;
  EXPECT_EQ(Floats(Preset(0)), (V{128, 128, 128, 24}));
  // Elements 0 and 1 share one case word yet get different colours, so that word alone does not
  // settle the values.
  EXPECT_EQ(Floats(Preset(1)), (V{32, 96, 96, 24}));
  EXPECT_EQ(Floats(Preset(2)), (V{18, 48, 48, 100}));
  EXPECT_EQ(Floats(Preset(3)), (V{24, 64, 64, 128}));
  EXPECT_EQ(Floats(Preset(4)), (V{40, 95, 95, 80}));
  EXPECT_EQ(Floats(Preset(5)), (V{32, 95, 95, 96}));
  EXPECT_EQ(Floats(Preset(6)), (V{1.5f, 2.5f, 3.5f, 4.5f}));
  // This case takes the element's first three components but sets the fourth to 0, unlike the one
  // before, which copies all four.
  EXPECT_EQ(Floats(Preset(7)), (V{1.5f, 2.5f, 3.5f, 0.0f}));
  EXPECT_EQ(Floats(Preset(8)), (V{-1, -1, -1, -1}));
  EXPECT_EQ(Floats(Preset(9)), (V{-2, -2, -2, -2}));
  EXPECT_EQ(Floats(Preset(10)), (V{-3, -3, -3, -3}));
}

TEST_F(ScreenFEntry, NoPresetReachesPastTheFiftyWidgetRecords) {
  ElementPresetCases[2] = kCaseSmall;
  file->object_count = 60;
  for (i32 k = 0; k < kSpotScreenObjects; ++k) file->objects[k]->kind = 2;
  // What lies after the element area (the first window block) has type 2 at its first byte too.
  file.As<u8>(0x30 + 64 * 50)[0] = 2;
  // Where a 51st widget record would have its preset, at 0x120 bytes a record. Element 49 must
  // still be written and this must stay 0.
  const Ptr<Vec4> past = MenuModelWidgetsB[0].As<Vec4>(0xC0 + 0x120 * 50);
  MenuScreenFEntry();
  EXPECT_EQ(Floats(Preset(49)), (std::vector<float>{18, 48, 48, 100}));
  EXPECT_EQ(HostFloat(past->x), 0.0f);
}

TEST_F(ScreenFEntry, ATableWordOutsideTheEntryContinuesThereAndEndsTheSetUp) {
  const auto& elsewhere = Stub(QuitMenuScreenF);
  // The word is the start of another routine, so control passes there and doesn't return to the
  // set-up: no pad repeat is set and unk1420 stays 0.
  ElementPresetCases[3] = QuitMenuScreenF.pc;
  file->object_count = 1;
  file->objects[0]->kind = 3;
  MenuScreenFEntry();
  EXPECT_EQ(elsewhere.size(), 1u);
  EXPECT_EQ(StubCallNames(), (std::vector<std::string>{"LoadSpotScreenFiles", "QuitMenuScreenF"}));
  EXPECT_EQ(CurrentScreenF()->unk1420, 0);
}

TEST_F(ScreenFEntry, ATableWordInsideTheEntryThatIsNoCaseStopsTheRun) {
  // An address that is neither one of the cases nor a routine to continue in must stop with a
  // message, not be skipped silently.
  ElementPresetCases[3] = 0x220000;
  file->object_count = 1;
  file->objects[0]->kind = 3;
  EXPECT_THAT(StopTextOf([] { MenuScreenFEntry(); }), testing::HasSubstr("no known case"));
}

TEST_F(ScreenFEntry, ALaterSetUpRemovesTheVignetteAndTheCountStopsAtTwo) {
  MenuScreenStates->unk00 = 1;
  MenuScreenFEntry();
  EXPECT_EQ(MenuScreenStates->unk00, 2);
  MenuScreenFEntry();
  EXPECT_EQ(MenuScreenStates->unk00, 2);
  const std::vector<std::string> names = StubCallNames();
  EXPECT_EQ(std::count(names.begin(), names.end(), "RemoveBackdropVignette"), 2);
}

TEST_F(ScreenFEntry, WithSlotFiveTakenNothingIsWrittenInFrontOfTheTables) {
  // A draw routine alone makes the slot count as taken, though its update word is empty.
  MenuSlotTables->draws[5] = MenuSlotRoutine(0x123450);
  MenuScreenFEntry();
  // The slot is then -1, and used as an index it would reach the word just before each of these
  // tables.
  EXPECT_FALSE(Ptr<u32>(0x493EA0 - 4)[0]);
  EXPECT_FALSE(Ptr<u32>(0x494EA0 - 4)[0]);
  EXPECT_FALSE(MenuSlotTables->updates[5].Load());
  EXPECT_EQ(SpotScreenWorkPointer->main_slot, -1);
}

TEST_F(ScreenFEntry, ALocationOutsideTheTableStartsTheScreenAtTheOrigin) {
  // Both indices are out of range, so the location becomes (0, 0). P equals O there, and the
  // camera offset is the plain view vector, 100 in x.
  SpotNav->group = 40;
  SpotNav->spot = -3;
  MenuScreenFEntry();
  EXPECT_EQ(SpotNav->group, 0);
  EXPECT_EQ(SpotNav->spot, 0);
  EXPECT_EQ(HostFloat(MenuCameraOffset->x), 100.0f);
}

}  // namespace
}  // namespace lifted
