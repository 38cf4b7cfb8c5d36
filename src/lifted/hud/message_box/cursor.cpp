// A cursor button a frame, repeating while it is held, and a sound effect with the menus' usual
// volume and priority.
#include "lifted/hud/message_box/routines.h"
#include "lifted/records/pad.h"
#include "lifted/system/sound/routines.h"

namespace lifted {
namespace {

// Highest priority first.
constexpr u32 kCursorButtons[] = {0x400, 0x800, 0x40,
                                  0x10,  0x20,  0x80};  // L1 R1 down up right left
constexpr u32 kAnyCursorButton = 0xCF0;
constexpr i32 kFirstRepeatAfter = 30;

u32 FirstOf(u32 buttons) {
  for (const u32 button : kCursorButtons) {
    if ((buttons & button) != 0) return button;
  }
  return 0;
}

constexpr u32 kPresetVolume = 0x80;
constexpr u32 kPresetPriority = 60;

}  // namespace

// A button counts on the frame it goes down, again after 30 frames held, and then every
// `repeat_delay` + 1 frames; one that goes down wins over one that is only held.
u32 GetRepeatedCursorButton::Body(i32 repeat_delay) {
  const u32 held = PadEdgeWords[0]->held;
  if ((held & kAnyCursorButton) != 0) {
    CursorRepeatCounter = CursorRepeatCounter + 1;
  } else {
    CursorRepeatCounter = 0;
  }
  u32 repeat = 0;
  if (CursorRepeatCounter > kFirstRepeatAfter) {
    repeat = FirstOf(held);
    if (repeat != 0) CursorRepeatCounter = kFirstRepeatAfter - repeat_delay;
  }
  const u32 pressed = PadEdgeWords[0]->up_before;
  const u32 first_pressed = FirstOf(held & pressed);
  return first_pressed != 0 ? first_pressed : repeat;
}

i32 PlaySoundEffectPreset::Body(i32 effect) {
  return PlaySoundEffect(effect, kPresetPriority << 16 | kPresetVolume);
}

}  // namespace lifted
