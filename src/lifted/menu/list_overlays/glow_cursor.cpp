// The glow cursor: a marker that fades in, then turns orange and shows a glow above and to the
// left of it whose strength its owner sets, and that fades out and lets itself go on request.
#include "lifted/menu/element_menus/routines.h"
#include "lifted/menu/list_overlays/element_parts.h"
#include "lifted/menu/list_overlays/records.h"
#include "lifted/menu/list_overlays/routines.h"

namespace lifted {
namespace {

using namespace parts;

constexpr u32 kSpriteList = 5;
constexpr i32 kGlowRowsOn = 4;
constexpr i32 kGlowOffset = 80;  // Five pixels up and left.
constexpr u32 kBaseColour = 0x057D96, kShownColour = 0xFF862D, kGlowColour = 0xFFA080;
constexpr u32 kBaseDepth = 0xF6240, kGlowDepth = 0xF6241;
constexpr i32 kRestingGlow = 28;

void PlaceSprite(Ptr<Menu2DElement> sprite, u16 x, u16 y) {
  if (!sprite) return;
  SpriteOf(sprite)->x = x;
  SpriteOf(sprite)->y = y;
}

}  // namespace

// From a full list nothing is made; a sprite that could not be made stays 0 and is left alone.
Ptr<GlowCursorElement> CreateGlowCursorElement::Body(i32 row, i32 x, i32 y) {
  const Ptr<GlowCursorElement> cursor = AllocMenu2DElement(0).As<GlowCursorElement>();
  if (!cursor) return cursor;
  cursor->kind = 0;
  cursor->update = UpdateGlowCursorElement.As<void(Ptr<Menu2DElement>)>();

  const Local<Menu2DSprite> descriptor;
  CopyTemplate(descriptor, SpriteTemplate(row));
  descriptor->x = static_cast<u16>(x * kPixel);
  descriptor->y = static_cast<u16>(y * kPixel);
  descriptor->alpha = 0;
  descriptor->colour = kBaseColour;
  descriptor->depth = kBaseDepth;
  descriptor->blend_mode = 0;
  cursor->base = CreateMenu2DSprite(kSpriteList, descriptor);

  CopyTemplate(descriptor, SpriteTemplate(row + kGlowRowsOn));
  descriptor->y = static_cast<u16>(y * kPixel - kGlowOffset);
  descriptor->x = static_cast<u16>(x * kPixel - kGlowOffset);
  descriptor->alpha = 128;
  descriptor->colour = kGlowColour;
  descriptor->depth = kGlowDepth;
  descriptor->blend_mode = 0;
  const Ptr<Menu2DElement> glow = CreateMenu2DSprite(kSpriteList, descriptor);
  cursor->glow = glow;

  // The glow alone of its list is drawn adding to the picture.
  if (glow) glow->visible = 0;
  cursor->x = static_cast<u16>(x);
  if (glow) {
    glow->post = MenuBlendNormal;
    glow->update = MenuBlendAdditive;
  }
  cursor->y = static_cast<u16>(y);
  cursor->state = kPartOpening;
  cursor->level = 0.0f;
  cursor->close_request = 0;
  return cursor;
}

void UpdateGlowCursorElement::Body(Ptr<GlowCursorElement> cursor) {
  const Ptr<Menu2DElement> base = cursor->base;
  const Ptr<Menu2DElement> glow = cursor->glow;
  PlaceSprite(base, static_cast<u16>(cursor->x * kPixel), static_cast<u16>(cursor->y * kPixel));
  PlaceSprite(glow, static_cast<u16>(cursor->x * kPixel - kGlowOffset),
              static_cast<u16>(cursor->y * kPixel - kGlowOffset));

  switch (cursor->state) {
    case kPartOpening: {
      const F32 level = cursor->level + 16.0f;
      cursor->level = level;
      if (level >= 128.0f) {
        cursor->level = 128.0f;
        if (base) SpriteOf(base)->alpha = 128;
        cursor->state = kPartShown;
        if (glow) glow->visible = 1;
        if (base) SpriteOf(base)->colour = kShownColour;
        cursor->level = 28.0f;
        if (glow) SpriteOf(glow)->alpha = kRestingGlow;
      } else if (base) {
        SpriteOf(base)->alpha = Trunc(level);
      }
      return;
    }
    case kPartShown:
      if (cursor->close_request != 0) {
        cursor->state = kPartClosing;
        cursor->level = 128.0f;
        if (base) SpriteOf(base)->colour = kBaseColour;
        if (glow) glow->visible = 0;
      } else if (glow) {
        SpriteOf(glow)->alpha = Trunc(cursor->level);
      }
      return;
    case kPartClosing: {
      const F32 level = cursor->level - GlowCursorFadeStep;
      cursor->level = level;
      if (base) SpriteOf(base)->alpha = Trunc(level);
      if (level <= 0.0f) {
        Release(&cursor->base);
        Release(&cursor->glow);
        cursor->remove = 1;
      }
      return;
    }
    default: return;
  }
}

// 28 lets a raised glow sink back a step at a time; any other level is taken as it is.
void SetGlowCursorLevel::Body(Ptr<GlowCursorElement> cursor, F32 level) {
  if (!(level == 28.0f)) {
    cursor->level = level;
    return;
  }
  if (cursor->level > 28.0f) {
    const F32 lowered = cursor->level - GlowCursorLevelStep;
    cursor->level = lowered;
    if (lowered < 28.0f) cursor->level = 28.0f;
  } else {
    cursor->level = 28.0f;
  }
}

}  // namespace lifted
