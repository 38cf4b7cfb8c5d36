// The UI's TrueType fonts. For one thread at a time.
#pragma once

#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

#include "base/types.h"

struct stbtt_fontinfo;

namespace gv2::ui {

enum class UiFont : i32 { OrbitronBold, OrbitronBlack, RajdhaniSemiBold, RajdhaniBold };
inline constexpr size_t kUiFontCount = 4;

// In pixels from the baseline: the descent is negative, and the two are the font's size apart.
struct FontMetrics {
  float ascent = 0;
  float descent = 0;
};

// A rasterised character. One with nothing to draw has only its advance.
struct CachedGlyph {
  i32 width = 0;
  i32 height = 0;
  i32 xoff = 0;  // Of the top-left pixel, from the pen on the baseline.
  i32 yoff = 0;
  float advance = 0;
  std::vector<u8> coverage;
};

// A font that did not load has empty glyphs without an advance.
class Font {
 public:
  Font();
  ~Font();

  // The file is one of our own, as the parser checks no offsets, and must outlive the font.
  bool Load(std::span<const u8> file);
  bool loaded() const { return info_ != nullptr; }

  FontMetrics Metrics(i32 size) const;
  // Pixels for each font unit.
  float Scale(i32 size) const;
  // In font units.
  i32 Kerning(u16 left, u16 right);
  // A character that the font lacks gets its missing-glyph shape.
  CachedGlyph Rasterise(i32 size, u16 code_point) const;

 private:
  std::unique_ptr<stbtt_fontinfo> info_;
  i32 ascender_ = 0;
  i32 descender_ = 0;
  // Searching the font's tables for a pair costs more than drawing the glyph.
  std::unordered_map<u32, i32> kerning_;
};

}  // namespace gv2::ui
