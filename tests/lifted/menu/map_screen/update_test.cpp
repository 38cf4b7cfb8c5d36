// Screen F's per-frame update driven frame by frame over a made-up state, location table and
// award list, with the widget creators, the loader and the sounds stubbed: the opening timeline
// and the loading beside it, the image pack gate, the notices and messages, the resume, the list
// and map input, the travel, and the closing flight with its hand-overs.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "lifted/flow/boot/main_data.h"
#include "lifted/library/strings/routines.h"
#include "lifted/library/support/routines.h"
#include "lifted/menu/colour_screens/routines.h"
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/graphics/routines.h"
#include "lifted/menu/loading/routines.h"
#include "lifted/menu/machine_models/routines.h"
#include "lifted/menu/map_screen/records.h"
#include "lifted/menu/map_screen/routines.h"
#include "lifted/menu/map_views/routines.h"
#include "lifted/menu/profile_editor/routines.h"
#include "lifted/menu/prompt_screens/routines.h"
#include "lifted/menu/shared_dialogs/records.h"
#include "lifted/menu/shared_dialogs/routines.h"
#include "lifted/menu/widgets/records.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"
#include "lifted/records/mission.h"
#include "lifted/records/profile.h"
#include "lifted/system/files/routines.h"
#include "lifted/system/pads/routines.h"
#include "lifted/system/sound/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

// The pad word carries presses in bits 16 and up and repeats in the low bits, so 0x10 shifted is
// an up press and 0x10 unshifted an up repeat. The list tests below move the cursor with repeats
// and the map tests start moves with presses.
constexpr u64 kPressConfirm = u64{0x2000} << 16, kPressBack = u64{0x4000} << 16;
constexpr u64 kPressUp = u64{0x10} << 16, kPressRight = u64{0x20} << 16;
constexpr u64 kRepeatUp = 0x10, kRepeatDown = 0x40;

// Slot 5 holds the screen, and nearly everything it calls is a recording stub, so one frame can be
// checked by the names of the calls it made. The constructor leaves the screen at the very start
// of its opening; the derived fixtures move it past that point.
class ScreenFUpdate : public GameTest {
 protected:
  ScreenFUpdate() {
    SpotScreenWorkPointer = New<SpotScreenWork>();
    const Ptr<ScreenFState> s = S();
    s->main_slot = 5;
    // Phase 1 lets the loading run beside the timeline. Tests that are not about loading set 3,
    // the value which the opening itself reaches at frame 350.
    s->load_phase = 1;
    s->unk1405 = kNoPendingMessage;
    s->unk1420 = 1;
    // With 1 here the image pack gate stays out of the way. A value of 2 would make each frame
    // wait on UploadMenuImagesWhenLoaded until it stops answering -1.
    MenuScreenStates->unk00 = 1;
    MenuSlotTables->updates[5] = MenuScreenFUpdate;
    MenuSlotTables->finals[5] = MenuScreenFFinal;
    for (i32 k = 0; k < kItemNoticeHistory; ++k) ItemNoticeHistory[k]->group = -1;
    // A threshold of -1 marks a row of the table as empty. Tests that need a row give it a
    // threshold of 0 or more.
    for (i32 r = 0; r < kSpotGroups; ++r) SpotTable[r]->threshold = -1;
    // The map starts a move only while this is -1; the value 3 is used later to block one.
    MenuWordOfPlayer0 = -1;
    // Each digit's text is three bytes, 'D', the digit and a terminator, so a number built from
    // them shows which texts were joined: 12 comes out as "D1D2" and a padded 1 as "D0D1".
    std::string digits;
    for (char d = '0'; d <= '9'; ++d) digits += std::string{'D', d, '\0'};
    Plant(&PaddedDigitTexts[0],
          std::span(reinterpret_cast<const u8*>(digits.data()), digits.size()));
    // An entry of -1 is unused. Clearing both locations that the tests visit keeps the counts at
    // zero until a test fills in an entry, as the step travel does with entry 7.
    for (i32 j = 0; j < kSpotEntries; ++j) {
      SpotTable[1]->spots[4]->entries[j]->entry_id = -1;
      SpotTable[2]->spots[0]->entries[j]->entry_id = -1;
    }
    SpotNav->group = 1;
    SpotNav->spot = 4;
    // The stub marks the load as unfinished and never completes it. A test must set finished_entry
    // to 1 itself, which lets it choose the frame on which a file arrives.
    Stub(LoadDiscFile, [this](i32 entry, Ptr<void>, u32, i32) {
      DiscLoader->finished_entry = 0;
      files.push_back(entry);
      return 0;
    });
    Stub(PlaySoundEffect, [this](i32 sound, i32 parameter) {
      EXPECT_EQ(parameter, 127);
      sounds.push_back(sound);
      return 0;
    });
    // Both sound routines write to the same list, so a test sees their sounds in one order.
    Stub(PlaySoundEffectLong, [this](i32 sound, i32) {
      sounds.push_back(sound);
      return 0;
    });
    // Each call moves the progress on by one, in place of the real loading, so the opening can
    // walk through the table steps one by one.
    Stub(LoadSharedScreenTables, [](Ptr<i32>, Ptr<u8>, i32, i32, i32, u32, i32, i32) {
      MenuLoadProgress += 1;
      return 0;
    });
    Stub(IsBackdropVignetteActive, [this]() { return vignette_active; });
    // The routines named here run for real because the tests check what they leave behind, such as
    // steps, texts, counts and queue entries. Calls to the others are recorded and do nothing
    // unless a test gives them a body.
    StubAllBut(MenuScreenFUpdate, MenuScreenFFinal, SetApproachSteps, SetApproachStepsToNegated,
               FindFreeDeferredCall, FindFreeLateCall, FindTable3302Record, WritePaddedNumberText,
               StringAppend, MemoryCopy, CountAvailableEntries, CountDoneLocationEntries,
               FindSpotGroupByKey, FindSpotIndexByKey, CheckSpotGroupThreshold);
  }

