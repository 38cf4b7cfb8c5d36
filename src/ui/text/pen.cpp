/*
 * Decodes UTF-8 and moves a pen along a line, fetching each glyph from the shared cache.
 */
#include "ui/text/pen.h"

#include "ui/text/glyph_cache.h"

namespace gv2::ui {

u16 TakeCharacter(std::string_view& text) {
  const auto take = [&](size_t length, u32 code_point) {
    text.remove_prefix(length);
    return static_cast<u16>(code_point);
  };
  const auto tail = [&](size_t i) { return static_cast<u32>(text[i] & 0x3F); };
  const u32 lead = static_cast<u8>(text[0]);
  if (lead < 0x80) return take(1, lead);
  // The bytes C3 A9 give 3 << 6 | 0x29, which is 0xE9. The tail is read while the arguments are
  // evaluated, before `take` drops the bytes.
  if ((lead & 0xE0) == 0xC0 && text.size() >= 2) return take(2, (lead & 0x1F) << 6 | tail(1));
  if ((lead & 0xF0) == 0xE0 && text.size() >= 3) {
    return take(3, (lead & 0x0F) << 12 | tail(1) << 6 | tail(2));
  }
  return take(1, '?');
}

TextPen::TextPen(UiFont font, i32 size, float tracking, float x)
    : font_(font), size_(ClampFontSize(size)), tracking_(tracking), x_(x) {}

PlacedGlyph TextPen::Place(std::string_view& text) {
  UiTextState& state = GetUiTextState();
  const u16 code_point = TakeCharacter(text);
  // Zero stands for the start of the line, where there is nothing to kern against.
  if (previous_ != 0) {
    Font& font = state.FontOf(font_);
    x_ += font.Scale(size_) * static_cast<float>(font.Kerning(previous_, code_point));
  }
  PlacedGlyph placed{code_point, x_, state.GlyphCacheLookup(font_, size_, code_point)};
  // Tracking is added after End, so the end of the last glyph carries none.
  x_ = placed.End() + tracking_;
  previous_ = code_point;
  return placed;
}

}  // namespace gv2::ui
