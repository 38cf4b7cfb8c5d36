// The options page's frame: levels, on/off options, the cursor, the opening and the closing.
#include <vector>

#include "lifted/menu/frame/routines.h"
#include "lifted/menu/machine_view/routines.h"
#include "lifted/menu/option_pages/routines.h"
#include "lifted/menu/page_menus/routines.h"
#include "lifted/menu/submenus/routines.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"
#include "lifted/records/profile.h"
#include "lifted/system/sound/routines.h"
#include "options_cases.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using testing::IsEmpty;

// Runs the options page's update one frame at a time on a block set up by hand, and checks the
// levels, the on/off bytes, the cursor and the closing. The fixture makes its block and profile 1
// current, and puts recording stubs in place of the window, sound, driver and fade routines. A
// test may replace the items with SetItems, calls Running to put the page past its opening, and
// then calls Frame with a pad word. Frame empties the window log alone; the other logs add up over
// the frames.
inline constexpr u64 kUp = 0x10, kRight = 0x20, kDown = 0x40, kLeft = 0x80;
inline constexpr u64 kConfirm = 0x20000000, kCancel = 0x40000000;
inline constexpr u8 kPage = 4;

class OptionsPage : public GameTest {
 public:
  OptionsPage() {
    SubmenuPagePointer = block.As<SubmenuPageRecord>();
    SubmenuProfile = PlayerProfiles[1];
    block->page = kPage;
    PlantOptionsCases();
    // Items 0 and 1 are the effects and music levels, items 2 to 5 the four on/off options. Kind
    // 12, the leave item, is not among them and is listed by the tests that need it.
    SetItems({7, 8, 9, 10, 11, 13});
    // Stands for the window's animation: with `settle` on, a window counts as fully opened or
    // closed after one update, and with it off its `settled` byte is left alone.
    Stub(SubmenuUpdateWindow, [this](Ptr<SubmenuWindow> window) {
      updated.push_back(window);
      if (settle) window->settled = 1;
    });
    sliders = &Stub(SubmenuUpdateNumberWindow);
    fades = &Stub(ApproachFloat);
    sounds = &Stub(PlaySoundEffect);
    Stub(SoundDriverCall, [this](i64 wait, i32 command, VarArgs words) {
      driver.emplace_back(wait, command, words.Next<i32>());
      return 0;
    });
    timings = &Stub(MenuSetRepeatTiming);
    widgets = &Stub(RequestWindowsClose);
  }

  void SetItems(const std::vector<u8>& kinds) {
    SubmenuSubCount = static_cast<i32>(kinds.size());
    for (size_t i = 0; i < kinds.size(); ++i) block->sub_list[static_cast<i32>(i)] = kinds[i];
  }

  // The page as it stands once every window has opened, the cursor on item `index`.
  void Running(i32 index) {
    settle = true;
    for (i32 i = 0; i < 6; ++i) block->item_windows[i]->state = 1;
    block->description_window->state = 1;
    block->options_opening = 0;
    block->cursor_moved = 0;
    block->unk4320 = static_cast<i16>(index);
    // The second halfword runs one ahead of the first: item 2 is held as 2 and 3.
    block->unk4322 = static_cast<i16>(index + 1);
    // Past the 16 from which cancel is taken, so a test that wants it refused has to lower this.
    block->ready_frames = 30;
  }

  // The page's update alone, `input` as the first pad's word and its log afresh; gives its answer.
  i32 Frame(u64 input) {
    MenuInputBlock[0]->all = input;
    updated.clear();
    return OptionsScreenUpdate();
  }

  std::vector<i32> Sounds() const {
    std::vector<i32> ids;
    for (const auto& call : *sounds) ids.push_back(std::get<0>(call));
    return ids;
  }

  Ptr<SubmenuScreenBlock> block = NewBytes(SubmenuPageRecord::kBytes).As<SubmenuScreenBlock>();
  Ptr<PlayerOptions> options = &PlayerProfiles[1]->options;
  bool settle = false;
  std::vector<Ptr<SubmenuWindow>> updated;
  Calls<i64, i32, i32> driver;
  const Calls<Ptr<NumberWindow>>* sliders = nullptr;
  const Calls<Ptr<F32>, F32, F32>* fades = nullptr;
  const Calls<i32, i32>* sounds = nullptr;
  const Calls<u32, i64, i64>* timings = nullptr;
  const Calls<i32, i32, i32>* widgets = nullptr;
};

