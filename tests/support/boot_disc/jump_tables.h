// The jump tables of the game's data that the game's code dispatches through, as the made-up disc
// gives them: each table's place and length and the routine whose switch reads it, all taken from
// the game code's own declarations, and the table's words, one case address for each index.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "base/types.h"

namespace test::boot_disc {

struct JumpTable {
  std::string_view name;
  u32 address;
  // The routine whose switch reads the table: a word within its code is one of its cases, any
  // other word is a tail call to a routine of its own. A routine declared without a size reaches
  // as far as the next routine's entry.
  std::string_view owner;
  u32 owner_entry, owner_bytes;
  std::vector<u32> words;
};

// Every such table, by address.
std::span<const JumpTable> GameJumpTables();

}  // namespace test::boot_disc
