// Controllers, played by SDL's virtual gamepads.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>

#include "gpu/display/displays.h"
#include "support/display/screen.h"
#include "support/display/virtual_pad.h"
#include "support/display/window_process.h"

namespace ps2gpu {
namespace {

using test::VirtualPad;
using testing::ElementsAre;
using testing::Pair;

// Plugs virtual gamepads into an SDL display and checks what the game would read from them and
// what is sent back. The fixture owns the display, and Frame runs one turn of the game's loop,
// giving the pads' state or nothing when no pad is there. Input goes in through Press and Move and
// shows in the next Frame, while each VirtualPad records the rumbles and packets it receives.
class ControllersTest : public testing::Test {
 protected:
  void SetUp() override {
    test::PrepareForWindows();
    ASSERT_TRUE(display_);
  }

  // As the game does it: events, a picture, the pad.
  std::optional<PadState> Frame() {
    display_->PollEvents();
    display_->PresentPicture(&test::kBlack, 1, 1);
    PadState state;
    return display_->ReadPads(&state) ? std::optional(state) : std::nullopt;
  }

  std::unique_ptr<Display> display_ = CreateSdlDisplay("test", 320, 240, nullptr);
};

TEST_F(ControllersTest, APadIsPluggedPressedRumbledAndUnplugged) {
  EXPECT_FALSE(Frame());
  // Optional, so that the test can unplug this pad halfway while the second one stays.
  std::optional<VirtualPad> first("First");
  VirtualPad second("Second", 0x045E, 0x028E);
  EXPECT_EQ(Frame().value().buttons, 0);
  const std::vector<ControllerInfo> list = display_->ListControllers();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].name, "First");
  EXPECT_EQ(list[1].family, PadFamily::kXbox);

  // In the order of the console's bits, without the triggers' 8 and 9.
  const int buttons[] = {4, 7, 8, 6, 11, 14, 12, 13, -1, -1, 9, 10, 3, 1, 0, 2};
  // The index is the console's bit and the value is SDL's button: SDL's 4, Back, must give bit 0,
  // and its 11, up on the d-pad, bit 4. Each button is let go before the next, so exactly one bit
  // may be set.
  for (int bit = 0; bit < 16; ++bit) {
    if (buttons[bit] < 0) continue;
    first->Press(static_cast<SDL_GamepadButton>(buttons[bit]));
    EXPECT_EQ(Frame().value().buttons, 1 << bit);
    first->Press(static_cast<SDL_GamepadButton>(buttons[bit]), false);
  }
  // Both sticks have been pressed by now, but one after the other; a capture is asked for by the
  // two together, as further down.
  EXPECT_FALSE(display_->TakeCaptureRequest());

  // 4095 is still within the dead zone and reads as the centre, 0x80. One step more counts in
  // full: (4096 + 32768) / 256 = 144, or 0x90.
  first->Move(SDL_GAMEPAD_AXIS_LEFTX, 4095);
  first->Move(SDL_GAMEPAD_AXIS_LEFTY, 4096);
  first->Move(SDL_GAMEPAD_AXIS_RIGHTX, -32768);
  first->Move(SDL_GAMEPAD_AXIS_RIGHTY, 32767);
  // A trigger's travel starts at -32768, so this is 12768 of 65535 steps, or 49 of 255. That is
  // too little to count as the L2 button, while the full right trigger sets R2.
  first->Move(SDL_GAMEPAD_AXIS_LEFT_TRIGGER, -20000);  // A fifth of its travel.
  first->Move(SDL_GAMEPAD_AXIS_RIGHT_TRIGGER, 32767);
  const PadState state = Frame().value();
  EXPECT_THAT((std::array{state.left_x, state.left_y, state.right_x, state.right_y,
                          state.left_trigger, state.right_trigger}),
              ElementsAre(0x80, 0x90, 0x00, 0xFF, 49, 255));
  EXPECT_EQ(state.buttons, pad_button::kR2);

  display_->RumblePad(second.id, 65535, 7);
  Frame();
  display_->RumbleAll(0, 0);
  Frame();
  // The first pad was not rumbling, so even the stop for all pads sends it nothing.
  EXPECT_THAT(first->rumbles, ElementsAre());
  EXPECT_THAT(second.rumbles, ElementsAre(Pair(65535, 7), Pair(0, 0)));

  display_->RumbleAll(1000, 1000);
  // Unplugging a pad in mid-rumble must leave the other in charge of the buttons.
  first.reset();
  second.Press(SDL_GAMEPAD_BUTTON_LEFT_STICK);
  second.Press(SDL_GAMEPAD_BUTTON_RIGHT_STICK);
  EXPECT_EQ(Frame().value().buttons, pad_button::kL3 | pad_button::kR3);
  EXPECT_TRUE(display_->TakeCaptureRequest());
  // No Frame follows, so the stop has to reach the pad within this call.
  display_->StopRumble();
  EXPECT_THAT(second.rumbles.back(), Pair(0, 0));
}

TEST_F(ControllersTest, TriggerEffectsGoOnceToTheChosenPadsThatHaveThem) {
  VirtualPad plain("Plain");
  VirtualPad adaptive("Adaptive", 0x054C, 0x0CE6);
  Frame();
  display_->SetTriggerEffects({TriggerEffect::Kind::kResistance, 10, 20}, {});
  // Two frames with the same effects must send one packet, not two.
  Frame();
  Frame();
  // The adaptive pad is no longer chosen and gets its effects switched off. The plain one is
  // chosen but has no such triggers, so it gets no packet.
  display_->SetTriggerEffectPads({plain.id});
  Frame();

  std::vector<u8> off(47);
  off[0] = 0x0C;
  off[10] = off[21] = 0x05;
  std::vector<u8> resisting = off;
  // The first effect's bytes begin at 21 and the second's at 10; the second is left off here, so
  // its 0x05 stays.
  std::ranges::copy(std::array{0x01, 10, 20}, &resisting[21]);
  EXPECT_THAT(adaptive.packets, ElementsAre(resisting, off));
  EXPECT_THAT(plain.packets, ElementsAre());
}

}  // namespace
}  // namespace ps2gpu
