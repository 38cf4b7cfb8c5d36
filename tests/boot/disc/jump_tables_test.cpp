// The made-up disc's jump tables lead where the game's code goes: every word of every table that
// the code dispatches through lies within the routine whose switch reads it, where its cases are,
// or is the entry of a translated routine, which the switch's default calls.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/text.h"
#include "lifted/game_table.h"
#include "support/boot_disc/boot_disc.h"
#include "support/boot_disc/jump_tables.h"

namespace ps2host {
namespace {

using test::boot_disc::JumpTable;

template <class T>
T Read(std::span<const u8> bytes, size_t at) {
  T value;
  std::memcpy(&value, bytes.data() + at, sizeof value);
  return value;
}

// The words of a little-endian 32-bit executable's loaded segments, as the guest sees them.
class LoadedWords {
 public:
  explicit LoadedWords(std::span<const u8> elf) : elf_(elf) {
    const u32 headers = Read<u32>(elf, 28);
    const u16 count = Read<u16>(elf, 44);
    for (u16 i = 0; i < count; ++i) {
      const size_t header = headers + 32u * i;
      segments_.push_back(
          {Read<u32>(elf, header + 8), Read<u32>(elf, header + 4), Read<u32>(elf, header + 16)});
    }
  }

  std::optional<u32> At(u32 address) const {
    for (const Segment& segment : segments_) {
      if (address - segment.address <= segment.file_bytes - 4) {
        return Read<u32>(elf_, segment.offset + (address - segment.address));
      }
    }
    return std::nullopt;
  }

 private:
  struct Segment {
    u32 address, offset, file_bytes;
  };
  std::span<const u8> elf_;
  std::vector<Segment> segments_;
};

// The game's routines by entry: each with a translated function, and how far its code reaches
// (to the next routine's entry where it is declared without a size).
class Routines {
 public:
  Routines() {
    for (const FunctionEntry& row : lifted::GameFunctionTable()) {
      entries_.emplace(row.guest_pc, row);
    }
  }

  bool Translated(u32 entry) const {
    const auto found = entries_.find(entry);
    return found != entries_.end() && found->second.host_fn != nullptr &&
           found->second.host_fn != &lifted::NotWrittenYet;
  }

  u32 EndOf(const JumpTable& table) const {
    if (table.owner_bytes != 0) return table.owner_entry + table.owner_bytes;
    const auto next = entries_.upper_bound(table.owner_entry);
    return next == entries_.end() ? table.owner_entry : next->first;
  }

 private:
  std::map<u32, FunctionEntry> entries_;
};

// Why a word of the table leads nowhere, or nothing where it leads to a case or a routine.
std::optional<std::string> Fault(const JumpTable& table, u32 word, const Routines& routines) {
  if (word >= table.owner_entry && word < routines.EndOf(table)) {
    if (word % 4 != 0) return Format("0x%08X is no instruction of %s", word, table.owner.data());
    return std::nullopt;
  }
  if (routines.Translated(word)) return std::nullopt;
  return Format("0x%08X is neither within %s nor a translated routine", word, table.owner.data());
}

TEST(JumpTables, EveryWordOnTheDiscLeadsToACaseOrATranslatedRoutine) {
  const std::vector<u8> executable = test::MakeBootExecutable();
  const LoadedWords disc(executable);
  const Routines routines;
  for (const JumpTable& table : test::boot_disc::GameJumpTables()) {
    for (u32 i = 0; i < table.words.size(); ++i) {
      const u32 address = table.address + 4 * i;
      const std::optional<u32> word = disc.At(address);
      ASSERT_TRUE(word.has_value()) << table.name << " lies outside the executable";
      EXPECT_EQ(*word, table.words[i]) << table.name << "[" << i << "] on the disc";
      if (const std::optional<std::string> fault = Fault(table, *word, routines)) {
        ADD_FAILURE() << table.name << "[" << i << "] at " << Format("0x%08X", address) << ": "
                      << *fault;
      }
    }
  }
}

}  // namespace
}  // namespace ps2host
