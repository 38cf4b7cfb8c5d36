// Finds the sister port's saves: in the folder that the player chose, or else in the likely places.
// Every call searches the disk afresh, and finding nothing is no error. Paths are UTF-8. Any
// thread.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/save_import/save_folder.h"

namespace gv2 {

enum class SaveSource : i32 {
  None,
  Local,   // Only this port's own card holds any.
  Auto,    // A likely place holds some.
  Custom,  // A folder was chosen, whatever it holds.
};

struct Gv2SaveDiscovery {
  SaveSource source = SaveSource::None;
  std::string configured_folder;  // The setting "gv2_save_dir".
  std::string folder;             // Where the saves were taken from; may be empty.
  bool folder_is_single_save = false;
  std::vector<Gv2SaveEntry> entries;  // By name, each once; the own card's copy wins.
  i32 save_count = 0;
  i32 emblem_count = 0;
};

// Any of these may be empty.
struct SaveSearchContext {
  std::string base_dir;  // The data folder.
  std::string exe_dir;
  std::string own_memcard_dir;  // If empty, "memcard" in the data folder.
  std::string setting_dir;
  std::string env_dir;  // Outranks the setting.
  std::string xdg_data_home;
  std::string home;
  std::string appimage;
};

Gv2SaveDiscovery DiscoverSaves(const SaveSearchContext& context);

// Searches with the rest of the context taken from the settings and the environment.
Gv2SaveDiscovery BuildSaveSearchContext(const std::string& base_dir, const std::string& exe_dir,
                                        const std::string& own_memcard_dir);

// Searches around the running game's memory card.
Gv2SaveDiscovery RunSaveDiscovery();

// The folder to scan for a path that the player chose: the path itself or its "memcard". False if
// it names no directory. Either result may be null.
bool ResolveSaveFolder(std::string_view chosen, std::string* folder, bool* is_single_save);

// One line, such as "PILOT (Sortie 12, 500C) + 2 emblems".
std::string SaveImportSummaryText(const Gv2SaveDiscovery& discovery);

}  // namespace gv2
