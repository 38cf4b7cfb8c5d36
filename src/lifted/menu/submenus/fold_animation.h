// The opening and closing of the ruled panel, the gauge window and the list window, which follow
// the same steps on their own records: a tall strip that widens from the centre in six steps and
// drops into place while it fades in, and a fold onto the centre line that widens while it fades
// out. Each record keeps the same fields under the same names; only the closing constants and the
// return addresses of the fades differ, and they are the callers' arguments. The list window's
// shadow follows the window at each step.
#pragma once

#include "lifted/menu/machine_view/routines.h"
#include "lifted/menu/submenus/records.h"

namespace lifted::submenus {

inline constexpr i32 kFadedIn = 128;

// The second colour's alpha, which follows the first's.
inline Ptr<i32> SecondAlpha(Ptr<RuledPanel> panel) { return &panel->odd_colour->a; }
inline Ptr<i32> SecondAlpha(Ptr<GaugeWindow> window) { return &window->mark_colour->a; }
inline Ptr<i32> SecondAlpha(Ptr<ListWindow> window) { return &window->band_colour->a; }

// A list window's shadow keeps its offsets from the target as the window moves; the others have
// none.
inline void FollowShadow(Ptr<RuledPanel>) {}
inline void FollowShadow(Ptr<GaugeWindow>) {}
inline void FollowShadow(Ptr<ListWindow> window) {
  const Ptr<SubmenuBox> shadow = window->shadow;
  shadow->x = (shadow->target_x - window->target_x) + window->x;
  shadow->y = (shadow->target_y - window->target_y) + window->y;
  shadow->width = (shadow->target_width - window->target_width) + window->width;
  shadow->height = (shadow->target_height - window->target_height) + window->height;
}

template <class Box>
void CountSettled(Ptr<Box> box) {
  const u8 settled = box->settled;
  if (settled != 255) box->settled = static_cast<u8>(settled + 1);
}

// Whether a delay held the box this update.
template <class Box>
bool WaitOutDelay(Ptr<Box> box) {
  const u8 delay = box->delay;
  if (delay == 0) return false;
  box->delay = static_cast<u8>(delay - 1);
  return true;
}

// The half size that mirrors the current corner about the target's centre.
template <class Box>
F32 HalfWidth(Ptr<Box> box) {
  if (box->target_x > box->x) return box->target_width * 0.5f + (box->target_x - box->x);
  return box->target_width * 0.5f - (box->x - box->target_x);
}
template <class Box>
F32 HalfHeight(Ptr<Box> box) {
  if (box->target_y > box->y) return box->target_height * 0.5f + (box->target_y - box->y);
  return box->target_height * 0.5f - (box->y - box->target_y);
}

inline i32 FadeAlpha(i32 alpha, F32 target, F32 step, u32 return_address) {
  const Local<F32> level;
  *level = ToFloat(alpha);
  ApproachFloat.From(return_address, level, target, step);
  return Trunc(*level);
}

// One step of the opening, taken while the box is not at rest.
template <class Box>
void OpeningStep(Ptr<Box> box, u32 fade_return) {
  const F32 left = box->x - box->opening_step;
  const F32 travel = box->travel + box->opening_step;
  box->travel = travel;
  if (left > box->target_x) {
    const F32 overshoot = box->overshoot_numerator / travel;
    box->x = left;
    box->overshoot = overshoot;
    box->y = box->target_y - overshoot;
  } else {
    box->x = box->target_x;
    box->y = box->target_y;
  }
  box->width = HalfWidth(box) * 2.0f;
  box->height = HalfHeight(box) * 2.0f;
  FollowShadow(box);
  if (box->colour->a != kFadedIn) {
    const i32 alpha = FadeAlpha(box->colour->a, 128.0f, 128.0f / 5.0f, fade_return);
    box->colour->a = alpha;
    *SecondAlpha(box) = alpha;
  }
}

// The settled count runs while the box has its target's size.
template <class Box>
void TestArrival(Ptr<Box> box) {
  if (box->width == box->target_width && box->height == box->target_height) {
    CountSettled(box);
  } else {
    box->settled = 0;
  }
}

struct FoldConstants {
  F32 widen_factor, fall_acceleration, fade_out_step;
  u32 fade_return;
};

// One update of the closing, after the delay; a box of no height only counts.
template <class Box>
void ClosingStep(Ptr<Box> box, const FoldConstants& fold) {
  if (box->height == 0.0f) {
    CountSettled(box);
    return;
  }
  const i32 frames = box->closing_frames + 1;
  box->closing_frames = frames;
  if (frames == 1) {
    box->fall_speed = 0.0f;
    box->travel = 0.0f;
  }
  const u32 next = static_cast<u32>(box->closing_frames + 1);
  const F32 growth = UnsignedToFloat(next * next);
  const F32 widen = box->travel + growth * fold.widen_factor;
  const F32 fall = box->fall_speed + fold.fall_acceleration;
  box->fall_speed = fall;
  box->travel = widen;
  box->x = box->x - widen;
  const F32 top = box->y + fall;
  const F32 centre = box->target_y + box->target_height * 0.5f;
  box->y = top < centre ? top : centre;
  const F32 half_width = HalfWidth(box);
  box->width = half_width + half_width;
  const F32 half_height = HalfHeight(box);
  box->height = half_height + half_height;
  FollowShadow(box);
  if (box->colour->a != 0) {
    const i32 alpha = FadeAlpha(box->colour->a, 0.0f, fold.fade_out_step, fold.fade_return);
    *SecondAlpha(box) = alpha;
    box->colour->a = alpha;
    if (alpha == 0) box->height = 0.0f;
  } else {
    box->height = 0.0f;
  }
  if (box->height == 0.0f) {
    CountSettled(box);
  } else {
    box->settled = 0;
  }
}

}  // namespace lifted::submenus
