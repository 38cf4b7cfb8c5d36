// The ten buttons by which the menus and the launcher are worked, from the keyboard and the first
// controller. For the window's thread.
#pragma once

#include <array>
#include <initializer_list>
#include <optional>

#include "base/types.h"
#include "gpu/display/input_records.h"

namespace gv2::ui {

enum class MenuButton : u8 {
  Toggle,
  Up,
  Down,
  Left,
  Right,
  Confirm,
  Back,
  Reset,
  PrevTab,
  NextTab
};
inline constexpr size_t kMenuButtonCount = 10;

// A set of menu buttons.
class SettingsOverlayButtons {
 public:
  constexpr SettingsOverlayButtons() = default;
  constexpr SettingsOverlayButtons(std::initializer_list<MenuButton> buttons) {
    for (const MenuButton button : buttons) Add(button);
  }

  constexpr bool operator[](MenuButton button) const { return (bits_ & BitOf(button)) != 0; }
  constexpr bool Any() const { return bits_ != 0; }
  constexpr void Add(MenuButton button) { bits_ |= BitOf(button); }
  constexpr void Add(SettingsOverlayButtons others) { bits_ |= others.bits_; }
  constexpr SettingsOverlayButtons Without(SettingsOverlayButtons others) const {
    others.bits_ = static_cast<u16>(bits_ & ~others.bits_);
    return others;
  }

  bool operator==(const SettingsOverlayButtons&) const = default;

 private:
  static constexpr u16 BitOf(MenuButton button) {
    return static_cast<u16>(1 << static_cast<int>(button));
  }

  u16 bits_ = 0;
};

// Whether the window has the focus, or a script stands in for the player.
bool MenuInputWanted();

// The first controller, if there is one.
std::optional<ps2gpu::PadState> ReadMenuPad();

// The buttons that these keys and this controller's buttons hold; the sticks do not count.
SettingsOverlayButtons MenuButtonsOfKeyboard();
SettingsOverlayButtons MenuButtonsOfPad(u16 pad_buttons);

// What is down now, the left stick included; nothing without the focus. Tells the button prompts
// which device was used. Once a frame.
SettingsOverlayButtons PollSettingsOverlayButtons();

struct MenuButtonEvents {
  SettingsOverlayButtons went_down;
  SettingsOverlayButtons fired;  // Went down, or repeats because it is held.
};

// Turns held buttons into presses and repeats.
class MenuButtonRepeat {
 public:
  MenuButtonEvents Update(SettingsOverlayButtons down, u64 now_ns);

 private:
  SettingsOverlayButtons previous_;
  std::array<u64, kMenuButtonCount> next_repeat_ns_{};
};

}  // namespace gv2::ui
