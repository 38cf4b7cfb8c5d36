// Screen F's panel over a made-up location table: which rows are shown, the marks of complete
// locations, the numbering of the models across rows, the announcements and visit counts, the
// bars and text boxes, and the information widget of the saved location.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lifted/menu/map_screen/records.h"
#include "lifted/menu/map_screen/routines.h"
#include "lifted/menu/map_views/routines.h"
#include "lifted/menu/text/routines.h"
#include "lifted/menu/widgets/records.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"
#include "lifted/records/profile.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

// Plants a table of rows and locations and checks which widget creators the panel calls, and with
// what. A row is open or hidden by its threshold against the number of things done; from the open
// rows come the models, the completion marks, the announcements and the visit counts.
// EntryIdsAllFlagged decides for one location whether it is complete. CreateScreenFContent is the
// first build and counts visits; BuildScreenFPanel makes the same location models again, adds
// those of the elements and the markers, and counts none.
class MapScreenPanel : public GameTest {
 protected:
  MapScreenPanel() {
    SpotScreenWorkPointer = New<SpotScreenWork>();
    for (i32 r = 0; r < kSpotGroups; ++r) {
      LocationRowAt(r)->threshold = 100;  // hidden unless a test opens it
      for (i32 c = 0; c < kSpotsPerGroup; ++c) {
        // An id of -1 lists nothing, so a location counts as complete until a test gives it an
        // entry. A zero would be read as entry 0.
        for (i32 k = 0; k < kSpotEntries; ++k) LocationAt(r, c)->entries[k]->entry_id = -1;
      }
    }
    LocationModelValue = 0.5f;
    StubAllBut(CreateScreenFContent, BuildScreenFPanel, EntryIdsAllFlagged);
  }
  // A location is shown when its text is not empty, so one character is enough.
  static void Show(i32 r, i32 c) { LocationAt(r, c)->text[0] = 'A'; }
  static void ShowItem(i32 r, i32 k) { LocationRowAt(r)->items[k]->shown = 1; }
};

TEST_F(MapScreenPanel, ALocationIsCompleteWhenEveryListedEntryIsDone) {
  EXPECT_EQ(EntryIdsAllFlagged(2, 5), 1);  // nothing listed
  LocationAt(2, 5)->entries[3]->entry_id = 5;
  // Entries 3 and 9 have unused ones between them, so the check has to go through the whole list
  // and not stop at the first -1.
  LocationAt(2, 5)->entries[9]->entry_id = 9;
  PlayerProfiles[0]->mission_marks[5] = 0x02;
  EXPECT_EQ(EntryIdsAllFlagged(2, 5), 0);
  // Bit 0x02 is the one that counts: 0x06 passes with another bit set, while 0x04 alone does not.
  PlayerProfiles[0]->mission_marks[9] = 0x06;
  EXPECT_EQ(EntryIdsAllFlagged(2, 5), 1);
  PlayerProfiles[0]->mission_marks[9] = 0x04;
  EXPECT_EQ(EntryIdsAllFlagged(2, 5), 0);
}

TEST_F(MapScreenPanel, TheContentShowsTheOpenRowsAndNumbersTheirModelsAcrossRows) {
  const auto& locations = Stub(CreateModelViewC);
  const auto& items = Stub(CreateMenuModelWidgetA);
  // With 3 done, row 1 (threshold 3) and row 2 (threshold 2) are open and row 3 (threshold 4) is
  // not. A negative threshold works the other way round, which hides row 0.
  SpotScreenWorkPointer->marked_total = 3;
  LocationRowAt(0)->threshold = -5;  // row 0 hides once anything is done
  Show(0, 0);
  LocationRowAt(1)->threshold = 3;
  Show(1, 0), Show(1, 2), Show(1, 7);
  ShowItem(1, 4);
  LocationRowAt(2)->threshold = 2;
  Show(2, 1), Show(2, 3);
  ShowItem(2, 0);
  LocationAt(2, 3)->entries[0]->entry_id = 1;  // not done: no mark
  LocationRowAt(3)->threshold = 4;
  Show(3, 0);
  CreateScreenFContent();
  ASSERT_EQ(locations.size(), 5u);
  // Row 1 used the numbers 0 to 2 for its three locations, so row 2 goes on with 3 and 4. The
  // items have a count of their own, starting at 0.
  EXPECT_THAT(locations[3], FieldsAre(3, &SpotTable[2]->spots[1], 1u, GuestFloat(0.5)));
  EXPECT_THAT(locations[4], FieldsAre(4, &SpotTable[2]->spots[3], 0u, GuestFloat(0.5)));
  EXPECT_THAT(items,
              ElementsAre(FieldsAre(0, (&LocationRowAt(1)->items[4]).As<MenuModelEntryA>()),
                          FieldsAre(1, (&LocationRowAt(2)->items[0]).As<MenuModelEntryA>())));
  const std::vector<std::string> names = StubCallNames();
  EXPECT_EQ(std::count(names.begin(), names.end(), "CreateMenuGradientBar"), 8);
  EXPECT_EQ(std::count(names.begin(), names.end(), "CreateMenuTextBox"), 9);
  EXPECT_EQ(std::count(names.begin(), names.end(), "CreateMenuTextBoxUntilNul"), 4);
  EXPECT_EQ(names.back(), "CreateMenuTextBoxUntilNul");
}

