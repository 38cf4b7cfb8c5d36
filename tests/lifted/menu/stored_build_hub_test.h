// What the tests of the two hubs over a stored build share (screen H2 and the build menu): the
// stand-ins of the widgets they make and the sounds they play, recorded as "w16", "l17", "list"
// and "h16-20", the stand-ins of the shown build's set-up, and three builds of the first player
// whose part n of build k is 100k + n.
#pragma once

#include <string>
#include <vector>

#include "lifted/menu/colour_list/routines.h"
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/part_rules/routines.h"
#include "lifted/menu/text/routines.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"
#include "lifted/records/profile.h"
#include "lifted/system/pads/routines.h"
#include "lifted/system/sound/routines.h"
#include "support/game/game_test.h"
#include "support/game/menu_frames.h"

namespace lifted {

// A row's confirm and what its check makes of it: the shown build's first part, whether the player
// holds the item that rows 1 and 3 need, what the check of the required slots answers (row 2), and
// whether the row is taken, with the sounds heard.
struct HubCheckCase {
  i32 row;
  i32 first_part;
  bool holds_item;
  i32 required_slots;
  bool taken;
  std::vector<i32> sounds;
};

inline const std::vector<HubCheckCase>& HubCheckCases() {
  static const std::vector<HubCheckCase> cases = {
      {0, 7, false, 0, true, {1002}},   {0, -1, false, 0, false, {1017}},
      {1, 7, true, 0, true, {1002}},    {1, -1, true, 0, false, {1017}},
      {2, 7, false, 1, true, {1002}},   {2, 7, false, -1, false, {1017}},
      {3, -1, true, 0, true, {1002}},   {3, 7, false, 0, true, {1002}},
      {3, -1, false, 0, false, {1017}}, {4, -1, false, 0, true, {1002}},
  };
  return cases;
}

template <typename Fixture>
class StoredBuildHubTest : public GameTest, public MenuFrames<Fixture> {
 protected:
  explicit StoredBuildHubTest(const MenuFrameSetup& setup) : MenuFrames<Fixture>(setup) {
    SharedScreenRecordPointer = PlayerData[0];
    ItemFlagTable1 = NewBytes(16 * 64).template As<u8>();
    ItemFlagTable2 = NewBytes(16 * 64).template As<u8>();
    for (i32 k = 0; k < 3; ++k) {
      for (i32 n = 0; n < 15; ++n) PlayerData[0]->class_file_rows[k][n] = 100 * k + n;
    }
    StubPending();
    Stub(PadSetRepeat);
    Stub(PadClearRepeat);
    Stub(PlaySoundEffect, [this](i32 sound, i32 level) {
      EXPECT_EQ(level, 127);
      sounds.push_back(sound);
      return 0;
    });
    // A build's class is one more than its first word; an entry of a pack lies at 0x5000 + n.
    Stub(ComputeRecordClass, [](Ptr<i32> build) { return build[0] + 1; });
    Stub(PackEntryAddress, [](Ptr<DataPack>, i32 entry) { return Ptr<void>(0x5000 + entry); });
    Stub(SendMenuImageToGs);
    // Only the empty part slot, -1, fails the part check.
    Stub(Table3302PanelD, [](i64 part, i32) { return part == -1 ? 0 : 1; });
    Stub(CreateMenuWindow, [this](Ptr<MenuWindowParams> block) {
      made.push_back("w" + std::to_string(block->slot_request));
      return 0;
    });
    Stub(CreateMenuLabel, [this](Ptr<MenuLabelParams> block) {
      made.push_back("l" + std::to_string(block->slot_request));
      return Ptr<MenuLabelRecord>();
    });
    Stub(CreateMenuList, [this](Ptr<MenuListParams>) { made.push_back("list"); });
    Stub(SetWindowsHighlightFollow, [this](i32 first, i32 last) {
      made.push_back("h" + std::to_string(first) + "-" + std::to_string(last));
    });
  }

  // Opens on `row`, confirms it and runs to the frame in which the hand-over falls due, with the
  // pads let go.
  void ConfirmAndWait(i32 row = 0) {
    constexpr u64 kConfirm = 0x20000000;
    static_cast<Fixture*>(this)->OpenReady(row);
    this->Frame(kConfirm);
    this->Frames(18);
    MenuInputBlock[0]->all = 0;
  }

  // The menu frames that the submenu runs inside the hub's task: the screen tasks, the post tasks
  // and the deferred calls of each.
  static void RunNestedFrames(i32 count, i32& nested) {
    for (i32 n = 0; n < count; ++n) {
      RunMenuScreenTasks();
      RunMenuScreenPostTasks();
      RunDeferredCalls();
      ++nested;
    }
  }

  // The item of group 14 that row 1 needs, or of group 1 that row 3 needs, as the case holds it.
  static void PlantHeldItem(const HubCheckCase& c) {
    ItemFlagTable1.Load()[64 * 14 + 63] = c.holds_item && c.row == 1 ? 1 : 0;
    ItemFlagTable2.Load()[64 * 1 + 40] = c.holds_item && c.row == 3 ? 1 : 0;
  }

  std::vector<std::string> made;
  std::vector<i32> sounds;
};

}  // namespace lifted
