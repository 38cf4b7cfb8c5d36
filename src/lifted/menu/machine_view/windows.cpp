// The submenu windows' animation: a window waits, widens out of its centre while its height settles
// from an oversize, fades in and pulses its glow; closing, it collapses to its centre line.

#include "lifted/menu/machine_view/routines.h"

namespace lifted {
namespace {

// Steps one submenu window through its life, one update at a time. SubmenuInitWindow stores the
// target rectangle, colours and hold and marks the window new; the first SubmenuUpdateWindow then
// sets up the opening and runs its first step at once. Opening and closing move the left and top
// edges, and CentreOnTarget derives the size from them, so the edges must be set first. Both
// directions share the hold countdown, edge_offset and settled, which is 0 while the size is still
// changing and counts updates afterwards.
constexpr i32 kFurtherColour[3] = {2, 77, 99};

constexpr F32 kHalf = 0.5f;
constexpr F32 kOpeningSteps = 6.0f;  // half the width in this many steps
constexpr F32 kOpeningRise = 50.0f;  // the top edge's rise, over the summed steps
constexpr F32 kOpaque = 128.0f;
constexpr F32 kFadeInSteps = 5.0f;
constexpr F32 kGlowFloor = 64.0f;
constexpr u8 kSettledMost = 255;

enum GlowPhase : u8 { kGlowOff, kGlowStart, kGlowRising, kGlowFalling };

// The size that keeps the window centred on its target, from its left and top edges.
void CentreOnTarget(Ptr<SubmenuWindow> window) {
  // With a target width of 120, a left edge 10 inside the target gives (60 - 10) * 2 = 100. A top
  // edge 25 above the target gives the target height plus 50.
  const F32 x = window->x;
  const F32 y = window->y;
  window->width = (window->target_width * kHalf - (x - window->target_x)) * 2.0f;
  window->height = (window->target_height * kHalf - (y - window->target_y)) * 2.0f;
}

void CountSettled(Ptr<SubmenuWindow> window) {
  // Stops at 255, because a wrap to 0 would make Open run its widening block again.
  if (window->settled != kSettledMost) window->settled = static_cast<u8>(window->settled + 1);
}

// The alpha word taken toward `target` through a float, and converted back toward zero.
void FadeAlpha(Ptr<SubmenuWindow> window, F32 target, F32 step) {
  const Local<F32> cell;
  *cell = ToFloat(window->alpha);
  ApproachFloat(cell, target, step);
  const i32 alpha = Trunc(*cell);
  window->alpha = alpha;
  window->alpha_b = alpha;
}

void SetUp(Ptr<SubmenuWindow> window) {
  window->ornaments = 1;
  window->state = kSubmenuOpening;
  window->settled = 0;
  window->glow_phase = kGlowOff;
  window->alpha = 0;
  window->alpha_b = 0;
  // The left edge starts on the centre, so the width is 0. hold is left alone, and Open still
  // counts it down before anything shows.
  window->x = window->target_x + window->target_width * kHalf;
  window->y = window->target_y - window->target_height * kHalf;
  window->width = 0.0f;
  window->height = 0.0f;
  window->opening_step = window->target_width * kHalf / kOpeningSteps;
  window->opening_numerator = window->opening_step * kOpeningRise;
  window->edge_offset = 0.0f;
  window->closing_updates = 0;
}

// Off gives 0; start jumps to 128, then the glow swings between 64 and 128, clamped at each end as
// the phase turns.
void StepGlow(Ptr<SubmenuWindow> window) {
  switch (window->glow_phase) {
    case kGlowStart:
      window->glow_phase = kGlowRising;
      window->glow = kOpaque;
      break;
    case kGlowRising: {
      const F32 glow = window->glow + WindowGlowRise;
      if (glow < kOpaque) {
        window->glow = glow;
      } else {
        window->glow = kOpaque;
        window->glow_phase = kGlowFalling;
      }
      break;
    }
    case kGlowFalling: {
      const F32 glow = window->glow - WindowGlowFall;
      if (glow > kGlowFloor) {
        window->glow = glow;
      } else {
        window->glow = kGlowFloor;
        window->glow_phase = kGlowRising;
      }
      break;
    }
    default: window->glow = 0.0f;
  }
}

void Open(Ptr<SubmenuWindow> window) {
  if (window->hold != 0) {
    window->hold = static_cast<u8>(window->hold - 1);
    return;
  }
  // While ornaments is 0, a pulsing glow goes back to start here and StepGlow sets it to 128
  // below, so it holds at full. The test relies on the order of GlowPhase.
  if (window->ornaments == 0 && window->glow_phase >= kGlowRising) window->glow_phase = kGlowStart;

  if (window->settled == 0) {
    const F32 step = window->opening_step;
    const F32 left = window->x - step;
    const F32 offset = window->edge_offset + step;
    window->edge_offset = offset;
    if (left > window->target_x) {
      window->x = left;
      // The step cancels out, leaving 50 / n for update n: the top edge sits 50, 25, then 16.7
      // above its target, whatever the width.
      const F32 rise = window->opening_numerator / offset;
      window->opening_rise = rise;
      window->y = window->target_y - rise;
    } else {
      // Landing on the target itself makes the size equal the target size, which the exact
      // comparison below needs before it counts the window as settled.
      window->x = window->target_x.Load();
      window->y = window->target_y.Load();
    }
    CentreOnTarget(window);
    // Each step is 25.6, but truncation stores 25, 50, 75, 100, 125 and then 128, so the fade
    // takes six updates, like the widening.
    if (window->alpha != 128) FadeAlpha(window, kOpaque, kOpaque / kFadeInSteps);
  }

  if (window->width != window->target_width || window->height != window->target_height) {
    window->settled = 0;
  } else {
    CountSettled(window);
    // A settled window whose target has moved glides there with its size unchanged; a new target
    // size clears settled instead.
    if (window->x != window->target_x || window->y != window->target_y) {
      const Local<Vec4[2]> points;
      const Ptr<Vec4> target = points + 0, point = points + 1;
      target->x = window->target_x.Load(), target->y = window->target_y.Load(), target->z = 0.0f;
      point->x = window->x.Load(), point->y = window->y.Load(), point->z = 0.0f;
      ApproachPoint(target, point, window->glide_step);
      window->x = point->x.Load();
      window->y = point->y.Load();
    }
  }
  StepGlow(window);
}

void Close(Ptr<SubmenuWindow> window) {
  if (window->hold != 0) {
    window->hold = static_cast<u8>(window->hold - 1);
    return;
  }
  if (window->height == 0.0f) {
    CountSettled(window);
    return;
  }
  const i32 n = window->closing_updates + 1;
  window->closing_updates = n;
  // Opening left its own sum in edge_offset, so the first closing update clears it.
  if (n == 1) {
    window->closing_speed = 0.0f;
    window->edge_offset = 0.0f;
  }
  // k runs 4, 9, 16. The offset sums these and x subtracts that sum, so the sides move out by 4,
  // then 13, then 29 times WindowClosingWidening.
  const F32 k = UnsignedToFloat(static_cast<u32>(n + 1) * static_cast<u32>(n + 1));
  const F32 speed = window->closing_speed + WindowClosingFall;
  window->closing_speed = speed;
  const F32 offset = window->edge_offset + k * WindowClosingWidening;
  window->edge_offset = offset;
  window->x = window->x - offset;
  const F32 lower = window->y + speed;
  const F32 centre_line = window->target_y + window->target_height * kHalf;
  window->y = lower < centre_line ? lower : centre_line;
  CentreOnTarget(window);

  if (window->alpha != 0) {
    FadeAlpha(window, 0.0f, WindowClosingFade);
    // A height of 0 marks the end of closing, so a finished fade forces it even if the top edge
    // has not reached the centre line.
    if (window->alpha == 0) window->height = 0.0f;
  } else {
    window->height = 0.0f;
  }
  if (window->height == 0.0f) {
    CountSettled(window);
  } else {
    window->settled = 0;
  }

  if (window->glow_phase != kGlowOff) {
    ApproachFloat(&window->glow, 0.0f, WindowClosingGlowFade);
  } else {
    window->glow = 0.0f;
  }
}

}  // namespace

void SubmenuInitWindow::Body(Ptr<SubmenuWindow> window, i32 red, i32 green, i32 blue, i32 red_b,
                             i32 green_b, i32 blue_b, u32 hold, F32 x, F32 y, F32 width, F32 height,
                             F32 glide_step) {
  window->red = red;
  window->green = green;
  window->blue = blue;
  window->red_b = red_b;
  window->green_b = green_b;
  window->blue_b = blue_b;
  // Only the low eight bits are kept, so a hold of 256 becomes 0.
  window->hold = static_cast<u8>(hold);
  window->target_x = x;
  window->target_y = y;
  window->target_width = width;
  window->target_height = height;
  window->glide_step = glide_step;
  for (i32 i = 0; i < 3; ++i) window->unk70[i] = kFurtherColour[i];
  window->ornaments = 1;
  window->state = kSubmenuNew;
  window->glow_phase = kGlowOff;
  window->translucent = 0;
  window->ornament_style = 0;
  window->shadowed = 0;
  window->unk30 = 0;
  window->width = 0.0f;
  window->height = 0.0f;
  window->unk34 = 0;
  window->alpha = 0;
  window->alpha_b = 0;
  window->unk7C = 0;
}

void SubmenuUpdateWindow::Body(Ptr<SubmenuWindow> window) {
  switch (window->state) {
    case kSubmenuNew:
      SetUp(window);
      Open(window);
      break;
    case kSubmenuOpening: Open(window); break;
    case kSubmenuClosing: Close(window); break;
    default: break;
  }
}

}  // namespace lifted