TEST_F(MapScreenPanel, TheTextBoxesTakeTheirBlocksInOrder) {
  std::vector<u32> plain, counted;
  Stub(CreateMenuTextBox, [&plain](Ptr<MenuTextBoxParams> b) { plain.push_back(b.address); });
  Stub(CreateMenuTextBoxUntilNul,
       [&counted](Ptr<MenuTextBoxParams> b) { counted.push_back(b.address); });
  CreateScreenFContent();
  const u32 s = SpotScreenWorkPointer.Load().address;
  ASSERT_EQ(plain.size(), 9u);
  // The blocks are 0x40 bytes each and follow one another: nine plain ones from 0xFD0 to 0x11D0,
  // then the four counted ones from 0x1210.
  EXPECT_EQ(plain[0], s + 0xFD0);
  EXPECT_EQ(plain[8], s + 0x11D0);
  EXPECT_THAT(counted, ElementsAre(s + 0x1210, s + 0x1250, s + 0x1290, s + 0x12D0));
}

TEST_F(MapScreenPanel, ACompletedLocationIsAnnouncedOnceWithItsNotice) {
  struct Case {
    u8 group, item, shown_group, shown_item;
  };
  // Every case needs a new id, because the flag set for an announced id silences it from then on.
  u8 id = 3;
  // The item is stored one lower: 5 becomes 4. Item 0 wraps to 0xFF and moves the group up by one,
  // 11 to 12. Group 0x80 has its top bit set and must come through unchanged.
  for (const Case& c : {Case{10, 5, 10, 4}, Case{11, 0, 12, 0xFF}, Case{0x80, 1, 0x80, 0}}) {
    LocationRowAt(1)->threshold = 0;
    Show(1, 2);
    LocationAt(1, 2)->key = id;
    LocationAt(1, 2)->notice_group = c.group;
    LocationAt(1, 2)->notice_item = c.item;
    CreateScreenFContent();
    EXPECT_EQ(PlayerProfiles[0]->unk050[id], 1);
    EXPECT_EQ(static_cast<u8>(ItemNoticeHistory[0]->group.Load()), c.shown_group) << int(c.group);
    EXPECT_EQ(static_cast<u8>(ItemNoticeHistory[0]->item.Load()), c.shown_item) << int(c.group);
    // The 7 is a marker: a second announcement would overwrite it.
    ItemNoticeHistory[0]->group = 7;
    CreateScreenFContent();  // announced already
    EXPECT_EQ(ItemNoticeHistory[0]->group, 7);
    id += 1;
  }
}

TEST_F(MapScreenPanel, AnIdPastTheAnnouncedFlagsWritesNoOtherField) {
  LocationRowAt(1)->threshold = 0;
  Show(1, 2);
  LocationAt(1, 2)->key = 32 + 0x20;  // would be the profile's saved location
  // Four different non-zero bytes, so that a flag written as 1 into the field would very likely
  // show. The location lists nothing and is therefore complete, yet it must be neither flagged nor
  // announced.
  PlayerProfiles[0]->saved_group = 0x01020304;
  ItemNoticeHistory[0]->group = -1;
  CreateScreenFContent();
  EXPECT_EQ(PlayerProfiles[0]->saved_group, 0x01020304);
  EXPECT_EQ(ItemNoticeHistory[0]->group, -1);
}

