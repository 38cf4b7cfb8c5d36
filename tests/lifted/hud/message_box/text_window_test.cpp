#include "lifted/hud/message_box/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using TextWindowTest = GameTest;

TEST_F(TextWindowTest, BothResetsClearTheStateAndTimersAndKeepTheModeAndTheText) {
  for (const Fn<void()> reset : {Fn<void()>(ResetTextWindow), Fn<void()>(ResetTextRequest)}) {
    TextWindow->state = 1, TextWindow->element_count = 9, TextWindow->mode = 0x110;
    TextWindow->shown_index = 4, TextWindow->hold_timer = 5, TextWindow->wait_frames = 6;
    TextWindow->panel_height = 64, TextWindow->text_fade_level = 7, TextWindow->text_fade_state = 8;
    TextWindow->elements[0] = 0x1234;
    reset();
    EXPECT_EQ(
        std::vector<i32>({TextWindow->state, TextWindow->element_count, TextWindow->hold_timer,
                          TextWindow->wait_frames, TextWindow->panel_height,
                          TextWindow->text_fade_level, TextWindow->text_fade_state}),
        std::vector<i32>(7, 0));
    EXPECT_EQ(TextWindow->mode, 0x110);
    EXPECT_EQ(TextWindow->shown_index, 4);
    EXPECT_EQ(TextWindow->elements[0], 0x1234u);
  }
}

}  // namespace
}  // namespace lifted
