// The game's data archive, made up for a disc: a table of contents of 32 sectors, a sector number
// and a count of sectors for each entry, then each file in sectors of its own.
//
//   test::GameArchive archive;
//   archive.Add(3300, "alpha END");
//   InsertDisc(test::IsoBuilder().Add("DATA/GAME.DAT", archive.bytes));
#pragma once

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/types.h"

namespace test {

inline constexpr u32 kArchiveSector = 2048;
// The table's 32 sectors hold this many entries of two words.
inline constexpr u32 kArchiveEntries = 32 * kArchiveSector / 8;

inline void PutWord(std::vector<u8>& bytes, u32 at, u32 word) {
  for (u32 i = 0; i < 4; ++i) bytes[at + i] = static_cast<u8>(word >> (8 * i));
}

struct GameArchive {
  std::vector<u8> bytes = std::vector<u8>(32 * kArchiveSector);
  u32 next = 0;

  // Gives entry `entry` the file, in the sectors after those given before; a file of no bytes
  // takes no sectors.
  void Add(u32 entry, const std::vector<u8>& file) {
    if (entry >= kArchiveEntries) throw std::logic_error("the archive's table has no such entry");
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
