// Screen F run whole over made-up files: laid out, entered, then frame after frame through the
// menu frame's slot passes with its own model objects and highlight boxes alive, the other
// modules' widgets and drawing stubbed. The opening builds itself on its schedule, scripted
// presses move the list and confirm a choice, and after the closing flight screen Q is queued.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lifted/library/strings/routines.h"
#include "lifted/library/support/routines.h"
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/loading/routines.h"
#include "lifted/menu/machine_models/routines.h"
#include "lifted/menu/machine_view/routines.h"
#include "lifted/menu/map_screen/records.h"
#include "lifted/menu/map_screen/routines.h"
#include "lifted/menu/map_views/routines.h"
#include "lifted/menu/memory/routines.h"
#include "lifted/menu/widgets/records.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"
#include "lifted/records/work_buffers.h"
#include "lifted/system/files/routines.h"
#include "lifted/system/sound/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

constexpr u64 kRepeatDown = 0x40, kPressConfirm = u64{0x2000} << 16;
constexpr u32 kSlotArea = 0x1000000;

class ScreenFRun : public GameTest {
 protected:
  ScreenFRun() {
    MenuWorkAreaTable[0] = Ptr<u8>(kSlotArea);
    MenuWorkBase = Ptr<u8>(0x800000);
    LoadBuffer = NewBytes(0x1000);
    MenuHeapData3105 = Ptr<void>(0x600000);
    MenuScreenStates->unk00 = 0;
    for (i32 k = 0; k < kItemNoticeHistory; ++k) ItemNoticeHistory[k]->group = -1;  // no notice
    // The element file: four elements, a scenery model (type 2), two sweeps and the intro.
    file = NewBytes(0x200).As<u8>();
    file.As<i32>(4)[0] = 4;
    const i8 types[] = {2, 24, 24, 28};
    for (i32 i = 0; i < 4; ++i) {
      const Ptr<SpotScreenObject> e = file.As<SpotScreenObject>(0x30 + 64 * i);
      e->kind = types[i];
      e->colour->Set(10.0f, 20.0f, 30.0f, 40.0f);
    }
    ElementPresetCases[2] = 0x220BB0;
    for (i32 k = 0; k < kElementTypes; ++k) {
      if (k != 2) ElementPresetCases[k] = 0x220CE4;
      SceneryAnimationCases[k] = 0x223AF4;
    }
    Stub(LoadMenuFile, [this](i32 number, Ptr<void> to) {
      files.push_back(number);
      if (number == 3108) MoveBlock(to, file, 0x200);
      return 0;
    });
    Stub(LoadDiscFile, [this](i32 entry, Ptr<void>, u32, i32) {
      files.push_back(entry);
      DiscLoader->finished_entry = 1;  // every load is in by the next look
      return 0;
    });
    Stub(LoadSharedScreenTables, [](Ptr<i32>, Ptr<u8>, i32, i32, i32, u32, i32, i32) {
      MenuLoadProgress += 1;
      return 0;
    });
    Stub(PlaySoundEffect, [this](i32 sound, i32) {
      sounds.push_back({frame, sound});
      return 0;
    });
    Stub(PackEntryAddress, [](Ptr<DataPack> pack, i32 n) { return Ptr<void>(pack.address + n); });
    StubAllBut(LayoutWorkAreaSlot0Full, MenuScreenFEntry, MenuScreenFUpdate, MenuScreenFFinal,
               SetApproachSteps, SetApproachStepsToNegated, CreateHighlightBoxes,
               UpdateHighlightBoxes, FinishHighlightBoxes, SyncHighlightSelection,
               CreateSceneryModel, UpdateSceneryModel, DestroySceneryModel, CreateSweepModel,
               UpdateSweepModel, DestroySweepModel, CreateBurstModel, UpdateBurstModel,
               DestroyBurstModel, CreateGlowModel, UpdateGlowModel, DestroyGlowModel,
               CreateIntroModel, UpdateIntroModel, DestroyIntroModel, StartGlowModelsFadeOut,
               LoadSpotScreenFiles, FindFreeMenuSlot, FindFreeDeferredCall, FindFreeLateCall,
               FindTable3302Record, WritePaddedNumberText, StringAppend, MemoryCopy, MemoryFill,
               CopyMatrix, CountAvailableEntries, CountDoneLocationEntries, RoundUpMultiple,
               EntryIdsAllFlagged);
  }

