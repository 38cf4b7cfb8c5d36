#include "updater/leftovers.h"

#include <fstream>
#include <set>
#include <vector>

#include "base/path.h"
#include "platform/file.h"
#include "updater/journal.h"
#include "updater/text.h"

namespace gv2::updater {

namespace fs = std::filesystem;

// What is malformed on either side becomes U+FFFD: a journal or record line that is not UTF-8, or a
// Windows name with a lone surrogate, must not stop the start that reads or writes it.
fs::path PathFromUtf8(const std::string& utf8) { return ps2host::ToPath(utf8); }

std::string Utf8FromPath(const fs::path& path) { return ps2host::FromPath(path); }

namespace {

// Whether `path` is a folder to go into: a link to one (a symbolic link, or a junction on Windows)
// is removed as a link, and what it leads to stays, wherever that is.
bool IsFolderWithin(const fs::path& path) {
  return platform::IsUnlinkedDirectory(Utf8FromPath(path));
}

bool IsEmptyFolder(const fs::path& path) {
  std::error_code failure;
  return IsFolderWithin(path) && fs::is_empty(path, failure) && !failure;
}

bool IsOurStagingFolder(const fs::path& staging) {
  std::error_code failure;
  return IsFolderWithin(staging) &&
         fs::is_regular_file(fs::symlink_status(staging / kStagingMark, failure));
}

// Removes what `folder` lists but `kept`, each entry tried once, depth first. A file that another
// program holds open sharing deletion, as a virus scanner or the search indexer holds a fresh file,
// is only marked for deletion and stays listed until that program lets go: a removal that lists the
// folder again until it is empty would try it over and over for as long as the hold lasts. What
// stays goes at a later start.
void RemoveEntries(const fs::path& folder, const fs::path& kept = {}) {
  std::error_code failure;
  std::vector<fs::path> entries;
  for (fs::directory_iterator entry(folder, failure), end; !failure && entry != end;
       entry.increment(failure)) {
    if (entry->path().filename() != kept) entries.push_back(entry->path());
  }
  for (const fs::path& entry : entries) {
    if (IsFolderWithin(entry)) RemoveEntries(entry);
    fs::remove(entry, failure);
  }
}

// Whether `staging` lists nothing but its mark.
bool HoldsOnlyTheMark(const fs::path& staging) {
  std::error_code failure;
  for (fs::directory_iterator entry(staging, failure), end; !failure && entry != end;
       entry.increment(failure)) {
    if (entry->path().filename() != kStagingMark) return false;
  }
  return !failure;
}

bool WriteMark(const fs::path& staging) {
  return static_cast<bool>(std::ofstream(staging / kStagingMark));
}

// Empties our staging folder and removes it. Its mark goes last, once nothing else is listed, and
// comes back when the folder still stays (another program has it as its current folder, say), so
// that a folder of ours that stays is still ours at the next start, which removes it then.
void RemoveOurStagingFolder(const fs::path& staging) {
  RemoveEntries(staging, kStagingMark);
  if (!HoldsOnlyTheMark(staging)) return;
  std::error_code failure;
  fs::remove(staging / kStagingMark, failure);
  if (!fs::remove(staging, failure)) WriteMark(staging);
}

}  // namespace

bool MakeStagingFolder(const fs::path& install_folder, std::string& error) {
  const fs::path staging = install_folder / kStagingFolder;
  std::error_code failure;
  // An interrupted update of ours goes; anything else of that name is the player's and stays, but
  // for an empty folder, which holds nothing to lose: a run ended between the making of our folder
  // and of its mark leaves one, or between the removal of the mark and of the folder.
  if (fs::exists(fs::symlink_status(staging, failure))) {
    if (IsOurStagingFolder(staging)) {
      RemoveOurStagingFolder(staging);
    } else if (!IsEmptyFolder(staging)) {
      error = "\"update\" is in the way and was not made by the updater";
      return false;
    }
  }
  if (!fs::create_directories(staging, failure) && !IsEmptyFolder(staging)) {
    error = failure ? failure.message() : "the folder is still there";
    return false;
  }
  if (!WriteMark(staging)) {
    error = "the folder cannot be written";
    return false;
  }
  return true;
}

void RemoveStagingFolder(const fs::path& install_folder) {
  const fs::path staging = install_folder / kStagingFolder;
  if (IsOurStagingFolder(staging)) RemoveOurStagingFolder(staging);
}

namespace {

std::vector<std::string> ReadRecord(const fs::path& install_folder) {
  std::vector<std::string> lines;
  std::ifstream record(install_folder / kLeftoversRecord);
  std::string line;
  while (std::getline(record, line)) {
    if (!TrimBlanks(line).empty()) lines.emplace_back(TrimBlanks(line));
  }
  return lines;
}

bool WriteRecord(const fs::path& install_folder, const std::vector<std::string>& lines) {
  const fs::path path = install_folder / kLeftoversRecord;
  std::error_code failure;
  if (lines.empty()) {
    fs::remove(path, failure);
    return !failure;
  }
  std::ofstream record(path, std::ios::trunc);
  for (const std::string& line : lines) record << line << '\n';
  return static_cast<bool>(record.flush());
}

// A recorded name stays inside the install folder and is one of our aside files.
bool IsRecordable(const fs::path& relative) {
  if (relative.empty() || relative.is_absolute() || relative.has_root_name()) return false;
  for (const fs::path& part : relative) {
    if (part == "..") return false;
  }
  return Utf8FromPath(relative).ends_with(".old");
}

}  // namespace

bool RecordLeftovers(const fs::path& install_folder, const std::vector<fs::path>& relative_paths) {
  std::vector<std::string> lines = ReadRecord(install_folder);
  std::set<std::string> known(lines.begin(), lines.end());
  for (const fs::path& relative : relative_paths) {
    const std::string line = Utf8FromPath(relative.generic_u8string());
    if (IsRecordable(relative) && known.insert(line).second) lines.push_back(line);
  }
  return WriteRecord(install_folder, lines);
}

void RemoveRecordedLeftovers(const fs::path& install_folder,
                             const std::function<void(const std::string&)>& removed) {
  FinishInterruptedInstall(install_folder, removed);
  std::vector<std::string> kept;
  for (const std::string& line : ReadRecord(install_folder)) {
    const fs::path relative = PathFromUtf8(line);
    if (!IsRecordable(relative)) continue;
    const fs::path path = install_folder / relative;
    std::error_code failure;
    const fs::file_status status = fs::symlink_status(path, failure);
    if (!fs::exists(status)) continue;
    if (!fs::is_regular_file(status)) continue;  // not ours any more
    if (fs::remove(path, failure)) {
      if (removed) removed(Utf8FromPath(path.filename()));
    } else {
      kept.push_back(line);  // in use, perhaps: next time
    }
  }
  WriteRecord(install_folder, kept);
  RemoveStagingFolder(install_folder);
}

}  // namespace gv2::updater