  static Ptr<ScreenFState> S() { return CurrentScreenF(); }
  // The screen's update of slot 5 alone, `input` as the first pad's word.
  static void Frame(u64 input = 0) {
    // The input word is rewritten on each frame, so a press lasts a single frame unless the test
    // passes it again.
    MenuInputBlock[0]->all = input;
    // The update is called directly and not through the slot table, so it runs even after the slot
    // was cleared, and the final pass runs only where a test calls it.
    MenuScreenFUpdate(5);
  }
  // The calls of one frame, in order.
  std::vector<std::string> FrameCalls(u64 input = 0) {
    // Calls and sounds are cleared before the frame, so both describe that frame alone. The files
    // list is not cleared and grows over the whole test, as do the argument lists returned by
    // Stub.
    ForgetStubCalls();
    sounds.clear();
    Frame(input);
    return StubCallNames();
  }
  static Ptr<MapLocation> Location(i32 r, i32 c) {
    // The spot's storage is viewed as a MapLocation, so writes through the result change the table
    // that the update reads.
    return (&SpotTable[r]->spots[c]).As<MapLocation>();
  }
  static bool Has(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
  }

  std::vector<i32> files;
  std::vector<i32> sounds;
  i32 vignette_active = 0;
};

// ---- The opening, frame by frame, with the loading beside it.

TEST_F(ScreenFUpdate, TheOpeningRunsItsEventsOnTheirFramesWhileTheLoadingGoesOn) {
  const auto& scenery = Stub(CreateSceneryModel);
  const auto& sweeps = Stub(CreateSweepModel);
  const auto& intros = Stub(CreateIntroModel);
  const Ptr<ScreenFState> s = S();
  // The nine types are chosen so that each group has gaps: scenery at 0, 3 and 8, sweeps at 1 and
  // 4, an intro at 5, and nothing expected from 2, 6 and 7. This separates an object's index from
  // its running number within its group, so object 8 is scenery model 2.
  const i8 types[] = {2, 24, 5, 29, 24, 28, -1, 30, 0};
  s->object_count = 9;
  for (i32 i = 0; i < 9; ++i) s->objects[i]->kind = types[i];

  // Frame 0: file 3100 starts, sound 1018, a scenery model for types 2, 29 and 0.
  EXPECT_EQ(FrameCalls(), (std::vector<std::string>{"LoadDiscFile", "PlaySoundEffect",
                                                    "CreateSceneryModel", "CreateSceneryModel",
                                                    "CreateSceneryModel", "SetupMenuViewMatrix"}));
  EXPECT_THAT(files, ElementsAre(3100));
  EXPECT_EQ(sounds, (std::vector<i32>{1018}));
  const Ptr<Vec4> offset = s->location_offset;
  EXPECT_THAT(scenery, ElementsAre(FieldsAre(0, &s->objects[0], 0, offset),
                                   FieldsAre(3, &s->objects[3], 1, offset),
                                   FieldsAre(8, &s->objects[8], 2, offset)));
  // The scenery models are counted here, three in this layout, and the running number passed to
  // each creator goes from 0 to 2.
  EXPECT_EQ(s->unk13D8, 3);
  EXPECT_EQ(MenuLoadProgress, -1);
  EXPECT_EQ(s->unk13C4, 1);

  // File 3100 arrives at frame 3: entry 4 goes to the GS and the shared tables start.
  for (i32 f = 1; f < 3; ++f) EXPECT_FALSE(Has(FrameCalls(), "QueueImageTransfer"));
  // The two frames before this one found the load unfinished and queued no image. Setting the flag
  // now makes frame 3 the one that takes the file.
  DiscLoader->finished_entry = 1;
  EXPECT_TRUE(Has(FrameCalls(), "QueueImageTransfer"));
  EXPECT_EQ(s->load_step, 2);
  EXPECT_EQ(MenuLoadProgress, 1);
  FrameCalls();  // frame 4
  // Frame 5: the two sweeps, numbered among themselves.
  FrameCalls();
  EXPECT_THAT(sweeps, ElementsAre(FieldsAre(1, &s->objects[1], 0, offset),
                                  FieldsAre(4, &s->objects[4], 1, offset)));
  // The tables end at 14, which starts file 3000; its arrival ends the loading in one frame.
  while (MenuLoadProgress != 15) Frame();
  EXPECT_THAT(files, ElementsAre(3100, 3000));
  // File 3000 was requested when the progress reached 15, and the stub reset the flag at that
  // moment. One frame after the arrival is enough to send the images and take the progress to 17.
  DiscLoader->finished_entry = 1;
  const std::vector<std::string> arrived = FrameCalls();
  EXPECT_TRUE(Has(arrived, "SendMenuImageToGsFlush"));
  EXPECT_TRUE(Has(arrived, "SendMenuImageToGs"));
  EXPECT_EQ(MenuLoadProgress, 17);
  EXPECT_EQ(s->load_phase, 2);

  while (s->unk13C4 != 65) Frame();
  // The loop above stops before the frame whose counter is 65 has run, so this call runs exactly
  // that frame, and the sounds checked next are its own. The later waits for 160, 235, 315 and 350
  // work the same way.
  FrameCalls();
  EXPECT_EQ(sounds, (std::vector<i32>{1008}));
  while (s->unk13C4 != 160) Frame();
  FrameCalls();
  EXPECT_EQ(sounds, (std::vector<i32>{1010}));
  EXPECT_THAT(intros, ElementsAre(FieldsAre(5, &s->objects[5], offset)));
  while (s->unk13C4 != 235) Frame();
  EXPECT_TRUE(Has(FrameCalls(), "CreateTrailModel"));
  while (s->unk13C4 != 315) EXPECT_FALSE(Has(FrameCalls(), "CreateScreenFContent"));
  EXPECT_TRUE(Has(FrameCalls(), "CreateScreenFContent"));
  // Creating the panel moves load_step from 2 to 3. That is what keeps the frames from 316 to 349
  // from creating it again, although their counters are also past 314.
  EXPECT_EQ(s->load_step, 3);
  while (s->unk13C4 != 350) EXPECT_FALSE(Has(FrameCalls(), "CreateScreenFContent"));
  EXPECT_EQ(MenuInputPhase, 0);
  const std::vector<std::string> at350 = FrameCalls();
  EXPECT_EQ(at350[0], "CreateHighlightBoxes");
  EXPECT_EQ(sounds, (std::vector<i32>{1021}));
  // Phase 2 is the state in which the pad is read. Outside menu mode two nothing is confirmed
  // here, so the leave request stays 0.
  EXPECT_EQ(MenuInputPhase, 2);
  EXPECT_EQ(s->load_phase, 3);
  EXPECT_EQ(MenuLeaveRequest, 0);
}

