// The animated box: a walk of its list is its unit of time, and its update routine is the one of
// its state.
#include "lifted/menu/element_menus/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {
namespace {

constexpr i32 kOpaque = 128;
constexpr i32 kPulseLow = 64;
constexpr i32 kOpenAlphaStep = 16;
constexpr i32 kCloseAlphaStep = 10;
constexpr u32 kHighlightList = 4;

constexpr i32 kNormalColour = 0x57D96;
constexpr i32 kNormalIconColour = 0x26377;  // Variants 6 and 7.
constexpr i32 kSelectedColour = 0xF06E0F;
constexpr i32 kConfirmedColour = 0xFF862D;
constexpr i32 kHeldColour = 0x23B45;
constexpr i32 kHighlightColour = 0xBA8038;
constexpr i32 kHighlightDepth = 0xF6240;

constexpr u8 kNothingSelected = 0;
constexpr u8 kSelected = 1;
constexpr u8 kConfirmed = 2;

Menu2DElementRoutine RoutineOf(Fn<void(Ptr<Menu2DBoxElement>)> routine) {
  return Menu2DElementRoutine(routine.pc);
}

// The highlight box goes when its owner is confirmed or deselected.
void DropLinked(Ptr<Menu2DBoxElement> box) {
  if (!box->linked) return;
  box->linked->remove = 1;
  box->linked = nullptr;
}

// Between 128 and 64, falling first; each step is truncated to a whole alpha.
void SwingPulse(Ptr<Menu2DBoxElement> box) {
  if (box->pulse_down != 0) {
    const F32 alpha = ToFloat(box->alpha) - Menu2DBoxPulseDownStep;
    if (alpha > ToFloat(kPulseLow)) {
      box->alpha = Trunc(alpha);
    } else {
      box->pulse_down = 0;
      box->alpha = kPulseLow;
    }
  } else {
    const F32 alpha = Menu2DBoxPulseUpStep + ToFloat(box->alpha);
    if (alpha < ToFloat(kOpaque)) {
      box->alpha = Trunc(alpha);
    } else {
      box->pulse_down = 1;
      box->alpha = kOpaque;
    }
  }
}

}  // namespace

// A pulse box always goes into the list of highlight boxes. Unless it is opened, the box stands at
// full size and alpha.
Ptr<Menu2DBoxElement> CreateMenu2DBox::Body(u32 list, i32 pulse, i32 variant,
                                            Ptr<Menu2DBoxRect> rect, i32 colour, i32 depth,
                                            i32 selection) {
  const Ptr<Menu2DBoxElement> box =
      AllocMenu2DElement(pulse == 1 ? kHighlightList : list).As<Menu2DBoxElement>();
  if (!box) return box;
  box->kind = kMenu2DBoxKind;
  box->update = RoutineOf(UpdateMenu2DBox);
  VectorCopy(box->target, rect);
  VectorCopy(box->rect, rect);
  box->linked = nullptr;
  box->colour = colour;
  box->alpha = kOpaque;
  box->depth = depth;
  box->pulse = static_cast<u8>(pulse);
  box->variant = static_cast<u8>(variant);
  box->selection = static_cast<u8>(selection);
  box->pulse_down = 1;
  box->close_request = 0;
  box->box_state = kBoxStanding;
  return box;
}

// From a strip 32 wide at the middle of the target, invisible, widening by an eighth of the rest
// on each walk.
void OpenMenu2DBox::Body(Ptr<Menu2DBoxElement> box) {
  const F32 left = box->target->x0;
  const F32 right = box->target->x1;
  const F32 half = (right - left) * 0.5f;
  box->alpha_step = kOpenAlphaStep;
  box->spread = 0.0f;
  box->unk44 = 0;
  box->close_speed = 0.0f;
  box->alpha = 0;
  box->open_step = (half - 16.0f) * 0.125f;
  box->rect->x0 = (left + half) - 16.0f;
  box->rect->x1 = (right - half) + 16.0f;
  box->overshoot = box->open_step * 50.0f;
  if (box->linked) box->linked->visible = 1;
  box->box_state = kBoxOpening;
  box->update = RoutineOf(UpdateMenu2DBoxOpening);
}

