// The corner frame: four corner pieces around a rectangle that fade in, pulse while shown when
// asked to, and fade out and let themselves go on request.
#include "lifted/menu/element_menus/routines.h"
#include "lifted/menu/list_overlays/element_parts.h"
#include "lifted/menu/list_overlays/records.h"
#include "lifted/menu/list_overlays/routines.h"

namespace lifted {
namespace {

using namespace parts;

// Four template rows, 46 to 49, in the order top left, top right, bottom left, bottom right. The
// position arrays in UpdateCornerFrameElement rely on that order.
constexpr i32 kFirstCornerRow = 46;
constexpr u32 kCornerList = 3;
constexpr u32 kCornerColour = 0xFF862D, kCornerDepth = 0xF4280;

}  // namespace

// Returns null when no element can be had. The corners start at alpha 0 and get their places from
// the first update.
Ptr<CornerFrameElement> CreateCornerFrameElement::Body(i32 x, i32 y, i32 width, i32 height,
                                                       i32 pulse) {
  const Ptr<CornerFrameElement> frame = AllocMenu2DElement(0).As<CornerFrameElement>();
  if (!frame) return frame;
  frame->kind = 0;
  frame->update = UpdateCornerFrameElement.As<void(Ptr<Menu2DElement>)>();
  frame->x = x;
  frame->y = y;
  frame->width = width;
  frame->height = height;
  frame->pulse = static_cast<u8>(pulse);

  const Local<Menu2DSprite> descriptor;
  descriptor->alpha = 0;
  descriptor->colour = kCornerColour;
  descriptor->depth = kCornerDepth;
  descriptor->blend_mode = 0;
  for (i32 corner = 0; corner < 4; ++corner) {
    // The template replaces only the texture and size fields, so the alpha, colour and depth set
    // above serve all four corners.
    CopyTemplate(descriptor, SpriteTemplate(kFirstCornerRow + corner));
    frame->corners[corner] = CreateMenu2DSprite(kCornerList, descriptor);
  }
  frame->state = kPartOpening;
  frame->pulse_step = 2;
  frame->close_request = 0;
  frame->level = 0;
  frame->falling = 0;
  return frame;
}

// A corner that could not be made is skipped.
void UpdateCornerFrameElement::Body(Ptr<CornerFrameElement> frame) {
  // Tested before the switch, so a request also cuts short the opening or a pulse, and the fade
  // starts from the level reached.
  if (frame->close_request != 0) frame->state = kPartClosing;
  switch (frame->state) {
    case kPartOpening:
      // From 0 this takes eight passes of 16 to reach 128.
      frame->level = Trunc(ToFloat(frame->level) + 16.0f);
      if (ToFloat(frame->level) >= 128.0f) {
        frame->state = kPartShown;
        frame->level = 128;
      }
      break;
    case kPartShown:
      // Without pulse the level rests at 128. With it the level climbs by 2 from 128 to 254, is
      // held to 255 where 256 would follow, then falls through 253 to 129 and is held to 128 where
      // 127 would follow: 64 passes each way.
      if (frame->pulse == 0) break;
      if (frame->falling != 0) {
        const i32 level = frame->level - frame->pulse_step;
        if (ToFloat(level) > 128.0f) {
          frame->level = level;
        } else {
          frame->falling = 0;
          frame->level = 128;
        }
      } else {
        const i32 level = frame->level + frame->pulse_step;
        if (ToFloat(level) < 255.0f) {
          frame->level = level;
        } else {
          frame->falling = 1;
          frame->level = 255;
        }
      }
      break;
    case kPartClosing: {
      const i32 level = Trunc(ToFloat(frame->level) - CornerFrameFadeStep);
      frame->level = level;
      if (level > 0) break;
      frame->level = 0;
      frame->state = kPartClosed;
      if (frame->close_request != 0) {
        frame->update = nullptr;
        // The corners are separate elements, so they are flagged before the frame gives itself up;
        // otherwise they would stay behind without an owner.
        for (i32 corner = 0; corner < 4; ++corner) Release(&frame->corners[corner]);
        frame->remove = 1;
        return;
      }
      break;
    }
    default: break;
  }

  const i16 x = static_cast<i16>(frame->x), y = static_cast<i16>(frame->y);
  const i16 width = static_cast<i16>(frame->width), height = static_cast<i16>(frame->height);
  // With x at 100 and a width of 200, the left corners stand at 90 and the right ones at 279.
  // Places are rewritten on each pass, so a change to the frame's rectangle shows at the next
  // update.
  const i32 lefts[4] = {x - 10, x + width - 21, x - 10, x + width - 21};
  const i32 tops[4] = {y - 9, y - 9, y + height - 21, y + height - 21};  // The top ones at y - 9.
  for (i32 corner = 0; corner < 4; ++corner) {
    const Ptr<Menu2DElement> sprite = frame->corners[corner];
    if (!sprite) continue;
    SpriteOf(sprite)->x = static_cast<u16>(lefts[corner] * kPixel);
    SpriteOf(sprite)->y = static_cast<u16>(tops[corner] * kPixel);
    SpriteOf(sprite)->alpha = frame->level;
  }
}

}  // namespace lifted
