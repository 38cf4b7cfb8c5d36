// What an update leaves in the install folder, and the clean-up that removes it: the staging folder
// "update", the replaced files kept under ".old" names, and what an install that was cut short
// left (its journal and new files). Only what the updater itself recorded is
// removed, never a file or folder that merely has such a name. Not thread-safe per folder.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace gv2::updater {

inline constexpr char kStagingFolder[] = "update";
inline constexpr char kStagingMark[] = ".made-by-updater";
inline constexpr char kLeftoversRecord[] = ".update-leftovers";

std::filesystem::path PathFromUtf8(const std::string& utf8);
std::string Utf8FromPath(const std::filesystem::path& path);

// Removes any staging folder and makes an empty, marked one. False with the system's words.
bool MakeStagingFolder(const std::filesystem::path& install_folder, std::string& error);
// Removes the staging folder if the updater made it.
void RemoveStagingFolder(const std::filesystem::path& install_folder);

// Adds aside files, relative to the install folder, to the record.
bool RecordLeftovers(const std::filesystem::path& install_folder,
                     const std::vector<std::filesystem::path>& relative_paths);

// Finishes or undoes an install that was cut short (see FinishInterruptedInstall), then removes the
// recorded aside files that are still regular files, and the staging folder. Calls `removed` with
// the name of each aside file that went.
void RemoveRecordedLeftovers(const std::filesystem::path& install_folder,
                             const std::function<void(const std::string&)>& removed);

}  // namespace gv2::updater
