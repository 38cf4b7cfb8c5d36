// What the composite elements do alike with the elements they hold.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/menu/element_menus/records.h"

namespace lifted::parts {

inline constexpr i32 kTemplateRowBytes = 32;
inline constexpr i32 kPixel = 16;  // Sprite positions are in sixteenths.

// A row of the game's sprite templates: a descriptor takes its first 28 bytes.
inline Ptr<Menu2DSprite> SpriteTemplate(i32 row) {
  return (&Menu2DImageSpriteSource).PlusBytes(kTemplateRowBytes * row);
}

inline void CopyTemplate(Ptr<Menu2DSprite> descriptor, Ptr<Menu2DSprite> row) {
  descriptor->tex0 = row->tex0;
  descriptor->size_and_left = row->size_and_left;
  descriptor->top_and_right = row->top_and_right;
  descriptor->tex_bottom = row->tex_bottom;
}

inline Ptr<Menu2DSprite> SpriteOf(Ptr<Menu2DElement> element) {
  return element->data.As<Menu2DSprite>();
}
inline Ptr<Menu2DRect> RectOf(Ptr<Menu2DElement> element) { return element->data.As<Menu2DRect>(); }

// Flags a held element for the next pass to free, and forgets it.
template <class T>
void Release(Ptr<Ptr<T>> held) {
  const Ptr<T> element = *held;
  if (!element) return;
  element->remove = 1;
  *held = nullptr;
}

}  // namespace lifted::parts
