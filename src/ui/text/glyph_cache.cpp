/*
 * Keeps the fonts and their rasterised glyphs in one static state, which GetUiTextState hands out
 * after making sure that the built-in fonts have been tried.
 */
#include "ui/text/glyph_cache.h"

#include "base/log.h"
#include "embedded/OrbitronBlack.h"
#include "embedded/OrbitronBold.h"
#include "embedded/RajdhaniBold.h"
#include "embedded/RajdhaniSemiBold.h"

namespace gv2::ui {
namespace {

constexpr std::array<const char*, kUiFontCount> kFontNames = {"Orbitron Bold", "Orbitron Black",
                                                              "Rajdhani SemiBold", "Rajdhani Bold"};

u64 GlyphKey(UiFont font, i32 size, u16 code_point) {
  // The code point takes the low 16 bits, the size starts at bit 24 and the font at bit 40: font
  // 1, size 24 and "A" give 0x10018000041.
  return static_cast<u64>(font) << 40 | static_cast<u64>(size) << 24 | code_point;
}

}  // namespace

void UiTextState::EnsureFontsLoaded(const FontFiles& files) {
  if (fonts_[0].loaded()) return;
  for (size_t i = 0; i < kUiFontCount; ++i) {
    // While the first font is missing, every call tries the failed ones again, but each is logged
    // once.
    if (fonts_[i].loaded() || fonts_[i].Load(files[i]) || failure_reported_[i]) continue;
    ps2host::Log("[ui] cannot load the font %s", kFontNames[i]);
    failure_reported_[i] = true;
  }
}

std::shared_ptr<const CachedGlyph> UiTextState::GlyphCacheLookup(UiFont font, i32 size,
                                                                 u16 code_point) {
  // Before the key is made, so that sizes 320 and 400 share an entry.
  size = ClampFontSize(size);
  return glyphs.Lookup(GlyphKey(font, size, code_point),
                       [&] { return FontOf(font).Rasterise(size, code_point); });
}

UiTextState& InitGlyphCache() {
  static UiTextState state;
  return state;
}

UiTextState::FontFiles BuiltInFontFiles() {
  // In the order of UiFont, whose values index the array.
  return {embedded::OrbitronBold(), embedded::OrbitronBlack(), embedded::RajdhaniSemiBold(),
          embedded::RajdhaniBold()};
}

void EnsureFontsLoaded() { InitGlyphCache().EnsureFontsLoaded(BuiltInFontFiles()); }

UiTextState& GetUiTextState() {
  EnsureFontsLoaded();
  return InitGlyphCache();
}

}  // namespace gv2::ui