// Two conditions must meet: a counter past 314 and a load_step of 2. At 315 with step 1 nothing is
// created; at 400 with step 2 the panel appears late, and the counter still moves on to 401.
TEST_F(ScreenFUpdate, ThePanelWaitsForTheLoadingPastFrame314) {
  const Ptr<ScreenFState> s = S();
  s->load_phase = 3;  // the loading step is not the subject here
  s->load_step = 1;
  s->unk13C4 = 315;
  EXPECT_FALSE(Has(FrameCalls(), "CreateScreenFContent"));
  s->unk13C4 = 400;
  s->load_step = 2;
  EXPECT_TRUE(Has(FrameCalls(), "CreateScreenFContent"));
  EXPECT_EQ(s->unk13C4, 401);
}

TEST_F(ScreenFUpdate, InMenuModeTwoFrame350ConfirmsTheChoiceByItself) {
  const auto& steps = Stub(SetApproachStepsToNegated);
  const Ptr<ScreenFState> s = S();
  s->load_phase = 2;
  s->unk13C4 = 350;
  MenuMode = 2;
  // The cursor stands on choice 2, which starts the closing without needing an item, unlike choice
  // 0.
  MenuUnk4685CC = 2;
  MenuSlotTables->finals[5] = nullptr;
  const std::vector<std::string> calls = FrameCalls();
  EXPECT_EQ(MenuLeaveRequest, 1);
  EXPECT_EQ(MenuInputPhase, 0);
  EXPECT_EQ(s->load_phase, 3);
  // The injected press is confirmed on the list: sound 1002, the approach restarts, the frame
  // ends before its tail and the counter stays.
  EXPECT_EQ(sounds, (std::vector<i32>{1021, 1002}));
  // A confirm on the list asks for the approach steps once, as the test of the four choices shows
  // with two calls for two confirms. The other call here comes from frame 350 itself, which
  // explains the word "restarts" above.
  EXPECT_EQ(steps.size(), 2u);
  EXPECT_FALSE(Has(calls, "SetupMenuViewMatrix"));
  EXPECT_EQ(s->unk13C4, 350);
}

// An answer of -1 ends the frame at once, before any sound, and leaves the counter at 0. An answer
// of 0 lets the same frame go on and sets unk1404, so the upload is not asked for again. The last
// lines clear that flag to show that a screen state of 1 skips the gate by itself.
TEST_F(ScreenFUpdate, TheImagePackHoldsEveryFrameBackUntilALoadHasFinished) {
  i32 answer = -1;
  Stub(UploadMenuImagesWhenLoaded, [&answer](Ptr<DataPack>) { return answer; });
  MenuScreenStates->unk00 = 2;
  EXPECT_EQ(FrameCalls(), (std::vector<std::string>{"UploadMenuImagesWhenLoaded"}));
  EXPECT_EQ(S()->unk13C4, 0);
  answer = 0;
  EXPECT_TRUE(Has(FrameCalls(), "PlaySoundEffect"));
  EXPECT_EQ(S()->unk1404, 1);
  EXPECT_FALSE(Has(FrameCalls(), "UploadMenuImagesWhenLoaded"));
  MenuScreenStates->unk00 = 1;
  S()->unk1404 = 0;
  EXPECT_FALSE(Has(FrameCalls(), "UploadMenuImagesWhenLoaded"));
}

// ---- A screen that came back.

TEST_F(ScreenFUpdate, AResumedScreenWaitsItsDelayThenRebuildsAndReplacesTheVignette) {
  const Ptr<ScreenFState> s = S();
  s->counting = 1;
  // With a goal of 25, the first 25 frames make no calls at all and the 26th rebuilds the panel.
  s->frames_goal = 25;
  // A zero here means that the vignette has still to be replaced. The fixture starts from 1, which
  // keeps this step out of the other tests.
  s->unk1420 = 0;
  s->unk13C4 = 0;
  vignette_active = 1;
  for (i32 f = 0; f < 25; ++f) EXPECT_TRUE(FrameCalls().empty()) << f;
  // The old vignette is told to fade before the screen asks whether it is still active. While the
  // answer is 1 no new one is created; once it is 0 one is created, and unk1420 turns 1 so that it
  // happens a single time.
  EXPECT_EQ(FrameCalls(),
            (std::vector<std::string>{"BuildScreenFPanel", "FadeOutBackdropVignette",
                                      "IsBackdropVignetteActive", "SetupMenuViewMatrix"}));
  EXPECT_FALSE(Has(FrameCalls(), "CreateBackdropVignette"));
  vignette_active = 0;
  EXPECT_TRUE(Has(FrameCalls(), "CreateBackdropVignette"));
  EXPECT_EQ(s->unk1420, 1);
  EXPECT_FALSE(Has(FrameCalls(), "CreateBackdropVignette"));
  EXPECT_TRUE(files.empty());  // no loading, no timeline
  EXPECT_TRUE(sounds.empty());
}

// ---- Notices and messages.

