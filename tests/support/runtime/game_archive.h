// The game's data archive, made up for a disc: a table of contents of 32 sectors, a sector number
// and a count of sectors for each entry, then each file in sectors of its own.
//
//   test::GameArchive archive;
//   archive.Add(3300, "alpha END");
//   InsertDisc(test::IsoBuilder().Add("DATA/GAME.DAT", archive.bytes));
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "base/types.h"

namespace test {

inline constexpr u32 kArchiveSector = 2048;

inline void PutWord(std::vector<u8>& bytes, u32 at, u32 word) {
  for (u32 i = 0; i < 4; ++i) bytes[at + i] = static_cast<u8>(word >> (8 * i));
}

struct GameArchive {
  std::vector<u8> bytes = std::vector<u8>(32 * kArchiveSector);
  u32 next = 0;

  void Add(u32 entry, const std::vector<u8>& file) {
    const u32 sectors = (static_cast<u32>(file.size()) + kArchiveSector - 1) / kArchiveSector;
    PutWord(bytes, 8 * entry, next);
    PutWord(bytes, 8 * entry + 4, sectors);
    bytes.resize(bytes.size() + sectors * kArchiveSector);
    std::copy(file.begin(), file.end(), bytes.begin() + (32 + next) * kArchiveSector);
    next += sectors;
  }
  void Add(u32 entry, const std::string& text) {
    Add(entry, std::vector<u8>(text.begin(), text.end()));
  }
};

}  // namespace test
