// What the composite elements share: the routine word of a derived element, the fade out of a
// part's alpha, a sprite's template row and the letting go of a part.
#pragma once

#include "lifted/menu/element_menus/records.h"

namespace lifted {

// An element routine of a derived element, as the element's routine word holds it.
template <class T>
Menu2DElementRoutine RoutineOf(Fn<void(Ptr<T>)> routine) {
  return Menu2DElementRoutine(routine.pc);
}

inline constexpr i32 kPartFadeOutStep = 25;

// Down by 25: the lowered alpha is stored, then 0 over it when that is negative.
inline void FadeOutAlpha(Ptr<i32> alpha) {
  const i32 lowered = *alpha - kPartFadeOutStep;
  *alpha = lowered;
  if (lowered < 0) *alpha = 0;
}

// The first 28 bytes of a sprite's descriptor, from a row of the templates.
inline void CopySpriteTemplate(Ptr<Menu2DSprite> sprite, Ptr<Menu2DSpriteRow> row) {
  sprite->tex0 = row->tex0;
  sprite->size_and_left = row->size_and_left;
  sprite->top_and_right = row->top_and_right;
  sprite->tex_bottom = row->tex_bottom;
}

// Row n of the sprites' templates.
inline Ptr<Menu2DSpriteRow> SpriteTemplateRow(i32 n) {
  return Ptr<Menu2DSpriteRow>((&Menu2DImageSpriteSource).address) + n;
}

// A part that is there is flagged for the next walk to free and its owner forgets it.
template <class Slot>
void ReleasePart(Slot&& slot) {
  const auto part = slot.Load();
  if (!part) return;
  part->remove = 1;
  slot = nullptr;
}

}  // namespace lifted