class MapScreenNotices : public ScreenFUpdate {
 protected:
  MapScreenNotices() {
    // Input phase 2, load phase 3 and a counter beyond 350 put the screen in the state that the
    // opening leaves behind, so no timeline event gets mixed into the frames under test.
    MenuInputPhase = 2;
    S()->load_phase = 3;
    S()->unk13C4 = 1000;
    S()->notice_image_buffer = picture;
    // All bits are set so that the two fields which the update replaces stand out: in a GS TEX0
    // value these are the texture base in bits 0 to 13 and the palette base in bits 37 to 50. The
    // check later fills those bits again and expects all ones, which proves that the rest was
    // copied unchanged.
    picture->tex0 = 0xFFFFFFFFFFFFFFFFull;
    picture->tex1 = 0x1234;
    Award(0, 3, 8);
    Award(1, 1, 2);
    Award(2, 4, 6);
    ItemAwardCount = 3;
    // Row 7 matches group 4 with item 5, which is the last award, (4, 6), after its item byte has
    // been lowered by one. Finding this row gives notice_index 7.
    ItemNoticeImageTable[7]->group = 4;
    ItemNoticeImageTable[7]->item = 5;
    ItemNoticeImageTable[7]->flag = 1;
    MenuTexts3302[40]->record = 19;
    // The fields are copied during the call, since the arguments arrive by pointer and their
    // memory may hold something else by the time the test checks them.
    Stub(OpenNoticeDialog, [this](Ptr<NoticeDialogArgs> args) {
      dialog_texts.push_back(args->texts[0].Load().address);
      dialog_frame = HostFloats(args->frame, 4);
      dialog_picture = args->unk28;
    });
  }
  static void Award(i32 n, u8 group, u8 item) {
    ItemAwardList[n]->group = group;
    ItemAwardList[n]->item = item;
  }
  Ptr<MenuImageRecord> picture = New<u8>(64).As<MenuImageRecord>();
  std::vector<u32> dialog_texts;
  std::vector<float> dialog_frame;
  u32 dialog_picture = 0;
};

// The list is read forwards, but each award goes to the front of the history, so (3, 8), (1, 2),
// (4, 6) ends up as (4, 5), (1, 1), (3, 7). The first frame also requests the picture of the front
// entry and ends there, without the view matrix.
TEST_F(MapScreenNotices, AllWaitingAwardsAreTakenAndTheLastIsShownFirst) {
  const auto& flags = Stub(UpdateItemFlags);
  EXPECT_EQ(FrameCalls(), (std::vector<std::string>{"LoadDiscFile"}));
  EXPECT_EQ(ItemAwardCount, 0);
  EXPECT_EQ(S()->notice_read_index, 3);
  EXPECT_EQ(ItemAwardList[1]->group, 0xFF);
  EXPECT_EQ(ItemAwardList[1]->item, 0xFF);
  EXPECT_EQ(ItemNoticeHistory[0]->group, 4);
  EXPECT_EQ(ItemNoticeHistory[0]->item, 5);  // the list's byte less one
  EXPECT_EQ(ItemNoticeHistory[2]->group, 3);
  EXPECT_EQ(ItemNoticeHistory[2]->item, 7);
  EXPECT_THAT(files, ElementsAre(3157));
  EXPECT_EQ(S()->notice_index, 7);

  EXPECT_TRUE(FrameCalls().empty());  // the picture is still on its way
  DiscLoader->finished_entry = 1;
  const std::vector<std::string> shown = FrameCalls();
  EXPECT_EQ(std::vector<std::string>(shown.begin(), shown.begin() + 5),
            (std::vector<std::string>{"UploadMenuTextureB", "OpenNoticeDialog", "UpdateItemFlags",
                                      "PlaySoundEffect", "SetupMenuViewMatrix"}));
  EXPECT_EQ(sounds, (std::vector<i32>{1017}));
  EXPECT_THAT(dialog_texts,
              ElementsAre(Ptr<char>(MenuTexts3302[42]->text).address));  // flag 1: key + 2
  EXPECT_EQ(dialog_frame, (std::vector<float>{152.0f, 84.0f, 488.0f, 352.0f}));
  EXPECT_EQ(dialog_picture, picture.address);
  EXPECT_THAT(flags, ElementsAre(FieldsAre(1, 4, 5)));
  EXPECT_EQ(MenuDialogOpen, 1);
  const u64 tex0 = MenuTextureList[8]->tex0;
  EXPECT_EQ(tex0 & 0x3FFF, 0x3A40u);
  EXPECT_EQ((tex0 >> 37) & 0x3FFF, 0x3D80u);
  EXPECT_EQ(tex0 | 0x3FFF | (0x3FFFull << 37), 0xFFFFFFFFFFFFFFFFull);
  EXPECT_EQ(MenuTextureList[8]->tex1, 0x1234u);
  // Showing a notice removes it from the front and moves the others up, so the second award is now
  // first.
  EXPECT_EQ(ItemNoticeHistory[0]->group, 1);
  EXPECT_EQ(ItemNoticeHistory[4]->group, -1);
  EXPECT_EQ(S()->notice_step, 0);

  // The open dialog holds the next notice back.
  EXPECT_FALSE(Has(FrameCalls(), "LoadDiscFile"));
}

// The count claims two awards while the read position is already at the end of the list. The count
// is still brought to 0, so they are not tried again, but nothing enters the history and the
// position does not grow.
TEST_F(MapScreenNotices, AReadPositionPastTheAwardListTakesNothingBeyondIt) {
  S()->notice_read_index = kItemAwards;
  ItemAwardCount = 2;
  FrameCalls();
  EXPECT_EQ(ItemAwardCount, 0);
  EXPECT_EQ(ItemNoticeHistory[0]->group, -1);
  EXPECT_EQ(S()->notice_read_index, kItemAwards);
}

TEST_F(MapScreenNotices, APendingMessageIsOpenedOnceNoNoticeWaitsAndThenANewRowsMessage) {
  const auto& messages = Stub(ShowScreenFMessage);
  // Waiting awards would come before any message, so the three from the fixture are dropped.
  ItemAwardCount = 0;
  S()->unk1405 = 3;
  PlayerProfiles[0]->entry_states[2] = 1;
  PlayerProfiles[0]->entry_states[6] = 1;
  SpotTable[6]->threshold = 4;
  FrameCalls();
  // The first frame opens the pending message 3 and sets its byte back to 0xFF. The next finds row
  // 6 in state 1, opens message 2 and raises the state to 2, so the third has nothing left to
  // open. Row 2 is also in state 1 but is passed over.
  FrameCalls();
  FrameCalls();
  EXPECT_THAT(messages, ElementsAre(FieldsAre(3), FieldsAre(2)));
  EXPECT_EQ(S()->unk1405, 0xFF);
  EXPECT_EQ(PlayerProfiles[0]->entry_states[2], 1);  // its row is empty
  EXPECT_EQ(PlayerProfiles[0]->entry_states[6], 2);
}