// The level stops at 1 and at 127. Confirm steps up as right does, so 40 becomes 41, and 127
// stays.
TEST_F(OptionsPage, TheEffectsLevelStaysWithinItsRangeAndReachesTheDriverInEveryFrame) {
  struct Case {
    u8 level;
    u64 input;
    u8 after;
  };
  for (const Case& c : std::vector<Case>{{1, kLeft, 1},
                                         {2, kLeft, 1},
                                         {126, kRight, 127},
                                         {127, kRight, 127},
                                         {127, kConfirm, 127},
                                         {40, kConfirm, 41},
                                         {40, 0, 40}}) {
    SCOPED_TRACE(c.level);
    Running(0);
    options->volume = c.level;
    // The driver log is emptied for each case, while the sound log can only be read through its
    // const pointer and is compared by its growth.
    driver.clear();
    const size_t before = sounds->size();
    EXPECT_EQ(Frame(c.input), kPage);
    EXPECT_EQ(options->volume, c.after);
    // Sent even in the frame without input: level 40 goes out as 40 * 129 = 5160.
    EXPECT_THAT(driver, ElementsAre(FieldsAre(1, 0x30, c.after * 129)));
    // A press at a limit still plays its sound though the level does not change.
    EXPECT_EQ(sounds->size() - before, c.input != 0 ? 1u : 0u);
  }
  EXPECT_THAT(Sounds(), testing::Each(1012));
  // The limits are what the driver's command takes: 129 to 0x3FFF.
  EXPECT_EQ(127 * 129, 0x3FFF);
}

TEST_F(OptionsPage, TheMusicLevelChangesWithoutTheDriverAndReachesTheFirstPlayerOnlyOnRequest) {
  Running(1);
  options->music_volume = 50;
  PlayerProfiles[0]->options->music_volume = 9;
  Frame(kRight);
  EXPECT_EQ(options->music_volume, 51);
  EXPECT_EQ(PlayerProfiles[0]->options->music_volume, 9);

  // With this field set, the new level is also copied to profile record 0: the step from 51 to 50
  // takes record 0 from 9 straight to 50, not to 8.
  MenuScreenStates->screen_k_entries = 1;
  Frame(kLeft);
  EXPECT_EQ(options->music_volume, 50);
  EXPECT_EQ(PlayerProfiles[0]->options->music_volume, 50);
  EXPECT_THAT(driver, IsEmpty());
  EXPECT_THAT(Sounds(), ElementsAre(1012, 1012));
}

TEST_F(OptionsPage, LeftRightAndConfirmSwitchTheOptionUnderTheCursor) {
  const Ptr<PlayerProfileRecord> profile = PlayerProfiles[1];
  // Item `item` owns byte `item - 2`, since items 0 and 1 are the levels; the last byte lies apart
  // from the other three.
  const std::vector<Ptr<u8>> bytes = {profile.As<u8>(0x292), profile.As<u8>(0x293),
                                      profile.As<u8>(0x294), profile.As<u8>(0x49)};
  for (i32 item = 2; item < 6; ++item) {
    SCOPED_TRACE(item);
    const Ptr<u8> byte = bytes[item - 2];
    Running(item);
    *byte = 0;
    Frame(kLeft);
    EXPECT_EQ(*byte, 1);
    Frame(kRight);
    EXPECT_EQ(*byte, 0);
    *byte = 2;  // Any value but 0 reads as on.
    Frame(kConfirm);
    EXPECT_EQ(*byte, 0);
  }
  EXPECT_EQ(sounds->size(), 12u);
  EXPECT_THAT(Sounds(), testing::Each(1001));
}

