// The options screen's set-up: its items with their controls by kind, the description window,
// and the title bar on its frame.
#include <vector>

#include "lifted/menu/card_pages/routines.h"
#include "lifted/menu/machine_view/routines.h"
#include "lifted/menu/option_pages/routines.h"
#include "lifted/menu/prompt_screens/records.h"
#include "lifted/menu/submenus/routines.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using testing::IsEmpty;

// Checks how OptionsScreenSetUp turns the list of item kinds into windows and controls, and when
// the title bar opens. The set-up walks sub_list, makes a window for each item, finds the item's
// control through OptionControlTable, and finishes with the description window. A table word
// outside the set-up ends the walk with that routine's answer. The window and slider routines are
// stubs, so the tests compare positions and order through their arguments. The title bar is
// created by a separate routine that looks at page_frames and close_timer.
class OptionsScreen : public GameTest {
 public:
  OptionsScreen() {
    SubmenuPagePointer = block;
    SubmenuWorkPointer = work;
    // Word 0 belongs to kind 7 and the kinds above it follow in order, so kind 6 lies below the
    // table and its item gets no control.
    const u32 bodies[] = {0x298B3C, 0x298B60, 0x298BCC, 0x298C60, 0x298CE0, 0x298D60, 0x298DD8};
    for (i32 i = 0; i < 7; ++i) OptionControlTable[i] = bodies[i];
    windows = &Stub(SubmenuInitWindow);
    sliders = &Stub(SubmenuInitNumberWindow);
  }

  Ptr<SubmenuScreenBlock> block = NewBytes(SubmenuScreenBlock::kBytes).As<SubmenuScreenBlock>();
  Ptr<SubmenuWork> work = NewBytes(0x100).As<SubmenuWork>();
  const Calls<Ptr<SubmenuWindow>, i32, i32, i32, i32, i32, i32, u32, F32, F32, F32, F32, F32>*
      windows = nullptr;
  const Calls<Ptr<NumberWindow>, i32, i32, i32, i32, u32, F32, F32, F32, F32, F32, F32, F32, F32>*
      sliders = nullptr;
};

TEST_F(OptionsScreen, EachItemGetsItsWindowAndItsKindsControlAndTheDescriptionOpensLast) {
  SubmenuSubCount = 4;
  const u8 kinds[] = {7, 9, 6, 10};  // A slider, the first toggle, none, the second toggle.
  for (i32 i = 0; i < 4; ++i) block->sub_list[i] = kinds[i];
  // The fades are planted nonzero because the set-up must bring all six to zero.
  PlantFloats(block->description_fades, {1, 2, 3, 4, 5, 6});
  EXPECT_EQ(OptionsScreenSetUp(), 1);
  const F32 h = GuestFloat(24), glide = GuestFloat(4);
  // The slider starts 8 past the item's window, at 16 + 180 + 8 = 204, and ends at 204 + 208 =
  // 412, the same right edge that both pairs of toggles reach.
  EXPECT_THAT(*sliders,
              ElementsAre(FieldsAre(&block->effects_slider, 2, 99, 119, 0, 3u, GuestFloat(204),
                                    GuestFloat(56), GuestFloat(208), h, GuestFloat(16),
                                    GuestFloat(8), GuestFloat(129), GuestFloat(10))));
  // Row i stands at 56 + 32 * i and its unsigned argument is 3 * (i + 1), shared by the item's
  // toggles. The description window takes the next value, 3 * (4 + 1) = 15. Toggle pairs leave a
  // gap of 4: 204 + 112 + 4 = 320 and 204 + 102 + 4 = 310.
  EXPECT_THAT(*windows,
              ElementsAre(FieldsAre(block->item_windows + 0, 5, 125, 150, 255, 134, 45, 3u,
                                    GuestFloat(16), GuestFloat(56), GuestFloat(180), h, glide),
                          FieldsAre(block->item_windows + 1, 5, 125, 150, 255, 134, 45, 6u,
                                    GuestFloat(16), GuestFloat(88), GuestFloat(180), h, glide),
                          FieldsAre(block->toggles[0] + 0, 2, 99, 119, 255, 134, 45, 6u,
                                    GuestFloat(204), GuestFloat(88), GuestFloat(112), h, glide),
                          FieldsAre(block->toggles[0] + 1, 2, 99, 119, 255, 134, 45, 6u,
                                    GuestFloat(320), GuestFloat(88), GuestFloat(92), h, glide),
                          FieldsAre(block->item_windows + 2, 5, 125, 150, 255, 134, 45, 9u,
                                    GuestFloat(16), GuestFloat(120), GuestFloat(180), h, glide),
                          FieldsAre(block->item_windows + 3, 5, 125, 150, 255, 134, 45, 12u,
                                    GuestFloat(16), GuestFloat(152), GuestFloat(180), h, glide),
                          FieldsAre(block->toggles[1] + 0, 2, 99, 119, 255, 134, 45, 12u,
                                    GuestFloat(204), GuestFloat(152), GuestFloat(102), h, glide),
                          FieldsAre(block->toggles[1] + 1, 2, 99, 119, 255, 134, 45, 12u,
                                    GuestFloat(310), GuestFloat(152), GuestFloat(102), h, glide),
                          FieldsAre(&block->description_window, 5, 125, 150, 255, 134, 45, 15u,
                                    GuestFloat(16), GuestFloat(396), GuestFloat(608),
                                    GuestFloat(32), glide)));
  EXPECT_EQ(block->options_opening, 1);
  EXPECT_EQ(block->cursor_moved, 1);
  EXPECT_EQ(block->cursor_row, 1);
  for (i32 i = 0; i < 6; ++i) EXPECT_EQ(block->description_fades[i], GuestFloat(0));
  EXPECT_EQ(work->bars[0]->slot_request, 10);
}

