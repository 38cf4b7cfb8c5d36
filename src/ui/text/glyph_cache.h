// The fonts of the process and what has been rasterised from them. For one thread at a time: the
// launcher's before the game starts, the EE thread afterwards.
#pragma once

#include <algorithm>
#include <array>
#include <memory>
#include <unordered_map>

#include "ui/text/font.h"

namespace gv2::ui {

constexpr i32 ClampFontSize(i32 size) { return std::clamp(size, 8, 320); }

// A map that is emptied when it is full, which bounds it without any bookkeeping. Entries are
// shared, so one that a caller holds outlives the emptying.
template <class Entry, size_t kCapacity>
class BoundedCache {
 public:
  template <class Make>
  std::shared_ptr<const Entry> Lookup(u64 key, Make make) {
    if (const auto found = entries_.find(key); found != entries_.end()) return found->second;
    if (entries_.size() >= kCapacity) entries_.clear();
    ++misses_;
    return entries_.emplace(key, std::make_shared<const Entry>(make())).first->second;
  }

  size_t size() const { return entries_.size(); }
  // How many entries have ever been made.
  u64 misses() const { return misses_; }

 private:
  std::unordered_map<u64, std::shared_ptr<const Entry>> entries_;
  u64 misses_ = 0;
};

// What surrounds a glyph of a title: two planes that reach `pad` pixels beyond its bitmap.
struct TitleHalo {
  i32 width = 0;
  i32 height = 0;
  i32 pad = 0;
  std::vector<u8> inner;  // The outline, without the glyph itself.
  std::vector<u8> outer;  // The glow.
};

class UiTextState {
 public:
  using FontFiles = std::array<std::span<const u8>, kUiFontCount>;
  static constexpr size_t kMaxGlyphs = 4096;
  static constexpr size_t kMaxTitleHalos = 1024;

  // With no font loaded yet.
  UiTextState() = default;

  // Loads every font, once the first one has loaded skipping this; logs each one that fails.
  void EnsureFontsLoaded(const FontFiles& files);
  bool loaded(UiFont font) const { return fonts_[static_cast<size_t>(font)].loaded(); }

  Font& FontOf(UiFont font) { return fonts_[static_cast<size_t>(font)]; }
  std::shared_ptr<const CachedGlyph> GlyphCacheLookup(UiFont font, i32 size, u16 code_point);

  BoundedCache<CachedGlyph, kMaxGlyphs> glyphs;
  BoundedCache<TitleHalo, kMaxTitleHalos> titleHalos;

 private:
  std::array<Font, kUiFontCount> fonts_;
  std::array<bool, kUiFontCount> failure_reported_{};
};

// The four fonts that are built into the program, by `UiFont`.
UiTextState::FontFiles BuiltInFontFiles();

// The state of the process, made on the first call from any thread; no font is loaded by it.
UiTextState& InitGlyphCache();

// Loads the fonts that are built into the program, unless the first of them already has.
void EnsureFontsLoaded();

// What every text operation starts with: the state, with its fonts loaded.
UiTextState& GetUiTextState();

}  // namespace gv2::ui