TEST_F(MapScreenNotices, AResumedScreenLeavesTheAwardsButOpensItsPendingMessage) {
  const auto& messages = Stub(ShowScreenFMessage);
  S()->counting = 1;
  // The counter is far past the delay, so the resumed screen is already running. Row 6 would earn
  // a message on a fresh screen; two frames show that only the pending one is opened.
  S()->frames = 100000;
  S()->unk1405 = 1;
  PlayerProfiles[0]->entry_states[6] = 1;
  SpotTable[6]->threshold = 4;
  FrameCalls();
  FrameCalls();
  EXPECT_EQ(ItemAwardCount, 3);
  EXPECT_THAT(messages, ElementsAre(FieldsAre(1)));
}

// ---- The list.

class MapScreenInput : public ScreenFUpdate {
 protected:
  MapScreenInput() {
    MenuInputPhase = 2;
    S()->load_phase = 3;
    S()->unk13C4 = 1000;
    // Two tables of 128 zero bytes mean that no item is owned, which is the ground for refusing
    // choice 0. Setting byte 127 of the second table is enough to lift the refusal.
    ItemFlagTable1 = New<u8>(128);
    ItemFlagTable2 = New<u8>(128);
    Location(1, 4)->position->Set(5.0f, 6.0f, 7.0f);
  }
};

TEST_F(MapScreenInput, UpAndDownMoveTheCursorRoundTheFourChoices) {
  struct Case {
    i32 from;
    u64 input;
    i32 to;
  };
  // The first two cases wrap round the ends, 0 up to 3 and 3 down to 0. The last sends both
  // directions at once, and up wins: 2 becomes 1.
  for (const Case& c : {Case{0, kRepeatUp, 3}, Case{3, kRepeatDown, 0}, Case{1, kRepeatDown, 2},
                        Case{2, kRepeatUp | kRepeatDown, 1}}) {
    MenuUnk4685CC = c.from;
    const std::vector<std::string> calls = FrameCalls(c.input);
    EXPECT_EQ(MenuUnk4685CC, c.to) << c.from;
    EXPECT_EQ(sounds, (std::vector<i32>{1001}));
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "SyncHighlightSelection"), 1);
  }
  EXPECT_TRUE(FrameCalls(kPressBack).size() == 1);  // the tail alone: no cancel on the list
  EXPECT_TRUE(sounds.empty());
}

TEST_F(MapScreenInput, ConfirmActsOnTheChoiceUnderTheCursor) {
  const auto& steps = Stub(SetApproachStepsToNegated);
  const auto& info = Stub(CreateModelViewB);
  // Choice 0 without any item of group 1: refused with message 3.
  MenuUnk4685CC = 0;
  // Down is sent together with the confirm to show that a confirm, even a refused one, keeps the
  // cursor from moving in that frame.
  FrameCalls(kPressConfirm | kRepeatDown);
  EXPECT_EQ(sounds, (std::vector<i32>{1002}));
  EXPECT_EQ(S()->unk1405, 3);
  EXPECT_EQ(MenuLeaveRequest, 0);
  EXPECT_EQ(MenuUnk4685CC, 0);  // the confirm took the frame

  // Choice 1 gives the map the pad.
  MenuUnk4685CC = 1;
  FrameCalls(kPressConfirm);
  EXPECT_EQ(SpotNav->model_view_flag, 1);
  EXPECT_THAT(info, ElementsAre(FieldsAre(Ptr<Vec4>(Location(1, 4)->position),
                                          &Location(1, 4)->points[1])));
  EXPECT_EQ(MenuLeaveRequest, 0);
  SpotNav->model_view_flag = 0;

  // Choice 0 with a byte of group 1 in the second table, and choice 2: the closing starts.
  ItemFlagTable2.Load()[127] = 1;
  for (i32 choice : {0, 2}) {
    MenuLeaveRequest = 0;
    MenuInputPhase = 2;
    MenuUnk4685CC = choice;
    // The frame that starts the closing returns before its tail, so the counter is compared with
    // its value from just before.
    const i32 counter = S()->unk13C4;
    const std::vector<std::string> calls = FrameCalls(kPressConfirm);
    EXPECT_EQ(MenuLeaveRequest, 1) << choice;
    EXPECT_EQ(MenuInputPhase, 0) << choice;
    EXPECT_FALSE(Has(calls, "SetupMenuViewMatrix")) << choice;
    EXPECT_EQ(S()->unk13C4, counter) << choice;
  }
  EXPECT_EQ(steps.size(), 2u);
  EXPECT_THAT(steps[0],
              FieldsAre(Ptr<Vec4>(MenuCameraOffset), Ptr<Vec4>(Location(1, 4)->position)));
}

TEST_F(MapScreenInput, NoInputIsTakenWhileADialogIsOpen) {
  MenuDialogOpen = 1;
  MenuUnk4685CC = 0;
  FrameCalls(kRepeatUp);
  EXPECT_EQ(MenuUnk4685CC, 0);
}

// ---- The map.

class MapScreenMap : public MapScreenInput {
 protected:
  MapScreenMap() {
    SpotNav->model_view_flag = 1;
    const Ptr<MapLocation> l = Location(1, 4);
    // The location and the reference vector are equal, so a move's vector depends on the
    // neighbour's point alone: 160 - 100 is 60, which is stored negated as -60.
    l->position->Set(100.0f, 0.0f, 50.0f);
    SpotNav->reference_vector->Set(100.0f, 0.0f, 50.0f);
    MenuCameraVector->Set(0.0f, 0.0f, 0.0f);
    // Up: slot 0 absent, slot 1 towards a closed row, slot 2 towards location 33 in row 2.
    l->slot_flags[1] = 1;
    l->neighbour_ids[1] = 22;
    l->slot_flags[2] = 1;
    l->neighbour_ids[2] = 33;
    l->points[3 + 2]->Set(160.0f, 0.0f, 50.0f);
    Location(3, 0)->key = 22;
    SpotTable[3]->threshold = 5;
    Location(2, 0)->key = 33;
    SpotTable[2]->threshold = 0;
  }
};