  // One menu frame's slot passes: updates, then finals (the draws are the other modules').
  void Frame(u64 input = 0) {
    MenuInputBlock[0]->all = input;
    for (i32 s = 0; s < kMenuSlots; ++s) {
      const MenuSlotRoutine update = MenuSlotTables->updates[s];
      if (update) update(s);
    }
    for (i32 s = 0; s < kMenuSlots; ++s) {
      const MenuSlotRoutine final = MenuSlotTables->finals[s];
      if (final) final(s);
    }
    ++frame;
  }
  bool Has(i32 at, i32 sound) const {
    return std::find(sounds.begin(), sounds.end(), std::pair{at, sound}) != sounds.end();
  }

  Ptr<u8> file;
  std::vector<i32> files;
  std::vector<std::pair<i32, i32>> sounds;
  i32 frame = 0;
};

TEST_F(ScreenFRun, TheScreenOpensOnItsScheduleTakesTheListAndHandsOverToScreenQ) {
  LayoutWorkAreaSlot0Full();
  MenuScreenFEntry();
  EXPECT_EQ(MenuSlotTables->updates[5].Load().pc, 0x220DB8u);
  EXPECT_EQ(files, (std::vector<i32>{3108, 3107}));

  Frame();  // frame 0: the start sound, the scenery model of element 0 in slot 20
  EXPECT_TRUE(Has(0, 1018));
  EXPECT_EQ(MenuSlotTables->updates[20].Load().pc, 0x223800u);
  while (frame < 6) Frame();  // frame 5: the two sweeps in slots 30 and 31
  EXPECT_EQ(MenuSlotTables->updates[30].Load().pc, 0x224118u);
  EXPECT_EQ(MenuSlotTables->updates[31].Load().pc, 0x224118u);
  while (frame < 40 && !MenuSlotTables->updates[60].Load()) Frame();
  EXPECT_EQ(MenuSlotTables->updates[60].Load().pc, 0x224758u);   // a sweep passed: its burst
  EXPECT_EQ(MenuSlotTables->updates[110].Load().pc, 0x225508u);  // and the burst's glow
  while (frame < 161) Frame();
  EXPECT_TRUE(Has(160, 1010));
  EXPECT_EQ(MenuSlotTables->updates[140].Load().pc, 0x224E10u);  // the intro
  while (frame < 351) Frame();
  EXPECT_TRUE(Has(160 + 70, 1019));  // the intro starts the music at its frame 70
  EXPECT_TRUE(Has(350, 1021));
  EXPECT_EQ(MenuSlotTables->updates[138].Load().pc, 0x222DE8u);  // the highlight boxes
  EXPECT_EQ(MenuInputPhase, 2);
  EXPECT_TRUE(std::count(files.begin(), files.end(), 3100) == 1);
  EXPECT_TRUE(std::count(files.begin(), files.end(), 3000) == 1);

  // Down twice to choice 2, then confirm.
  Frame(kRepeatDown);
  Frame(kRepeatDown);
  EXPECT_EQ(MenuUnk4685CC, 2);
  EXPECT_EQ(HighlightBoxWorkPointer->state[2], 1);
  EXPECT_NE(HighlightBoxWorkPointer->state[1], 1);  // closing, or closed at once at a zoom of 0
  Frame(kPressConfirm);
  EXPECT_EQ(MenuLeaveRequest, 1);
  // The boxes collapse and end, the scenery fades; the 31st closing frame commits the choice.
  for (i32 n = 0; n < 30; ++n) Frame();
  EXPECT_EQ(MenuLeaveRequest, 1);
  EXPECT_TRUE(MenuSlotTables->updates[5].Load());
  Frame();
  EXPECT_EQ(MenuLeaveRequest, 0);
  EXPECT_EQ(MenuScreenStates->unk14, 2);
  EXPECT_FALSE(MenuSlotTables->updates[5].Load());
  EXPECT_FALSE(SpotScreenWorkPointer.Load());
  EXPECT_FALSE(MenuSlotTables->updates[20].Load());   // the scenery finished with the screen
  EXPECT_FALSE(MenuSlotTables->updates[138].Load());  // and the boxes collapsed
  EXPECT_EQ(MenuSlotTables->late[0].Load().pc, 0x25DA40u);
  EXPECT_EQ(MenuUnk4685C4, 7);
}

}  // namespace
}  // namespace lifted