TEST_F(MapScreenPanel, NoModelTakesTheSlotsPastItsPoolOfTwentyFive) {
  const auto& locations = Stub(CreateModelViewC);
  const auto& items = Stub(CreateMenuModelWidgetA);
  for (i32 r = 1; r <= 4; ++r) {
    LocationRowAt(r)->threshold = 0;
    for (i32 c = 0; c < kSpotsPerGroup; ++c) Show(r, c);
    for (i32 k = 0; k < kLocationItems; ++k) ShowItem(r, k);
  }
  CreateScreenFContent();
  // Four rows of 8 locations and of 10 items ask for more than the pools hold. Each pool stops on
  // its own at 25, so the last number given out is 24.
  EXPECT_EQ(locations.size(), 25u);  // of 32 shown
  EXPECT_EQ(std::get<0>(locations.back()), 24);
  EXPECT_EQ(items.size(), 25u);  // of 40
}

TEST_F(MapScreenPanel, EachBuildCountsTheVisitsOfTheOpenRowsUpToTwo) {
  for (i32 r = 1; r <= 3; ++r) LocationRowAt(r)->threshold = 0;
  PlayerProfiles[0]->entry_states[1] = 1;
  PlayerProfiles[0]->entry_states[2] = 2;
  // The byte is taken as signed: 0xFF is -1, which is below two, and counts up to 0.
  PlayerProfiles[0]->entry_states[3] = 0xFF;
  PlayerProfiles[0]->entry_states[4] = 0;  // closed row
  CreateScreenFContent();
  EXPECT_EQ(PlayerProfiles[0]->entry_states[1], 2);
  EXPECT_EQ(PlayerProfiles[0]->entry_states[2], 2);
  EXPECT_EQ(PlayerProfiles[0]->entry_states[3], 0);
  EXPECT_EQ(PlayerProfiles[0]->entry_states[4], 0);
  // Row 3 now stands at 0 and would go to 1 if this build counted its visit.
  SpotScreenWorkPointer->counting = 1;  // a resumed screen leaves them
  CreateScreenFContent();
  EXPECT_EQ(PlayerProfiles[0]->entry_states[3], 0);
}

TEST_F(MapScreenPanel, TheInformationWidgetFollowsTheLocationSavedAtTheStart) {
  const auto& info = Stub(CreateModelViewB);
  Stub(CreateMenuGradientBar, [](Ptr<MenuGradientBarParams>) {
    // Moves the selection in the middle of the build. The widget must still show row 2, spot 5, so
    // the pair has to be read before the creators run.
    SpotNav->group = 9;  // a creator that moves the pair does not move the widget
    return 0;
  });
  SpotNav->group = 2;
  SpotNav->spot = 5;
  CreateScreenFContent();
  EXPECT_TRUE(info.empty());
  // The first build left the group at 9 through the stub, so it is set again before the second.
  SpotNav->group = 2;
  SpotNav->model_view_flag = 1;
  BuildScreenFPanel();
  const Ptr<MapLocation> saved = LocationAt(2, 5);
  EXPECT_THAT(info, ElementsAre(FieldsAre(Ptr<Vec4>(saved->position), &saved->points[1])));
}

TEST_F(MapScreenPanel, TheRebuildAlsoMakesTheElementModelsAndTheMarkers) {
  const auto& elements = Stub(CreateMenuModelWidgetB);
  const auto& markers = Stub(CreateModelViewA);
  const auto& locations = Stub(CreateModelViewC);
  SpotScreenWorkPointer->object_count = 4;
  // Kinds 3 and 0 get a model, 5 and -1 do not. The number passed on is the object's index and not
  // a running count, hence 0 and 3.
  const i8 kinds[] = {3, 5, -1, 0};
  for (i32 i = 0; i < 4; ++i) SpotScreenWorkPointer->objects[i]->kind = kinds[i];
  LocationRowAt(2)->threshold = 0;
  Show(2, 1);
  PlayerProfiles[0]->entry_states[2] = 0;
  BuildScreenFPanel();
  EXPECT_THAT(elements, ElementsAre(FieldsAre(0, &SpotScreenWorkPointer->objects[0]),
                                    FieldsAre(3, &SpotScreenWorkPointer->objects[3])));
  EXPECT_THAT(markers, ElementsAre(FieldsAre(GuestFloat(1.0))));
  // The rebuild passes 1.0 as the last value, where the first build passes LocationModelValue.
  EXPECT_THAT(locations, ElementsAre(FieldsAre(0, &SpotTable[2]->spots[1], 1u, GuestFloat(1.0))));
  EXPECT_EQ(PlayerProfiles[0]->entry_states[2], 0);  // the rebuild counts no visit
}

}  // namespace
}  // namespace lifted