TEST_F(OptionsPage, TogglesHighlightTheirChosenSideAndMarkTheItemUnderTheCursor) {
  const Ptr<PlayerProfileRecord> profile = PlayerProfiles[1];
  Running(2);
  profile->options->sound_variant = 1;  // Option 1 on: its right choice.
  profile->options->show_messages = 1;  // Option 2 reads 0 as its right choice.
  profile->options->vibration = 0;      // Option 3: 0 picks its right choice.
  profile->uses_profile_factor = 0;     // Option 4 off: its left choice.
  // With 5 planted on every right side, a chosen one shows by keeping its 5 and one not chosen by
  // falling to 0. A chosen left side starts at 1.
  for (i32 t = 0; t < 4; ++t) block->toggles[t][1]->glow_phase = 5;  // A running highlight.
  Frame(0);
  EXPECT_EQ(block->toggles[0][0]->glow_phase, 0);
  EXPECT_EQ(block->toggles[0][1]->glow_phase, 5);
  EXPECT_EQ(block->toggles[1][0]->glow_phase, 1);
  EXPECT_EQ(block->toggles[1][1]->glow_phase, 0);
  EXPECT_EQ(block->toggles[2][0]->glow_phase, 0);
  EXPECT_EQ(block->toggles[2][1]->glow_phase, 5);
  EXPECT_EQ(block->toggles[3][0]->glow_phase, 1);
  EXPECT_EQ(block->toggles[3][1]->glow_phase, 0);
  EXPECT_EQ(block->toggles[0][0]->ornaments, 1);
  EXPECT_EQ(block->toggles[0][1]->ornaments, 1);
  EXPECT_EQ(block->toggles[1][0]->ornaments, 0);
  EXPECT_EQ(block->item_windows[2]->glow_phase, 1);
  EXPECT_EQ(block->item_windows[0]->glow_phase, 0);
}

TEST_F(OptionsPage, TheCursorWrapsAndALevelItemGetsTheFastRepeat) {
  SetItems({7, 12, 9});
  Running(0);
  Frame(kUp);
  EXPECT_EQ(block->unk4320, 2);
  EXPECT_EQ(block->unk4322, 3);
  Frame(kDown);
  EXPECT_EQ(block->unk4320, 0);
  // Up and down together leave it where it was, with two sounds and the timing set again.
  Frame(kUp | kDown);
  EXPECT_EQ(block->unk4320, 0);
  EXPECT_EQ(block->cursor_moved, 0);
  // Two calls for each frame that moved the cursor: -1 and -1 on landing at the kind 9 item, 20
  // and 1 on landing at the level.
  EXPECT_THAT(*timings,
              ElementsAre(FieldsAre(4u, -1, -1), FieldsAre(8u, -1, -1), FieldsAre(4u, 20, 1),
                          FieldsAre(8u, 20, 1), FieldsAre(4u, 20, 1), FieldsAre(8u, 20, 1)));
  EXPECT_EQ(sounds->size(), 4u);
  // The timing is set only in frames in which the cursor moved.
  Frame(0);
  EXPECT_EQ(timings->size(), 6u);
}

TEST_F(OptionsPage, WithoutItemsADirectionMovesNothingRatherThanDividingByZero) {
  SetItems({});
  Running(0);
  EXPECT_EQ(Frame(kUp | kDown), kPage);
  EXPECT_EQ(block->unk4322, 1);
  EXPECT_EQ(block->cursor_moved, 0);
  // Both presses are still heard, while the cursor pair keeps the 0 and 1 that Running gave it.
  EXPECT_THAT(Sounds(), ElementsAre(1001, 1001));
}

