// The gauge bar: a two-coloured bar that fills value / maximum of its rectangle from the left or
// the right edge, fades in, and fades out and lets itself go on request.
#include "lifted/menu/element_menus/routines.h"
#include "lifted/menu/list_overlays/element_parts.h"
#include "lifted/menu/list_overlays/records.h"
#include "lifted/menu/list_overlays/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {
namespace {

using namespace parts;

constexpr i8 kFromLeft = 3;
constexpr u32 kBarDepth = 0xF4A40;
constexpr i32 kFadeIn = 16, kFadeOut = 10;

struct Colours {
  u32 a, b;
};
constexpr Colours kColourPairs[] = {
    {0xF50917, 0xF9831A}, {0x08A34F, 0x8BD242}, {0x311AD4, 0x2575D9}};

}  // namespace

// A bar that could not be made stays 0 and is left alone.
Ptr<GaugeBarElement> CreateGaugeBarElement::Body(Ptr<Menu2DBoxRect> rect, i32 maximum, i32 value,
                                                 i32 colours, i32 direction) {
  const Ptr<GaugeBarElement> gauge = AllocMenu2DElement(0).As<GaugeBarElement>();
  if (!gauge) return gauge;
  gauge->kind = 0;
  gauge->update = UpdateGaugeBarElement.As<void(Ptr<Menu2DElement>)>();
  VectorCopy(gauge->rect, rect);
  gauge->maximum = maximum;
  gauge->value = value;
  gauge->level = 0;
  if (colours >= 0 && colours <= 2) {
    gauge->colour_a = kColourPairs[colours].a;
    gauge->colour_b = kColourPairs[colours].b;
  }
  gauge->direction = static_cast<i8>(direction);
  gauge->close_request = 0;
  gauge->state = kPartOpening;

  const Local<Menu2DRect> descriptor;
  descriptor->gradient = 1;  // Whole pixels.
  descriptor->depth = kBarDepth;
  const Ptr<Menu2DElement> bar = CreateMenu2DRect(0, descriptor);
  gauge->bar = bar;
  // The bar alone of its list is drawn over the picture rather than added to it.
  if (bar) {
    bar->post = MenuBlendAdditive;
    bar->update = MenuBlendNormal;
  }
  return gauge;
}

// A maximum of 0 shows an empty bar, where the game would divide by it.
void UpdateGaugeBarElement::Body(Ptr<GaugeBarElement> gauge) {
  const Ptr<Menu2DElement> element = gauge->bar;
  const Ptr<Menu2DRect> bar = element ? RectOf(element) : Ptr<Menu2DRect>();
  const F32 x0 = gauge->rect->x0, y0 = gauge->rect->y0;
  const F32 x1 = gauge->rect->x1, y1 = gauge->rect->y1;
  const i32 maximum = gauge->maximum;
  const i32 value = gauge->value;
  if (bar) {
    bar->y0 = Trunc(y0);
    bar->y1 = Trunc(y1);
    const i32 width = Trunc(x1 - x0);
    const i32 filled =
        maximum == 0
            ? 0
            : Div(static_cast<i32>(static_cast<u32>(value) * static_cast<u32>(width)), maximum);
    if (gauge->direction == kFromLeft) {
      const i32 left = Trunc(x0);
      bar->x0 = left;
      bar->x1 = left + filled;
      bar->colour = gauge->colour_a;
      bar->second_colour = gauge->colour_b;
    } else {
      const i32 right = Trunc(x1);
      bar->x1 = right;
      bar->x0 = right - filled;
      bar->colour = gauge->colour_b;
      bar->second_colour = gauge->colour_a;
    }
  }
  if (gauge->close_request != 0) gauge->state = kPartClosing;

  switch (gauge->state) {
    case kPartOpening: {
      const i32 level = gauge->level + kFadeIn;
      if (level >= 128) {
        gauge->level = 128;
        gauge->state = kPartShown;
      } else {
        gauge->level = level;
      }
      if (bar) bar->alpha = gauge->level;
      return;
    }
    case kPartClosing: {
      const i32 level = gauge->level - kFadeOut;
      if (level > 0) {
        gauge->level = level;
        if (bar) bar->alpha = level;
        return;
      }
      gauge->level = 0;
      gauge->state = kPartClosed;
      gauge->update = nullptr;
      if (gauge->close_request != 0) {
        Release(&gauge->bar);
        gauge->remove = 1;
      }
      return;
    }
    default:
      if (bar) bar->alpha = gauge->level;
      return;
  }
}

}  // namespace lifted
