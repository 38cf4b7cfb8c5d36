/*
 * Checks the cache that turns a font, a size and a character into a rasterised glyph. Most tests
 * share the one text state that GetUiTextState returns, so they compare differences in its
 * counters or fill it from whatever level it has. The font failure test builds its own state,
 * because it must load a damaged font before any other.
 */
#include "ui/text/glyph_cache.h"

#include <gtest/gtest.h>

#include <string>

#include "support/log/log_capture.h"

namespace gv2::ui {
namespace {

TEST(GlyphCache, SizesAreClampedIntoOneKeyAndEachGlyphIsRasterisedOnce) {
  UiTextState& state = GetUiTextState();
  // Earlier lookups may have counted already, so only the growth from here is compared.
  const u64 before = state.glyphs.misses();
  const auto eight = state.GlyphCacheLookup(UiFont::RajdhaniBold, 8, 'K');
  // Sizes below 8 are raised to 8, so 0 and 5 return the very same entry rather than an equal
  // copy.
  EXPECT_EQ(state.GlyphCacheLookup(UiFont::RajdhaniBold, 0, 'K'), eight);
  EXPECT_EQ(state.GlyphCacheLookup(UiFont::RajdhaniBold, 5, 'K'), eight);
  EXPECT_NE(state.GlyphCacheLookup(UiFont::RajdhaniBold, 9, 'K'), eight);
  // Both sizes are above the limit and come down to 320, which makes one miss and one hit.
  EXPECT_EQ(state.GlyphCacheLookup(UiFont::RajdhaniBold, 1000, 'K'),
            state.GlyphCacheLookup(UiFont::RajdhaniBold, 321, 'K'));
  EXPECT_NE(state.GlyphCacheLookup(UiFont::RajdhaniSemiBold, 8, 'K'), eight);
  EXPECT_EQ(state.glyphs.misses() - before, 4u);  // 8, 9, 320, and the other font.

  // Rajdhani spans 930 - (-346) units, so size 20 draws "K" at 20/1276 of its units.
  EXPECT_GT(eight->width, 0);
  // Coverage holds one byte for each pixel, with no padding between rows.
  EXPECT_EQ(eight->coverage.size(), static_cast<size_t>(eight->width) * eight->height);
  EXPECT_LT(eight->yoff, 0);  // Above the baseline.
}

TEST(GlyphCache, ASpaceHasOnlyAnAdvanceAndAMissingCharacterHasTheFontsShape) {
  UiTextState& state = GetUiTextState();
  for (const UiFont font : {UiFont::OrbitronBold, UiFont::OrbitronBlack, UiFont::RajdhaniSemiBold,
                            UiFont::RajdhaniBold}) {
    // A space needs a real entry despite its empty bitmap, since its advance still moves the text
    // on.
    const auto space = state.GlyphCacheLookup(font, 20, ' ');
    EXPECT_EQ(space->width, 0);
    EXPECT_EQ(space->height, 0);
    EXPECT_EQ(space->xoff, 0);
    EXPECT_EQ(space->yoff, 0);
    EXPECT_TRUE(space->coverage.empty());
    EXPECT_GT(space->advance, 0);
  }
  // Orbitron has no circumflex: "^" is cached as the missing-glyph shape, as is any other gap.
  const auto caret = state.GlyphCacheLookup(UiFont::OrbitronBold, 30, '^');
  // This character stands for any that the font lacks; equal coverage shows that both lookups fell
  // back to one shape.
  const auto missing = state.GlyphCacheLookup(UiFont::OrbitronBold, 30, 0x4E00);
  EXPECT_GT(caret->width, 0);
  EXPECT_EQ(caret->coverage, missing->coverage);
  EXPECT_NE(state.GlyphCacheLookup(UiFont::RajdhaniBold, 30, '^')->coverage, missing->coverage);
}

TEST(GlyphCache, AFullCacheIsEmptiedWithoutInvalidatingWhatCallersHold) {
  UiTextState& state = GetUiTextState();
  const auto held = state.GlyphCacheLookup(UiFont::OrbitronBold, 40, 'W');
  // A copy to compare with later, taken while the entry is certainly still in the cache.
  const std::vector<u8> pixels = held->coverage;
  u16 code = 0x100;
  // Each new code adds one entry, even where the font has no such character. The loop stops
  // exactly at the limit, before anything is emptied, and leaves `code` at a value not yet looked
  // up, so that the lookup after the hit is sure to miss.
  while (state.glyphs.size() < UiTextState::kMaxGlyphs) {
    state.GlyphCacheLookup(UiFont::RajdhaniBold, 8, code++);
  }
  state.GlyphCacheLookup(UiFont::OrbitronBold, 40, 'W');  // A hit changes nothing.
  EXPECT_EQ(state.glyphs.size(), UiTextState::kMaxGlyphs);
  state.GlyphCacheLookup(UiFont::RajdhaniBold, 8, code);  // A miss empties it first.
  // Only the glyph that missed remains. The one in `held` has left the cache, yet its pixels must
  // stay readable.
  EXPECT_EQ(state.glyphs.size(), 1u);
  EXPECT_EQ(held->coverage, pixels);
}

TEST(GlyphCache, AFontThatDoesNotLoadIsReportedOnceAndDrawsNothing) {
  static const std::array<u8, 64> kBroken = {'n', 'o', 'n', 'e'};
  UiTextState state;
  test::LogCapture log;
  UiTextState::FontFiles files = BuiltInFontFiles();
  // Only the first font is damaged, so the others show that one failure does not stop the rest
  // from loading.
  files[0] = kBroken;
  state.EnsureFontsLoaded(files);
  state.EnsureFontsLoaded(files);
  // The whole log is compared, so a second report from the repeated call would fail here.
  EXPECT_EQ(log.Take(), "[ui] cannot load the font Orbitron Bold\n");
  EXPECT_FALSE(state.loaded(UiFont::OrbitronBold));
  EXPECT_TRUE(state.loaded(UiFont::OrbitronBlack));

  // A font that is not loaded still gives a glyph that can be read, with no size and no advance,
  // so callers need no null check.
  const auto glyph = state.GlyphCacheLookup(UiFont::OrbitronBold, 20, 'A');
  EXPECT_EQ(glyph->width, 0);
  EXPECT_EQ(glyph->advance, 0);
  EXPECT_TRUE(glyph->coverage.empty());
  EXPECT_GT(state.GlyphCacheLookup(UiFont::OrbitronBlack, 20, 'A')->advance, 0);
}

}  // namespace
}  // namespace gv2::ui
