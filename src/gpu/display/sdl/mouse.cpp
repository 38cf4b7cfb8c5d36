/*
 * Keeps two records of the same mouse events under one mutex. Each Take hands over its own record
 * and leaves the other alone, so a click read by a menu is still there for aiming.
 */
#include "gpu/display/sdl/mouse.h"

#include <utility>

namespace ps2gpu {

void Mouse::MoveTo(float x, float y, Rect picture) {
  std::lock_guard lock(mutex_);
  // The first position after Leave counts as movement, even at the same spot.
  if (!input_.valid || x != input_.x || y != input_.y) input_.moved = look_.moved = true;
  input_.valid = look_.valid = true;
  input_.x = x;
  input_.y = y;
  // Runs from 0 to 1 across the picture and goes beyond that outside it.
  look_.u = (x - static_cast<float>(picture.left)) / static_cast<float>(picture.width);
  look_.v = (y - static_cast<float>(picture.top)) / static_cast<float>(picture.height);
}

void Mouse::AddMotion(float dx, float dy) {
  std::lock_guard lock(mutex_);
  look_.dx += dx;
  look_.dy += dy;
}

void Mouse::SetButton(u8 button, bool down) {
  if (button < 1 || button > 3) return;
  const u32 bit = 1u << (button - 1);
  const auto apply = [&](auto& record) {
    record.held = down ? record.held | bit : record.held & ~bit;
    // Stays set after the release, so that a click shorter than the time between two reads is not
    // lost.
    if (down) record.pressed |= bit;
  };
  std::lock_guard lock(mutex_);
  apply(input_);
  apply(look_);
}

void Mouse::AddWheel(float notches) {
  std::lock_guard lock(mutex_);
  input_.wheel += notches;
  look_.wheel += notches;
}

void Mouse::Leave() {
  std::lock_guard lock(mutex_);
  input_.valid = look_.valid = false;
  input_.held = look_.held = 0;
}

void Mouse::LoseFocus() {
  std::lock_guard lock(mutex_);
  look_.held = 0;
}

MouseInput Mouse::TakeInput() {
  std::lock_guard lock(mutex_);
  // State that lasts is carried over; the fields not named here go back to their defaults.
  return std::exchange(input_, {input_.valid, input_.x, input_.y, input_.held});
}

MouseLook Mouse::TakeLook() {
  std::lock_guard lock(mutex_);
  return std::exchange(look_, {look_.valid, look_.u, look_.v, look_.held});
}

}  // namespace ps2gpu