TEST_F(OptionsPage, WhileTheWindowsOpenOnlyCancelIsTakenAndTheGateOpensOnceAllRest) {
  SetItems({7, 12});
  Running(0);
  // Running leaves the page fully open, so the opening state is put back over it.
  settle = false;
  for (i32 i = 0; i < 2; ++i) block->item_windows[i]->state = 0;
  block->description_window->state = 0;
  block->options_opening = 1;
  // One short of the 16 that cancel needs, so the cancel in the next frame is refused too.
  block->ready_frames = 15;
  options->volume = 10;
  Frame(kRight | kDown | kCancel);
  EXPECT_EQ(options->volume, 10);
  EXPECT_EQ(block->unk4320, 0);
  EXPECT_THAT(*sounds, IsEmpty());
  EXPECT_EQ(block->options_opening, 1);
  EXPECT_EQ(block->options_open, 0);
  // The descriptions do not fade until their window is open.
  EXPECT_THAT(*fades, IsEmpty());

  settle = true;
  for (i32 i = 0; i < 2; ++i) block->item_windows[i]->state = 1;
  block->description_window->state = 1;
  Frame(0);
  EXPECT_EQ(block->options_opening, 0);
  EXPECT_EQ(block->options_open, 1);
  const F32 step = GuestFloat(16);
  EXPECT_THAT(*fades, ElementsAre(FieldsAre(block->description_fades + 0, GuestFloat(128), step),
                                  FieldsAre(block->description_fades + 1, GuestFloat(0), step)));
  // The sliders show the levels.
  EXPECT_EQ(block->effects_slider->number, 10);
  EXPECT_THAT(*sliders,
              ElementsAre(FieldsAre(&block->effects_slider), FieldsAre(&block->effects_slider)));
}

TEST_F(OptionsPage, TheLeaveItemClosesThePageAndReturnsPageSixOnceEverythingHasClosed) {
  SetItems({7, 12, 10});
  Running(1);
  // Confirm wins over cancel in the same frame: the sound is 1002 and the page 6, not cancel's
  // 1003 and page 1.
  EXPECT_EQ(Frame(kConfirm | kCancel), kPage);
  EXPECT_THAT(Sounds(), ElementsAre(1002));
  EXPECT_EQ(block->next_page, 6);
  EXPECT_EQ(block->close_timer, 1);
  EXPECT_THAT(updated, IsEmpty());
  EXPECT_THAT(*widgets, ElementsAre(FieldsAre(10, 10, 1)));
  for (i32 i = 0; i < 3; ++i) EXPECT_EQ(block->item_windows[i]->state, 2);
  EXPECT_EQ(block->effects_slider->state, 2);
  EXPECT_EQ(block->toggles[1][0]->state, 2);
  EXPECT_EQ(block->toggles[1][1]->state, 2);
  EXPECT_EQ(block->description_window->state, 2);
  // Controls of kinds not listed stay as they were.
  EXPECT_EQ(block->music_slider->state, 0);
  EXPECT_EQ(block->toggles[0][0]->state, 0);

  // The item windows close at once here, but the page waits out its counter.
  i32 frames = 0;
  i32 next = kPage;
  // The bound of 40 ends the loop if the page never leaves. The counter starts at 1 and gains one
  // a frame, so it reaches 16 in the fifteenth.
  while (next == kPage && frames < 40) {
    next = Frame(0);
    ++frames;
  }
  EXPECT_EQ(next, 6);
  EXPECT_EQ(block->close_timer, 16);
  EXPECT_EQ(frames, 15);
  EXPECT_THAT(Sounds(), ElementsAre(1002));
}

TEST_F(OptionsPage, CancelIsTakenFromTheSeventeenthFrameAndLeavesForPageOne) {
  SetItems({8});
  Running(0);
  block->ready_frames = 15;
  Frame(kCancel);
  EXPECT_EQ(block->close_timer, 0);
  block->ready_frames = 16;
  Frame(kCancel);
  EXPECT_EQ(block->close_timer, 1);
  EXPECT_THAT(Sounds(), ElementsAre(1003));
  EXPECT_EQ(block->music_slider->state, 2);

  // Not all item windows closed: the page stays, whatever the counter says.
  settle = false;
  // With `settle` off the stub leaves this 0 in place, so the window is held in its closing and
  // the page stays even at 200.
  block->item_windows[0]->settled = 0;
  block->close_timer = 200;
  EXPECT_EQ(Frame(0), kPage);
  settle = true;
  block->item_windows[0]->state = 2;
  // Now the stub settles the window; the two frames have taken the counter from 200 to 202.
  EXPECT_EQ(Frame(0), 1);
  EXPECT_EQ(block->close_timer, 202);
  block->close_timer = 255;
  Frame(0);
  // Held at 255, the counter does not wrap to 0, from where it would have to count up to 16 again.
  EXPECT_EQ(block->close_timer, 255);
}

}  // namespace
}  // namespace lifted