TEST_F(MapScreenMap, ADirectionStartsAMoveToTheFirstOpenNeighbourOnThatSide) {
  const auto& targets = Stub(SetModelViewATargets);
  // View and target apart so that the travel of the same frame does not arrive.
  MenuCameraOffset->Set(0.0f, 0.0f, 0.0f);
  // Right is pressed as well, but the slots of up are tried first. Slots 0 and 1 fail, so slot 2
  // is taken and stored as 3, one more than its number, which leaves 0 to mean no slot.
  const std::vector<std::string> calls = FrameCalls(kPressUp | kPressRight);
  EXPECT_EQ(sounds, (std::vector<i32>{1023}));
  EXPECT_EQ(SpotNav->slot_index, 3);
  EXPECT_EQ(SpotNav->move_kind, 1);
  EXPECT_EQ(SpotNav->destination_key, 33);
  EXPECT_EQ(HostFloat(SpotNav->scene_offset->x), -60.0f);
  EXPECT_EQ(HostFloat(SpotNav->move_vector->x), -60.0f);
  EXPECT_EQ(HostFloat(SpotNav->move_vector->z), 0.0f);
  EXPECT_THAT(targets, ElementsAre(FieldsAre(Ptr<Vec4>(SpotNav->move_vector))));
  EXPECT_TRUE(Has(calls, "RemoveModelViewB"));
  EXPECT_TRUE(Has(calls, "SetMarkerModelTarget"));
  EXPECT_EQ(MenuInputPhase, 0);
}

// Each half removes one condition: first the only open neighbour, then the idle value -1 of
// MenuWordOfPlayer0. The flag is restored in between, so the second refusal comes from the loading
// alone.
TEST_F(MapScreenMap, NoMoveStartsWithoutAnOpenNeighbourOrWhileAMachineLoads) {
  Location(1, 4)->slot_flags[2] = 0;
  FrameCalls(kPressUp);
  EXPECT_TRUE(sounds.empty());
  Location(1, 4)->slot_flags[2] = 1;
  MenuWordOfPlayer0 = 3;
  FrameCalls(kPressUp);
  EXPECT_TRUE(sounds.empty());
  EXPECT_EQ(SpotNav->move_kind, 0);
}

TEST_F(MapScreenMap, ConfirmIsRefusedOnALocationWithEveryEntryDoneAndBackReturnsToTheList) {
  // Zero done out of zero available counts as every entry done, so the confirm only leaves message
  // 1 pending. With unk004 set in the profile the same counts no longer stop it.
  S()->marked_rows = 0;
  S()->available_entries = 0;
  FrameCalls(kPressConfirm);
  EXPECT_EQ(S()->unk1405, 1);
  EXPECT_TRUE(sounds.empty());
  PlayerProfiles[0]->unk004 = 1;
  FrameCalls(kPressConfirm);
  EXPECT_EQ(sounds, (std::vector<i32>{1002}));
  EXPECT_EQ(MenuLeaveRequest, 1);

  MenuLeaveRequest = 0;
  MenuUnk4685CC = 3;
  const std::vector<std::string> calls = FrameCalls(kPressBack);
  EXPECT_EQ(sounds, (std::vector<i32>{1003}));
  // The cursor is put on choice 1, the one that opened the map, whatever value it had before.
  EXPECT_EQ(MenuUnk4685CC, 1);
  EXPECT_EQ(SpotNav->model_view_flag, 0);
  EXPECT_TRUE(Has(calls, "RemoveModelViewB"));
  EXPECT_TRUE(Has(calls, "CreateHighlightBoxes"));
}

// ---- The travel.

TEST_F(MapScreenInput, AStepTravelMovesTenAFrameOnEachAxisAndArrivesAtTheDestination) {
  const auto& advanced = Stub(SelectNextSlotPoint);
  const auto& titles = Stub(SetMenuTextBoxText);
  MenuCameraOffset->Set(0.0f, 0.0f, 0.0f);
  // Each axis moves by at most 10 and stops on its target: x goes 10, 20, 25 while y reaches -5 in
  // the first frame. The travel ends on the third frame, when x arrives too.
  SpotNav->scene_offset->Set(25.0f, -5.0f, 0.0f);
  SpotNav->move_kind = 2;
  SpotNav->slot_index = 1;
  SpotNav->destination_key = 44;
  Location(2, 0)->key = 44;
  Location(2, 0)->number = 12;
  Location(2, 0)->entries[0]->entry_id = 7;
  // Bit 0x02 marks entry 7 as done. It is the only used entry of the destination, so the count
  // made on arrival is 1 and its padded text is "D0D1".
  PlayerProfiles[0]->mission_marks[7] = 0x02;
  MenuInputPhase = 0;

  FrameCalls();
  EXPECT_EQ(HostFloats(MenuCameraOffset, 3), (std::vector<float>{10.0f, -5.0f, 0.0f}));
  EXPECT_THAT(advanced, ElementsAre(FieldsAre(2u)));  // y reached its target
  FrameCalls();
  EXPECT_EQ(HostFloat(MenuCameraOffset->x), 20.0f);
  const std::vector<std::string> last = FrameCalls();
  EXPECT_EQ(HostFloat(MenuCameraOffset->x), 25.0f);
  EXPECT_EQ(sounds, (std::vector<i32>{1024}));
  EXPECT_EQ(SpotNav->group, 2);
  EXPECT_EQ(SpotNav->spot, 0);
  EXPECT_EQ(SpotNav->move_kind, 0);
  EXPECT_EQ(SpotNav->slot_index, 0);
  EXPECT_EQ(MenuInputPhase, 2);
  EXPECT_THAT(titles, ElementsAre(FieldsAre(Ptr<char>(Location(2, 0)->text).As<u8>(), 115)));
  EXPECT_EQ(HostString(S()->number_text), "D1D2");
  EXPECT_EQ(S()->marked_rows, 1);
  EXPECT_EQ(HostString(S()->marked_text), "D0D1");
  EXPECT_TRUE(Has(last, "CreateModelViewB"));
}

