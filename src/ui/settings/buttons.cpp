/*
 * Gathers keyboard, controller buttons and left stick into one set of held menu buttons, then
 * times presses and repeats from it. PollSettingsOverlayButtons does the gathering and tells the
 * prompt selection which device was used. MenuButtonRepeat works from the sets and the clock it is
 * given, so each user can keep its own timing. The last keyboard state is shared by all callers of
 * the poll, which therefore belongs to one thread.
 */
#include "ui/settings/buttons.h"

#include <array>

#include "gpu/display/window/input.h"
#include "gpu/display/window/window.h"
#include "runtime/services/pad/input_script.h"
#include "ui/prompts/selection.h"

namespace gv2::ui {
namespace {

using enum MenuButton;

// Windows virtual-key codes; for letters these equal the capital's character code.
constexpr u32 kF9 = 0x78, kUp = 0x26, kDown = 0x28, kLeft = 0x25, kRight = 0x27;
constexpr u32 kEnter = 0x0D, kEscape = 0x1B, kDelete = 0x2E, kBackspace = 0x08;
constexpr u32 kPageUp = 0x21, kPageDown = 0x22, kQ = 'Q', kE = 'E';

// Pad bits: select, l3, r3, start, up, right, down, left, l2, r2, l1, r1, triangle, circle,
// cross, square.
constexpr u16 Bit(int button) { return static_cast<u16>(1 << button); }
// Each constant is a mask, not a bit number: cross, bit 14, is 0x4000.
constexpr u16 kPadL3 = Bit(1), kPadR3 = Bit(2), kPadUp = Bit(4), kPadRight = Bit(5);
constexpr u16 kPadDown = Bit(6), kPadLeft = Bit(7), kPadL1 = Bit(10), kPadR1 = Bit(11);
constexpr u16 kPadTriangle = Bit(12), kPadCircle = Bit(13), kPadCross = Bit(14);

// Both ends are exclusive, so a stick from 64 to 192 presses nothing.
constexpr u8 kStickLow = 64, kStickHigh = 192;

// A script of keys stands in for the player, and for the window's focus.
bool Scripted() { return ps2host::GetInputScript().HasKeys(); }

// The keys held at the last poll, kept to tell a new press from a held key.
SettingsOverlayButtons previous_keyboard;

}  // namespace

bool MenuInputWanted() { return ps2host::GameWindowFocused() || Scripted(); }

std::optional<ps2gpu::PadState> ReadMenuPad() {
  const ps2gpu::Display* display = ps2host::CurrentDisplay();
  ps2gpu::PadState pad;
  if (display == nullptr || !display->ReadPads(&pad)) return std::nullopt;
  return pad;
}

SettingsOverlayButtons MenuButtonsOfKeyboard() {
  using ps2host::KeyDown;
  SettingsOverlayButtons buttons;
  const auto add = [&](MenuButton button, bool down) {
    if (down) buttons.Add(button);
  };
  add(Toggle, KeyDown(kF9));
  add(Up, KeyDown(kUp));
  add(Down, KeyDown(kDown));
  add(Left, KeyDown(kLeft));
  add(Right, KeyDown(kRight));
  add(Confirm, KeyDown(kEnter));
  add(Back, KeyDown(kEscape));
  add(Reset, KeyDown(kDelete) || KeyDown(kBackspace));
  add(PrevTab, KeyDown(kPageUp) || KeyDown(kQ));
  add(NextTab, KeyDown(kPageDown) || KeyDown(kE));
  return buttons;
}

SettingsOverlayButtons MenuButtonsOfPad(u16 pad) {
  SettingsOverlayButtons buttons;
  const auto add = [&](MenuButton button, u16 bits) {
    // All the bits must be held, so Toggle needs L3 and R3 together (0x0006); L3 alone gives
    // 0x0002 and fails.
    if ((pad & bits) == bits) buttons.Add(button);
  };
  add(Toggle, kPadL3 | kPadR3);
  add(Up, kPadUp);
  add(Down, kPadDown);
  add(Left, kPadLeft);
  add(Right, kPadRight);
  add(Confirm, kPadCross);
  add(Back, kPadCircle);
  add(Reset, kPadTriangle);
  add(PrevTab, kPadL1);
  add(NextTab, kPadR1);
  return buttons;
}

SettingsOverlayButtons PollSettingsOverlayButtons() {
  if (!MenuInputWanted()) {
    // Forgetting the keys makes one still held when the focus returns count as newly used.
    previous_keyboard = {};
    return {};
  }
  const SettingsOverlayButtons keyboard = MenuButtonsOfKeyboard();
  // Only a new press is noted; a key held down would otherwise claim the prompts on every poll.
  // Scripted keys say nothing about the player's device.
  if (keyboard.Without(previous_keyboard).Any() && !Scripted()) NoteKeyboardActivity();
  previous_keyboard = keyboard;

  SettingsOverlayButtons buttons = keyboard;
  if (const std::optional<ps2gpu::PadState> pad = ReadMenuPad()) {
    // Comes after the keyboard's note, so a controller used in the same poll replaces it as the
    // latest device.
    NotePadActivity(*pad);
    buttons.Add(MenuButtonsOfPad(pad->buttons));
    // Low values are up and left. A diagonal adds two buttons.
    if (pad->left_y < kStickLow) buttons.Add(Up);
    if (pad->left_y > kStickHigh) buttons.Add(Down);
    if (pad->left_x < kStickLow) buttons.Add(Left);
    if (pad->left_x > kStickHigh) buttons.Add(Right);
  }
  return buttons;
}

MenuButtonEvents MenuButtonRepeat::Update(SettingsOverlayButtons down, u64 now_ns) {
  constexpr u64 kFirstRepeatNs = 340'000'000, kRepeatNs = 95'000'000;
  MenuButtonEvents events;
  for (size_t i = 0; i < kMenuButtonCount; ++i) {
    const auto button = static_cast<MenuButton>(i);
    if (!down[button]) continue;
    if (!previous_[button]) {
      events.went_down.Add(button);
      events.fired.Add(button);
      // A button held from 0 ms fires at 0, 340 and 435 ms if polled at those times. Each delay
      // counts from the poll that fired, so a late poll gives one repeat, not a burst. A new press
      // overwrites the old deadline.
      next_repeat_ns_[i] = now_ns + kFirstRepeatNs;
    } else if (now_ns >= next_repeat_ns_[i]) {
      events.fired.Add(button);
      next_repeat_ns_[i] = now_ns + kRepeatNs;
    }
  }
  previous_ = down;
  return events;
}

}  // namespace gv2::ui
