// Gathers mouse events into two records, one for menus and one for aiming, so that each reader
// takes its own presses. Any thread may call.
#pragma once

#include <mutex>

#include "base/types.h"
#include "gpu/display/input_records.h"
#include "gpu/display/picture.h"

namespace ps2gpu {

class Mouse {
 public:
  // In window pixels; `picture` is where the game's picture lies in the window.
  void MoveTo(float x, float y, Rect picture);
  void AddMotion(float dx, float dy);
  // Buttons 1, 2 and 3 are left, middle and right; others are ignored.
  void SetButton(u8 button, bool down);
  void AddWheel(float notches);
  void Leave();
  void LoseFocus();

  MouseInput TakeInput();
  MouseLook TakeLook();

 private:
  std::mutex mutex_;
  MouseInput input_;
  MouseLook look_;
};

}  // namespace ps2gpu
