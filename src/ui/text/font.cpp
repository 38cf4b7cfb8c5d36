/*
 * Wraps a single stb_truetype font. Load sets up the parser on the caller's bytes, and Metrics and
 * Rasterise turn font units into pixels through Scale. While no font is loaded, each of them
 * returns a fallback without calling the parser. Kerning fills a table as it goes, which is why it
 * alone of the queries is not const.
 */
#include "ui/text/font.h"

#include <stb_truetype.h>

namespace gv2::ui {
namespace {

constexpr size_t kSfntHeaderSize = 12;
constexpr size_t kMaxKerningPairs = 16384;

}  // namespace

// Defined here, where stbtt_fontinfo is a complete type, as the unique_ptr needs that to delete
// it.
Font::Font() = default;
Font::~Font() = default;

bool Font::Load(std::span<const u8> file) {
  // Dropped first, so that a failed load leaves no old font behind, nor its kerning.
  info_.reset();
  kerning_.clear();
  if (file.size() < kSfntHeaderSize) return false;
  const int offset = stbtt_GetFontOffsetForIndex(file.data(), 0);
  auto info = std::make_unique<stbtt_fontinfo>();
  if (offset < 0 || !stbtt_InitFont(info.get(), file.data(), offset)) return false;
  stbtt_GetFontVMetrics(info.get(), &ascender_, &descender_, nullptr);
  info_ = std::move(info);
  return true;
}

FontMetrics Font::Metrics(i32 size) const {
  if (!loaded()) return {0.8f * static_cast<float>(size), -0.2f * static_cast<float>(size)};
  return {Scale(size) * static_cast<float>(ascender_),
          Scale(size) * static_cast<float>(descender_)};
}

float Font::Scale(i32 size) const {
  // The descender is negative, so the difference is the full height: 800 and -200 at size 20 give
  // 0.02 pixels a unit.
  return loaded() ? static_cast<float>(size) / static_cast<float>(ascender_ - descender_) : 0;
}

i32 Font::Kerning(u16 left, u16 right) {
  if (!loaded()) return 0;
  if (kerning_.size() >= kMaxKerningPairs) kerning_.clear();
  // The left character fills the upper 16 bits. A pair without kerning is stored as 0 and so is
  // searched for once as well.
  const auto [entry, added] = kerning_.try_emplace(u32{left} << 16 | right);
  if (added) entry->second = stbtt_GetCodepointKernAdvance(info_.get(), left, right);
  return entry->second;
}

CachedGlyph Font::Rasterise(i32 size, u16 code_point) const {
  if (!loaded()) return {};
  const float scale = Scale(size);
  const int index = stbtt_FindGlyphIndex(info_.get(), code_point);
  int advance = 0;
  stbtt_GetGlyphHMetrics(info_.get(), index, &advance, nullptr);
  CachedGlyph glyph{.advance = scale * static_cast<float>(advance)};

  int left = 0, top = 0, right = 0, bottom = 0;
  stbtt_GetGlyphBitmapBox(info_.get(), index, scale, scale, &left, &top, &right, &bottom);
  // A space, for example, leaves here with its advance alone.
  if (right <= left || bottom <= top) return glyph;
  glyph.width = right - left;
  glyph.height = bottom - top;
  glyph.xoff = left;
  glyph.yoff = top;
  glyph.coverage.resize(static_cast<size_t>(glyph.width) * glyph.height);
  stbtt_MakeGlyphBitmap(info_.get(), glyph.coverage.data(), glyph.width, glyph.height, glyph.width,
                        scale, scale, index);
  return glyph;
}

}  // namespace gv2::ui