// The comparison drops the fractions, so 10.4 and 10.9 both count as 10. The axis is neither moved
// nor treated as having arrived, and move_kind therefore stays 1.
TEST_F(MapScreenInput, PositionsWithEqualIntegerPartsDoNotMove) {
  MenuCameraOffset->Set(10.4f, 0.0f, 0.0f);
  SpotNav->scene_offset->Set(10.9f, 0.0f, 0.0f);
  SpotNav->move_kind = 1;
  EXPECT_FALSE(Has(FrameCalls(), "StepModelViewA"));
  EXPECT_EQ(HostFloat(MenuCameraOffset->x), 10.4f);
  EXPECT_EQ(SpotNav->move_kind, 1);
}

// The target is reached in one frame, but the search for key 99 fails. Group and spot keep their
// old values, while the arrival sound and the end of the move still happen, so the screen does not
// stay stuck in travel.
TEST_F(MapScreenInput, ADestinationThatNoLocationCarriesEndsTheMoveWhereItStarted) {
  MenuCameraOffset->Set(0.0f, 0.0f, 0.0f);
  SpotNav->scene_offset->Set(5.0f, 0.0f, 0.0f);
  SpotNav->move_kind = 4;
  SpotNav->destination_key = 99;
  FrameCalls();
  EXPECT_EQ(sounds, (std::vector<i32>{1024}));
  EXPECT_EQ(SpotNav->group, 1);
  EXPECT_EQ(SpotNav->spot, 4);
  EXPECT_EQ(SpotNav->move_kind, 0);
}

TEST_F(MapScreenInput, TheDriftOfAResumeEndsWhenAnyAxisArrives) {
  const Ptr<ScreenFState> s = S();
  s->unk1422 = 1;
  MenuCameraOffset->Set(0.0f, 0.0f, 0.0f);
  // A step of about one unit could not cover 30, yet the view ends on the target in a single
  // frame. The equal y axis already counts as an arrival, and all three axes are then set to the
  // target.
  SpotNav->scene_offset->Set(30.0f, 0.0f, 9.0f);  // y already equal, but not all three
  s->approach_step->Set(1.0f, 0.0f, 1.0f);
  s->approach_increment->Set(1.0f, 0.0f, 1.0f);
  const std::vector<std::string> calls = FrameCalls();
  EXPECT_TRUE(Has(calls, "CreateHighlightBoxes"));
  EXPECT_EQ(s->unk1422, 0);
  EXPECT_EQ(HostFloats(MenuCameraOffset, 3), (std::vector<float>{30.0f, 0.0f, 9.0f}));
  EXPECT_EQ(MenuInputPhase, 2);

  s->unk1422 = 1;
  EXPECT_FALSE(Has(FrameCalls(), "CreateHighlightBoxes"));  // already there: nothing moves
  EXPECT_EQ(s->unk1422, 1);
}

// ---- The closing flight and what follows it.

class MapScreenClosing : public MapScreenInput {
 protected:
  MapScreenClosing() {
    MenuLeaveRequest = 1;
    MenuInputPhase = 0;
    MenuCameraOffset->Set(0.0f, 0.0f, 0.0f, 1.0f);
    S()->approach_step->Set(0.0f, 0.0f, 0.0f);
    // The increment is added to the step before the step is added to the view. From a step of 0
    // the first frame therefore moves by 1 and the 30th by 30, which gives 30 * 31 / 2 = 465.
    S()->approach_increment->Set(1.0f, 0.0f, 0.0f);
  }
  // Frames up to the 30th of the flight.
  void Fly() {
    for (i32 n = 1; n <= 30; ++n) {
      const std::vector<std::string> calls = FrameCalls();
      EXPECT_EQ(Has(calls, "QueueMenuModel"), n == 20) << n;
    }
  }
};

TEST_F(MapScreenClosing, TheViewFliesThirtyFramesAndTheThirtyFirstCommitsTheChoice) {
  const auto& cleared = Stub(PadClearRepeat);
  const auto& vignettes = Stub(CreateBackdropVignette);
  // A value outside the four choices shows the part of the commit that they share, with no screen
  // queued behind it.
  MenuUnk4685CC = 7;  // no choice of the four
  Fly();
  // Steps 1, 2, ..., 30 added: 465.
  EXPECT_EQ(HostFloat(MenuCameraOffset->x), 465.0f);
  EXPECT_EQ(HostFloat(MenuCameraBaseOffset->x), 465.0f);
  const i32 counter = S()->unk13C4;
  FrameCalls();
  EXPECT_EQ(MenuLeaveRequest, 0);
  EXPECT_EQ(SpotScreenSavedHighlight, 7);
  EXPECT_EQ(MenuScreenStates->unk14, 7);
  EXPECT_EQ(MenuFrameReport, 1);
  EXPECT_EQ(MenuUnk4685CC, 0);
  EXPECT_EQ(S()->leaving, 1);
  EXPECT_THAT(cleared, ElementsAre(FieldsAre(0, 0, 0x10u), FieldsAre(0, 0, 0x40u)));
  EXPECT_THAT(vignettes, ElementsAre(FieldsAre(1u)));
  // The view goes back to the origin, but the base offset keeps the end of the flight, 465.
  EXPECT_EQ(HostFloats(MenuCameraOffset, 4), (std::vector<float>{0.0f, 0.0f, 0.0f, 1.0f}));
  EXPECT_EQ(HostFloats(MenuCameraAngles, 4), (std::vector<float>{0.0f, 0.0f, 0.0f, 1.0f}));
  EXPECT_EQ(HostFloat(MenuCameraBaseOffset->x), 465.0f);
  EXPECT_EQ(S()->unk13C4, counter + 1);  // no choice acted on: the counter goes on
  // The final pass of the same frame ends the screen.
  MenuScreenFFinal(5);
  // The commit set the leaving flag, and it is the final pass that clears the slot and drops the
  // work pointer. Code running between the two can still read the state.
  EXPECT_FALSE(MenuSlotTables->updates[5].Load());
  EXPECT_FALSE(SpotScreenWorkPointer.Load());
}

