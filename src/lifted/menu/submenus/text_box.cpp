// A submenu text box: a captioned panel of a header band and a body that opens from its centre
// line and closes onto it.
#include "lifted/library/format/routines.h"
#include "lifted/menu/machine_view/routines.h"
#include "lifted/menu/submenus/routines.h"

namespace lifted {

namespace {

constexpr i32 kHeaderRed = 5, kHeaderGreen = 125, kHeaderBlue = 150;
constexpr i32 kBodyRed = 2, kBodyGreen = 99, kBodyBlue = 119;
constexpr i32 kOpaque = 128;

}  // namespace

// The box starts new and of no size; the first update sets up its opening. The current corner,
// the settled count and the marks stay as the owner left them. The caption is formatted into its
// sixteen bytes unbounded: the callers pass short captions of the game's data.
void SubmenuInitTextBox::Body(Ptr<SubmenuTextBox> box, Ptr<char> caption, u32 delay, F32 x, F32 y,
                              F32 width, F32 height, F32 header_height) {
  box->delay = static_cast<u8>(delay);
  box->width = 0.0f;
  box->height = 0.0f;
  box->translucent = 0;
  box->target_x = x;
  box->target_y = y;
  box->target_width = width;
  box->target_height = height;
  box->header_height = header_height;
  box->header_red = kHeaderRed;
  box->header_green = kHeaderGreen;
  box->header_blue = kHeaderBlue;
  box->body_red = kBodyRed;
  box->body_green = kBodyGreen;
  box->body_blue = kBodyBlue;
  box->alpha_copy = kOpaque;
  box->alpha = kOpaque;
  FormatString(box->caption, TextBoxCaptionFormat, {caption});
  box->state = kSubmenuNew;
}

namespace {

void CountSettled(Ptr<SubmenuTextBox> box) {
  const u8 settled = box->settled;
  if (settled != 255) box->settled = static_cast<u8>(settled + 1);
}

// Waits out the owner's delay; true while it lasts.
bool Delayed(Ptr<SubmenuTextBox> box) {
  const u8 delay = box->delay;
  if (delay == 0) return false;
  box->delay = static_cast<u8>(delay - 1);
  return true;
}

// The size that keeps the box centred on its target's centre, whatever its current corner.
void SpanFromCorner(Ptr<SubmenuTextBox> box) {
  F32 t;
  if (box->target_x > box->x) {
    t = box->target_width * 0.5f + (box->target_x - box->x);
  } else {
    t = box->target_width * 0.5f - (box->x - box->target_x);
  }
  box->width = t + t;
  if (box->target_y > box->y) {
    t = box->target_height * 0.5f + (box->target_y - box->y);
  } else {
    t = box->target_height * 0.5f - (box->y - box->target_y);
  }
  box->height = t + t;
}

// Moves the alpha toward `target` through a float on the stack, and returns the stored value.
i32 FadeAlpha(i32 alpha, F32 target, F32 step) {
  const Local<F32> level;
  *level = ToFloat(alpha);
  ApproachFloat(level, target, step);
  return Trunc(*level);
}

// A vertical line at the target's centre, of no size and transparent, with the top edge raised
// by half the height.
void SetUpOpening(Ptr<SubmenuTextBox> box) {
  const F32 half_width = box->target_width * 0.5f;
  const F32 half_height = box->target_height * 0.5f;
  const F32 step = half_width / 6.0f;
  box->state = kSubmenuOpening;
  box->alpha = 0;
  box->alpha_copy = 0;
  box->width = 0.0f;
  box->x = box->target_x + half_width;
  box->y = box->target_y - half_height;
  box->height = 0.0f;
  box->settled = 0;
  box->travel = 0.0f;
  box->overshoot_numerator = step * 50.0f;
  box->opening_step = step;
  box->closing_frames = 0;
}

// The left edge moves out by a twelfth of the width per update while the top edge comes down
// onto the target; six updates take it to the target.
void Open(Ptr<SubmenuTextBox> box) {
  if (Delayed(box)) return;
  if (box->settled == 0) {
    const F32 step = box->opening_step;
    const F32 left = box->x - step;
    const F32 travel = box->travel + step;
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
    SpanFromCorner(box);
    const i32 alpha = box->alpha;
    if (alpha != kOpaque) {
      const i32 faded = FadeAlpha(alpha, 128.0f, 128.0f / 5.0f);
      box->alpha = faded;
      box->alpha_copy = faded;
    }
  }
  if (box->width == box->target_width && box->height == box->target_height) {
    CountSettled(box);
  } else {
    box->settled = 0;
  }
}

// The box widens ever faster and flattens onto its centre line while it fades; it is gone when
// its height is 0, at the latest when its alpha is.
void Close(Ptr<SubmenuTextBox> box) {
  if (Delayed(box)) return;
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
  const i32 next = box->closing_frames + 1;
  const F32 growth = UnsignedToFloat(static_cast<u32>(next) * static_cast<u32>(next));
  const F32 widen = box->travel + growth * TextBoxWidenFactor;
  const F32 fall = box->fall_speed + TextBoxFallAcceleration;
  box->fall_speed = fall;
  box->travel = widen;
  box->x = box->x - widen;
  const F32 top = box->y + fall;
  const F32 centre = box->target_y + box->target_height * 0.5f;
  box->y = centre <= top ? centre : top;
  SpanFromCorner(box);
  const i32 alpha = box->alpha;
  if (alpha != 0) {
    const i32 faded = FadeAlpha(alpha, 0.0f, TextBoxFadeOutStep);
    box->alpha_copy = faded;
    box->alpha = faded;
    if (faded == 0) box->height = 0.0f;
  } else {
    box->height = 0.0f;
  }
  if (box->height == 0.0f) {
    CountSettled(box);
  } else {
    box->settled = 0;
  }
}

}  // namespace

void SubmenuUpdateTextBox::Body(Ptr<SubmenuTextBox> box) {
  switch (box->state) {
    case kSubmenuNew:
      SetUpOpening(box);
      Open(box);
      return;
    case kSubmenuOpening: Open(box); return;
    case kSubmenuClosing: Close(box); return;
    default: return;
  }
}

}  // namespace lifted
