// Sets a line of text glyph by glyph, for the operations that measure and draw it.
#pragma once

#include <memory>
#include <string_view>

#include "ui/text/font.h"

namespace gv2::ui {

// Removes the first character of `text`, which is not empty. The fonts end at 16 bits, so each byte
// of a longer sequence becomes a question mark, as does each that starts no whole sequence.
u16 TakeCharacter(std::string_view& text);

struct PlacedGlyph {
  u16 code_point;
  float x;  // Of the pen, after kerning.
  std::shared_ptr<const CachedGlyph> glyph;

  float End() const { return x + glyph->advance; }
};

class TextPen {
 public:
  TextPen(UiFont font, i32 size, float tracking, float x);

  // Takes the first character of `text`, which is not empty, and moves past it.
  PlacedGlyph Place(std::string_view& text);

 private:
  UiFont font_;
  i32 size_;
  float tracking_;
  float x_;
  u16 previous_ = 0;
};

}  // namespace gv2::ui