// In this mode the choice passes 8 to the queued screen and sets MenuUnk4D9930 to 1. The frame
// ends there, so the counter does not advance.
TEST_F(MapScreenClosing, ChoiceZeroQueuesScreenDWithEightTheFirstTimeInModeTwo) {
  MenuMode = 2;
  MenuUnk4685CC = 0;
  Fly();
  const i32 counter = S()->unk13C4;
  FrameCalls();
  EXPECT_EQ(MenuUnk4685C4, 1);
  EXPECT_EQ(MenuSlotTables->deferred[0].Load().pc, 0x1F4C50u);
  EXPECT_EQ(MenuCallArguments->deferred[0], 8);
  EXPECT_EQ(MenuUnk4D9930, 1);
  EXPECT_EQ(S()->unk13C4, counter);
}

TEST_F(MapScreenClosing, ChoiceTwoQueuesScreenQInsideTheLateQueueWhateverTheDeferredIndex) {
  MenuUnk4685CC = 2;
  // Filling these six deferred entries moves the free deferred position away from 0. The late
  // entry must still be number 0, and the bytes at 0x490880 are compared to catch a write that
  // used the wrong index.
  for (i32 i = 0; i < 6; ++i) MenuSlotTables->deferred[i] = Fn<void(i32)>(0x100000);
  MenuCallArguments->late[0]->first = 9;
  Fly();
  const std::vector<u8> after = HostBytes(Ptr<u8>(0x490880), 32);
  FrameCalls();
  EXPECT_EQ(MenuUnk4685C4, 7);
  EXPECT_EQ(MenuSlotTables->late[0].Load().pc, 0x25DA40u);
  EXPECT_EQ(MenuCallArguments->late[0]->first, 0);
  EXPECT_EQ(MenuCallArguments->late[0]->second, 0);
  EXPECT_EQ(HostBytes(Ptr<u8>(0x490880), 32), after);  // the selections stay as they were
}

TEST_F(MapScreenClosing, TheMachineSubScreenEndsTheMenuOrBringsTheScreenBack) {
  struct Case {
    i32 machine;
    bool resumes;
  };
  for (const Case& c : {Case{-1, true}, Case{7, false}}) {
    Stub(ScreenMViewFrameLoop, [&c]() {
      MissionEntry = c.machine;
      return 0;
    });
    MenuLeaveRequest = 1;
    MenuUnk4685CC = 1;
    // Setting the flight's counter to 30 stands for a finished flight, so the very next frame
    // commits the choice.
    S()->unk13DC = 30;
    S()->leaving = 0;
    // These values are reset for each case because the commit changes them, and what the first
    // case left behind could make the second pass or fail wrongly.
    MenuInputLock = 0;
    MenuChosenMission = 0xC8;
    MenuSlotTables->updates[5] = MenuScreenFUpdate;
    MenuSlotTables->deferred[0] = nullptr;
    const std::vector<std::string> calls = FrameCalls();
    EXPECT_FALSE(MenuSlotTables->updates[5].Load()) << c.machine;
    EXPECT_TRUE(Has(calls, "ScreenMViewEnter"));
    EXPECT_EQ(MenuUnk4685C4, 7);
    // A MissionEntry of -1 after the sub-screen means that nothing was chosen, so the screen
    // queues its own return with 25. With 7 the menu ends instead: input is locked, the result is
    // 0 and the chosen mission is stored in the first assembly.
    if (c.resumes) {
      EXPECT_EQ(MenuSlotTables->deferred[0].Load().pc, 0x21AF80u);
      EXPECT_EQ(MenuCallArguments->deferred[0], 25);
      EXPECT_TRUE(Has(calls, "LayoutWorkAreaSlot0"));
      EXPECT_TRUE(Has(calls, "LoadMenuFile3106"));
      EXPECT_EQ(MenuModelViewClosing, 1);
      EXPECT_EQ(MenuInputLock, 0);
    } else {
      EXPECT_EQ(MenuInputLock, 1);
      EXPECT_EQ(MenuResult, 0);
      EXPECT_EQ(Assemblies[0]->unk22, 0xC8);
      EXPECT_FALSE(MenuSlotTables->deferred[0].Load());
    }
  }
}

TEST_F(MapScreenClosing, TheSubmenuEndsTheMenuWithItsResultOrBringsTheScreenBack) {
  struct Case {
    i32 kind, answer, result, event, header;
    bool resumes;
  };
  // An answer of 0 leaves the result at -1 and brings the screen back. An answer of 1 ends the
  // menu, with result 5 for kind 1 and result 3 for kind 0, and that last case also changes the
  // frame report to 3 and leaves the header value at 0.
  for (const Case& c :
       {Case{0, 0, -1, 1, 7, true}, Case{1, 1, 5, 1, 7, false}, Case{0, 1, 3, 3, 0, false}}) {
    Stub(SubmenuFrameLoop, [&c](i32) {
      SubmenuKind = c.kind;
      SubmenuQuestionAnswer = c.answer;
    });
    MenuLeaveRequest = 1;
    MenuUnk4685CC = 3;
    S()->unk13DC = 30;
    MenuResult = -1;
    MenuInputLock = 0;
    MenuSlotTables->deferred[0] = nullptr;
    SpotNav->group = 1;
    SpotNav->spot = 4;
    FrameCalls();
    // The position on the map is saved to the profile in all three cases, whether the menu ends or
    // the screen comes back.
    EXPECT_EQ(PlayerProfiles[0]->saved_group, 1);
    EXPECT_EQ(PlayerProfiles[0]->saved_spot, 4);
    EXPECT_EQ(SubmenuProfile.Load(), &PlayerProfiles[0]);
    EXPECT_EQ(SubmenuPlayerData.Load(), &PlayerData[0]);
    EXPECT_EQ(MenuResult, c.result) << c.kind << c.answer;
    EXPECT_EQ(MenuFrameReport, c.event) << c.kind << c.answer;
    EXPECT_EQ(MenuUnk4685C4, c.header) << c.kind << c.answer;
    EXPECT_EQ(MenuInputLock, c.resumes ? 0 : 1);
    if (c.resumes) EXPECT_EQ(MenuCallArguments->deferred[0], 5);
  }
}

}  // namespace
}  // namespace lifted
