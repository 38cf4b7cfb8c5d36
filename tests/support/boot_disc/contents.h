// What the made-up disc holds, gathered stage by stage: the data of the boot executable, item by
// item at the addresses where the game's code reads it, and the data archive's files by number.
// Each stage of the game (the start-up, the menus, the mission) adds its own part in its own file.
#pragma once

#include <algorithm>
#include <bit>
#include <cstring>
#include <map>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/text.h"
#include "base/types.h"

namespace test::boot_disc {

constexpr u32 kSector = 2048;

// What the start-up's code fixes: where its code and its data lie, and where the uninitialised
// data begins (the start-up clears it, so nothing is placed there).
constexpr u32 kCodeStart = 0x100000, kCodeEnd = 0x2E0000;
constexpr u32 kDataStart = kCodeEnd, kUninitialisedData = 0x4D9F00;

inline void PutWord(std::vector<u8>& bytes, size_t at, u32 value) {
  std::memcpy(bytes.data() + at, &value, sizeof value);
}

// The executable's data, in which each item must end before the next begins.
class DataImage {
 public:
  void Put(u32 address, std::span<const u8> bytes) {
    if (address < kDataStart || address + bytes.size() > kUninitialisedData) {
      throw std::logic_error(ps2host::Format("0x%08X lies outside the data", address));
    }
    const auto [at, fresh] = items_.try_emplace(address, bytes.begin(), bytes.end());
    if (!fresh && !std::ranges::equal(at->second, bytes)) {
      throw std::logic_error(ps2host::Format("two different items at 0x%08X", address));
    }
  }
  bool Has(u32 address) const { return items_.contains(address); }
  void PutText(u32 address, std::string_view text) {
    std::vector<u8> bytes(text.begin(), text.end());
    bytes.push_back(0);
    Put(address, bytes);
  }
  void PutWords(u32 address, std::span<const u32> words) {
    std::vector<u8> bytes(words.size() * 4);
    std::memcpy(bytes.data(), words.data(), bytes.size());
    Put(address, bytes);
  }
  void PutFloats(u32 address, std::span<const float> values) {
    std::vector<u32> words;
    for (const float value : values) words.push_back(std::bit_cast<u32>(value));
    PutWords(address, words);
  }

  std::vector<u8> Build() const {
    std::vector<u8> data(kUninitialisedData - kDataStart);
    u32 end = kDataStart;
    for (const auto& [address, bytes] : items_) {
      if (address < end) {
        throw std::logic_error(
            ps2host::Format("the item at 0x%08X overlaps the one before", address));
      }
      std::ranges::copy(bytes, data.begin() + (address - kDataStart));
      end = address + static_cast<u32>(bytes.size());
    }
    return data;
  }

 private:
  std::map<u32, std::vector<u8>> items_;
};

// The data archive's files by number; a number without a file is an empty entry.
class ArchiveFiles {
 public:
  void Put(i32 number, std::vector<u8> file) {
    if (number < 0 || !files_.try_emplace(number, std::move(file)).second) {
      throw std::logic_error(ps2host::Format("file %d is given twice or has no number", number));
    }
  }
  const std::map<i32, std::vector<u8>>& ByNumber() const { return files_; }

 private:
  std::map<i32, std::vector<u8>> files_;
};

// The menus' fourteen classes of data are the machine's part slots, each of which offers so many
// parts.
constexpr u32 kPartSlots = 14, kPartsPerSlot = 3;

struct Contents {
  DataImage data;
  ArchiveFiles files;
  // Files of the disc itself beside the archive, by their path on the disc.
  std::vector<std::pair<std::string, std::vector<u8>>> iso_files;
};

// The start-up's part: its texts, module rows and jump tables, the splashes' archive, the common
// data pack and the task models (boot_disc.cpp).
void AddStartUp(Contents& disc);
// The menus' part: the menu mode loop's tables and the menus' data classes (menus.cpp).
void AddMenus(Contents& disc);
// The garage's part, which the menus' part adds: the parts on offer and where the screen hands
// back (garage.cpp).
void AddGarage(Contents& disc);
// The mission's part: the tables that the mission's code reads, and the mission's files
// (mission.cpp).
void AddMission(Contents& disc);
// The memory-card screens' part: the submenu's pages, their texts and their tables (cards.cpp).
void AddCards(Contents& disc);
// The pause menu's part: the frozen picture's place in its texture and the notice's text
// (pause.cpp).
void AddPause(Contents& disc);
// The versus match's part: the main function's table of the ends of a versus match
// (versus.cpp).
void AddVersus(Contents& disc);
// The boot sequence's movies and the movie player's words (movies.cpp).
void AddMovies(Contents& disc);
// The menus' front screen, which a match that hands back to the menus opens (front_menu.cpp).
void AddFrontMenu(Contents& disc);
// Every jump table of the game's data that the game's code dispatches through, with its case
// addresses (jump_tables.cpp).
void AddJumpTables(Contents& disc);

}  // namespace test::boot_disc