TEST_F(OptionsScreen, AControlWordOutsideTheSetUpEndsItThereWithThatRoutinesAnswer) {
  constexpr u32 kElsewhere = 0x100400;
  OptionControlTable[0] = kElsewhere;
  // The answer 0 differs from the 1 of a completed set-up, so seeing 0 proves that the routine's
  // own answer is passed on.
  const auto& elsewhere = Stub(Fn<i32()>(kElsewhere), [] { return 0; });
  SubmenuSubCount = 3;
  const u8 kinds[] = {9, 7, 10};  // The second item's control leads out.
  for (i32 i = 0; i < 3; ++i) block->sub_list[i] = kinds[i];
  EXPECT_EQ(OptionsScreenSetUp(), 0);
  EXPECT_EQ(elsewhere.size(), 1u);
  // Items 0 and 1 and item 0's toggle; neither the third item nor the description window.
  EXPECT_EQ(windows->size(), 4u);
  // The flag is raised only at the end of a full set-up, so leaving early keeps it at 0.
  EXPECT_EQ(block->options_opening, 0);
}

TEST_F(OptionsScreen, WithNoItemsOnlyTheDescriptionWindowIsSetUp) {
  SubmenuSubCount = 0;
  EXPECT_EQ(OptionsScreenSetUp(), 1);
  EXPECT_THAT(*sliders, IsEmpty());
  ASSERT_EQ(windows->size(), 1u);
  // Element 7 is the unsigned argument. With no items before it, the description window takes the
  // first value, 3 * (0 + 1) = 3.
  EXPECT_EQ(std::get<7>((*windows)[0]), 3u);
}

TEST_F(OptionsScreen, TheTitleBarOpensOnFrameFiveUnlessThePageIsClosing) {
  const auto& bars = Stub(CreateMenuWindow);
  // The frame is compared for equality: 4, 8 and -1 open nothing, so only the 5 in this list leads
  // to a call.
  for (const i32 frame : {4, 5, 8, -1}) {
    block->page_frames = frame;
    OptionsScreenCreateTitleWindow();
  }
  block->page_frames = 5;
  // On the very frame that opens the bar, a running close timer is enough to prevent it.
  block->close_timer = 1;
  OptionsScreenCreateTitleWindow();
  EXPECT_THAT(bars, ElementsAre(FieldsAre(work->bars + 0)));
}

}  // namespace
}  // namespace lifted
