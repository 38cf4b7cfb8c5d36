// The saves of the sister port, Velmora, as they lie on the host: a memory card is a folder, and
// each save or emblem a subfolder with a data file of the same name. Paths are UTF-8. Nothing here
// writes, reports or throws. Any thread.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/types.h"

namespace gv2 {

inline constexpr size_t kSaveTitleBytes = 32;

struct Gv2SaveEntry {
  std::string name;  // Of the folder.
  std::string path;
  bool is_emblem = false;
  bool on_own_card = false;  // It lies on this port's memory card.
  bool valid = false;        // The data file looks whole.
  // From a save's header.
  std::string title;
  u32 amount = 0;
  u16 sorties = 0;
};

bool IsSisterSaveFolderName(std::string_view name);

// Shift-JIS to ASCII; a character that ASCII lacks becomes '?'.
std::string DecodeSaveTitle(std::span<const u8, kSaveTitleBytes> field);

// False, with `entry` untouched, if the folder is no save or emblem. A damaged one is still listed.
bool ProbeSaveFolder(const std::string& folder, bool on_own_card, Gv2SaveEntry& entry);

// Appends the folder's saves and emblems or, with `single_save`, the folder itself.
void ScanSaveFolder(const std::string& folder, bool single_save, bool on_own_card,
                    std::vector<Gv2SaveEntry>& entries);

}  // namespace gv2
