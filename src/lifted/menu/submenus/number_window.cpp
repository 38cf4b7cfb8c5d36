// Number windows: a framed rectangle with one number, which opens from a tall strip on its centre
// in six steps while fading in, and closes flattening onto its centre line while fading out.
#include "lifted/menu/machine_view/routines.h"
#include "lifted/menu/submenus/routines.h"

namespace lifted {

namespace {

// Animates a number window's rectangle and alpha, one step per update, for the drawers to read.
// Init stores the target and leaves the state new; the first update sets up the opening and takes
// its first step at once, and closing begins when the state is changed to closing from outside.
// Both animations move only the top-left corner, then derive the size from it so that the
// rectangle stays centred on its target. The settled count stays 0 while the size is still
// changing and rises once it has arrived.
constexpr i32 kOpaque = 128;

// Stops at 255 because a wrap to 0 would restart the opening's movement and make the drawers take
// the window for an animating one.
void CountSettled(Ptr<NumberWindow> window) {
  const u8 settled = window->settled;
  if (settled != 255) window->settled = static_cast<u8>(settled + 1);
}

// Each waiting update uses up one unit: a delay of 3 skips three updates and the fourth animates.
// Closing spends whatever the opening left.
bool Delayed(Ptr<NumberWindow> window) {
  const u8 delay = window->delay;
  if (delay == 0) return false;
  window->delay = static_cast<u8>(delay - 1);
  return true;
}

// The size that mirrors the current corner about the target's centre.
void SpanFromCorner(Ptr<NumberWindow> window) {
  F32 t;
  // Both branches measure from the corner to the target's centre. With target_y 100, target_height
  // 40 and y 50, t is 20 + 50 = 70 and the height 140, still centred on 120.
  if (window->target_x > window->x) {
    t = window->target_width * 0.5f + (window->target_x - window->x);
  } else {
    t = window->target_width * 0.5f - (window->x - window->target_x);
  }
  window->width = t + t;
  if (window->target_y > window->y) {
    t = window->target_height * 0.5f + (window->target_y - window->y);
  } else {
    t = window->target_height * 0.5f - (window->y - window->target_y);
  }
  window->height = t + t;
}

i32 FadeAlpha(i32 alpha, F32 target, F32 step, u32 return_address) {
  const Local<F32> level;
  *level = ToFloat(alpha);
  ApproachFloat.From(return_address, level, target, step);
  // Alpha is stored whole, so the fraction of a step is lost at every update instead of adding up.
  return Trunc(*level);
}

void SetUpOpening(Ptr<NumberWindow> window) {
  const F32 half_width = window->target_width * 0.5f;
  const F32 half_height = window->target_height * 0.5f;
  const F32 step = half_width / 6.0f;
  window->state = kSubmenuOpening;
  window->settled = 0;
  window->alpha = 0;
  window->width = 0.0f;
  window->x = window->target_x + half_width;
  window->y = window->target_y - half_height;
  window->height = 0.0f;
  window->travel = 0.0f;
  window->opening_step = step;
  // Travel after n steps is n * step, so the rise above the target is 50 / n: 50, 25, 16.7, 12.5,
  // 10, and then the corner snaps into place.
  window->overshoot_numerator = step * 50.0f;
  window->closing_frames = 0;
}

void Open(Ptr<NumberWindow> window) {
  if (Delayed(window)) return;
  if (window->settled == 0) {
    const F32 left = window->x - window->opening_step;
    const F32 travel = window->travel + window->opening_step;
    window->travel = travel;
    // A target of no width gives a step of 0 and goes straight to the snap, so the division by
    // travel is not reached.
    if (window->target_x < left) {
      window->x = left;
      const F32 overshoot = window->overshoot_numerator / travel;
      window->overshoot = overshoot;
      window->y = window->target_y - overshoot;
    } else {
      window->x = window->target_x;
      window->y = window->target_y;
    }
    SpanFromCorner(window);
    // The fade runs only while settled is 0, so alpha must arrive by the update that reaches the
    // full size.
    if (window->alpha != kOpaque) {
      window->alpha = FadeAlpha(window->alpha, 128.0f, 128.0f / 5.0f, 0x292EC8);
    }
  }
  // Exact comparison works because the snapped corner makes the size twice half the target's.
  if (window->width != window->target_width || window->height != window->target_height) {
    window->settled = 0;
  } else {
    CountSettled(window);
  }
}

void Close(Ptr<NumberWindow> window) {
  if (Delayed(window)) return;
  if (window->height == 0.0f) {
    CountSettled(window);
    return;
  }
  const i32 frames = window->closing_frames + 1;
  window->closing_frames = frames;
  // Travel still holds the opening's summed distance; here it becomes a speed and must start from
  // 0.
  if (frames == 1) {
    window->fall_speed = 0.0f;
    window->travel = 0.0f;
  }
  // The squares run 4, 9, 16 and so on, and add to the speed, so the sides fly out ever faster.
  const u32 next = static_cast<u32>(window->closing_frames + 1);
  const F32 growth = UnsignedToFloat(next * next);
  const F32 widen = window->travel + growth * NumberWindowWidenFactor;
  const F32 fall = window->fall_speed + NumberWindowFallAcceleration;
  window->fall_speed = fall;
  window->travel = widen;
  window->x = window->x - widen;
  const F32 top = window->y + fall;
  const F32 centre = window->target_y + window->target_height * 0.5f;
  // Held at the centre line, since a top edge below it would give a negative height.
  window->y = top < centre ? top : centre;
  SpanFromCorner(window);
  if (window->alpha != 0) {
    window->alpha = FadeAlpha(window->alpha, 0.0f, NumberWindowFadeOutStep, 0x2930AC);
  }
  if (window->height == 0.0f) {
    CountSettled(window);
  } else {
    window->settled = 0;
  }
}

}  // namespace

// The window starts of no size and transparent; the first update sets up its opening.
void SubmenuInitNumberWindow::Body(Ptr<NumberWindow> window, i32 red, i32 green, i32 blue,
                                   i32 number, u32 delay, F32 x, F32 y, F32 width, F32 height,
                                   F32 inner_left, F32 inner_margin, F32 inner_width,
                                   F32 inner_least_height) {
  window->target_x = x;
  window->target_y = y;
  window->target_width = width;
  window->target_height = height;
  window->inner_left = inner_left;
  window->inner_margin = inner_margin;
  window->inner_width = inner_width;
  window->inner_least_height = inner_least_height;
  window->red = red;
  window->green = green;
  window->blue = blue;
  // Only the low eight bits are kept, so a delay of 256 becomes none.
  window->delay = static_cast<u8>(delay);
  window->number = number;
  window->state = kSubmenuNew;
  window->width = 0.0f;
  window->height = 0.0f;
  window->alpha = 0;
}

void SubmenuUpdateNumberWindow::Body(Ptr<NumberWindow> window) {
  switch (window->state) {
    case kSubmenuNew:
      SetUpOpening(window);
      Open(window);
      return;
    case kSubmenuOpening: Open(window); return;
    case kSubmenuClosing: Close(window); return;
    default: return;
  }
}

}  // namespace lifted
