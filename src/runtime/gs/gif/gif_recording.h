// One frame's GIF input, kept so that a picture between two frames can be made from it (between/).
#pragma once

#include <array>
#include <span>
#include <vector>

#include "base/types.h"

namespace ps2host::gs {

inline constexpr std::array<u32, 3> kGifPaths = {1, 2, 3};

constexpr bool IsGifPath(u32 path) { return path >= kGifPaths.front() && path <= kGifPaths.back(); }

struct GifRecording {
  enum class Kind : u8 { kData, kRegister, kPrivileged };

  // The model records only `Kind::kData`; the replay tool keeps register writes in between.
  struct Record {
    Kind kind = Kind::kData;
    u8 path = 0;
    u32 target = 0;  // The register's number or address.
    u64 value = 0;
    u32 first_word = 0;  // In the words of `path`.
    u32 word_count = 0;

    bool HasWords() const { return kind == Kind::kData && IsGifPath(path); }
    bool operator==(const Record&) const = default;
  };

  // In order of arrival, so they interleave the paths as the GS saw them.
  std::vector<Record> records;
  std::array<std::vector<u32>, kGifPaths.size()> path_words;

  // All that came over a path (1 to 3), tags and data alike.
  std::vector<u32>& Words(u32 path) { return path_words[path - 1]; }
  const std::vector<u32>& Words(u32 path) const { return path_words[path - 1]; }

  std::span<const u32> WordsOf(const Record& record) const {
    return std::span(Words(record.path)).subspan(record.first_word, record.word_count);
  }

  void Append(u32 path, std::span<const u32> words) {
    std::vector<u32>& all = Words(path);
    records.push_back({.path = static_cast<u8>(path),
                       .first_word = static_cast<u32>(all.size()),
                       .word_count = static_cast<u32>(words.size())});
    all.insert(all.end(), words.begin(), words.end());
  }

  // Keeps the memory for the next frame.
  void Clear() {
    records.clear();
    for (std::vector<u32>& words : path_words) words.clear();
  }

  bool operator==(const GifRecording&) const = default;
};

}  // namespace ps2host::gs
