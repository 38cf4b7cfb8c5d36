// How the 2D element screens read the held-frame counters of the buttons, and their sounds.
#pragma once

#include "lifted/menu/element_menus/records.h"
#include "lifted/system/sound/routines.h"

namespace lifted::element_screens {

enum Menu2DButton : i32 {
  kUp = 0,
  kDown = 1,
  kLeft = 2,
  kRight = 3,
  kCross = 5,
  kCircle = 7,
};

// Cross, circle and the like act on the first frame they are held.
inline bool Pressed(Menu2DButton button) { return Menu2DButtons[button] == 1; }

// A held direction acts on its first frame, its 24th and every 6th after.
inline bool Repeats(Menu2DButton button) {
  const i32 held = Menu2DButtons[button];
  return held == 1 || (held > 23 && (held - 24) % 6 == 0);
}

inline void PlaySound(i32 sound) { PlaySoundEffect(sound, 127); }

}  // namespace lifted::element_screens