// From how the box looks now, onto the centre line of its target.
void CloseMenu2DBox::Body(Ptr<Menu2DBoxElement> box) {
  box->box_state = kBoxClosing;
  const F32 centre = (box->target->y1 + box->target->y0) * 0.5f;
  box->update = RoutineOf(UpdateMenu2DBoxClosing);
  box->alpha_step = kCloseAlphaStep;
  box->open_step = 0.0f;
  box->unk44 = 0;
  box->spread = 0.0f;
  box->close_speed = 0.0f;
  box->centre_y = centre;
  box->close_frame = 0;
}

// The height overshoots the target by the overshoot over the widening so far, which dies away as
// the box widens; the box stands once it has its target's corner and full alpha.
void UpdateMenu2DBoxOpening::Body(Ptr<Menu2DBoxElement> box) {
  if (box->box_state != kBoxOpening) return;
  const F32 x = box->rect->x0 - box->open_step;
  box->spread = box->spread + box->open_step;
  if (x > box->target->x0) {
    const F32 overshoot = box->overshoot / box->spread;
    box->rect->x0 = x;
    box->rect->x1 = box->rect->x1 + box->open_step;
    box->rect->y0 = box->target->y0 - overshoot;
    box->rect->y1 = box->target->y1 + overshoot;
  } else {
    VectorCopy(box->rect, box->target);
  }
  const i32 alpha = box->alpha + box->alpha_step;
  box->alpha = alpha < kOpaque ? alpha : kOpaque;
  if (box->alpha == kOpaque && box->rect->x0 == box->target->x0 &&
      box->rect->y0 == box->target->y0) {
    box->box_state = kBoxStanding;
    box->update = RoutineOf(UpdateMenu2DBox);
  }
}

// Faster every walk in height, wider every walk by a growing spread; the highlight box follows in
// shape and alpha until the fade ends, and then goes.
void UpdateMenu2DBoxClosing::Body(Ptr<Menu2DBoxElement> box) {
  if (box->box_state != kBoxClosing) return;
  const i32 frame = box->close_frame;
  box->close_frame = frame + 1;
  const F32 speed = box->close_speed + Menu2DBoxCloseAccel;
  box->close_speed = speed;
  const F32 y = box->rect->y0 + speed;
  box->spread = box->spread + Menu2DBoxCloseSpread * ToFloat((frame + 2) * (frame + 2));
  if (box->centre_y > y) {
    box->rect->y0 = y;
    box->rect->x0 = box->rect->x0 - box->spread;
    box->rect->x1 = box->rect->x1 + box->spread;
    box->rect->y1 = box->rect->y1 - speed;
  } else {
    box->rect->y1 = box->centre_y;
    box->rect->y0 = box->centre_y;
  }
  if (box->alpha - box->alpha_step > 0) box->alpha = box->alpha - box->alpha_step;
  if (box->alpha - box->alpha_step <= 0) {
    box->alpha = 0;
    if (box->linked) {
      box->linked->remove = 1;
      box->linked = nullptr;
    }
    box->box_state = kBoxClosed;
    box->update = nullptr;
  } else if (box->linked) {
    VectorCopy(box->linked->rect, box->rect);
    box->linked->alpha = box->alpha;
  }
}

// A standing box follows its owner's `selection`; a pulse box only swings its alpha.
void UpdateMenu2DBox::Body(Ptr<Menu2DBoxElement> box) {
  if (box->close_request != 0) return CloseMenu2DBox(box);
  if (box->pulse == 1) return SwingPulse(box);
  const u8 selection = box->selection;
  const i8 state = box->box_state;
  if (selection == kConfirmed) {
    if (state == kBoxSelected) {
      box->box_state = kBoxConfirmed;
      box->colour = kConfirmedColour;
      DropLinked(box);
    }
  } else if (selection == kSelected) {
    if (state == kBoxConfirmed || state == kBoxStanding) {
      box->box_state = kBoxSelected;
      box->colour = kSelectedColour;
    }
    // Tried again on every walk while the list of highlight boxes is full.
    if (!box->linked) {
      box->linked = CreateMenu2DBox(kHighlightList, 1, box->variant, box->rect, kHighlightColour,
                                    kHighlightDepth, kSelected);
    }
    if (box->linked) VectorCopy(box->linked->rect, box->rect);
  } else if (selection == kNothingSelected) {
    if (state == kBoxHeld) {
      box->colour = kHeldColour;
    } else if (state != kBoxStanding) {
      box->box_state = kBoxStanding;
      DropLinked(box);
      const u8 variant = box->variant;
      box->colour = variant == 6 || variant == 7 ? kNormalIconColour : kNormalColour;
    }
  }
}

}  // namespace lifted
