/*
 * Searches the disk for saves of the sister port and merges them with those on the own memory card
 * into one counted list. The own card is scanned first; after that a chosen folder, if given, is
 * the sole other place searched, and otherwise likely folders are tried in order until one yields
 * entries. Either way the result goes through the same merge and count. The outer entry points
 * just fill in a context from the card folder, the settings and the environment, and nothing is
 * remembered between calls.
 */
#include "game/save_import/discovery.h"

#include <filesystem>
#include <map>
#include <set>
#include <system_error>

#include "base/files.h"
#include "base/game_identity.h"
#include "base/path.h"
#include "base/settings.h"
#include "base/switches.h"
#include "base/text.h"

namespace gv2 {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kMemcard = "memcard";
constexpr std::string_view kSisterFolderNames[] = {"gv2",    "Velmora", "velmora",
                                                   "GV2-PC", "GV2",     "Gorvath 2"};
// Bounds the entries looked at, files and hidden ones included, so that a crowded parent folder
// cannot hold up the search.
constexpr int kMostSiblings = 128;

std::string Environment(const char* name) { return ps2host::SwitchText(name).value_or(""); }

std::string TrimSpaces(std::string_view text) {
  constexpr std::string_view kBlanks = " \t\n\v\f\r";
  const size_t first = text.find_first_not_of(kBlanks);
  if (first == text.npos) return {};
  return std::string(text.substr(first, text.find_last_not_of(kBlanks) - first + 1));
}

// The canonical form of as much of the path as exists, with the rest appended.
fs::path WeaklyCanonical(const fs::path& path) {
  std::error_code error;
  fs::path canonical = fs::weakly_canonical(path, error);
  // A path that cannot be resolved is still compared, by its text alone, so links in it go unseen.
  if (error) return path.lexically_normal();
  return canonical;
}

bool IsSameFolder(const std::string& a, const std::string& b) {
  if (a.empty() || b.empty()) return false;
  return WeaklyCanonical(ps2host::ToPath(a)) == WeaklyCanonical(ps2host::ToPath(b));
}

// An ordered list of folders to try. A folder reached by two spellings or through a link is kept
// once, at its first place, because the keys hold canonical forms while the list keeps the path as
// given.
class Candidates {
 public:
  void AddSearchCandidate(const fs::path& path) {
    if (path.empty()) return;
    if (!keys_.insert(WeaklyCanonical(path).native()).second) return;
    paths_.push_back(ps2host::FromPath(path));
  }

  // The sister port's folders beside `directory`, and every sibling that has a memory card.
  void AddCandidatesBeside(const std::string& directory) {
    if (directory.empty()) return;
    const fs::path given = ps2host::ToPath(directory);
    const fs::path parent = WeaklyCanonical(given).parent_path();
    // A root folder is its own parent and has nothing beside it.
    if (parent.empty() || parent == given || parent == WeaklyCanonical(given)) return;
    for (const std::string_view name : kSisterFolderNames) {
      AddSearchCandidate(parent / ps2host::ToPath(name) / ps2host::ToPath(kMemcard));
    }

    std::error_code error;
    fs::directory_iterator it(parent, fs::directory_options::skip_permission_denied, error);
    // The error is tested before the iterator is used, as both the opening and each step report
    // through it. A failed listing only ends the loop, and the candidates added so far stay.
    for (int seen = 0; !error && it != fs::directory_iterator() && seen < kMostSiblings;
         it.increment(error), ++seen) {
      const std::string name = ps2host::FromPath(it->path().filename());
      std::error_code status_error;
      if (name.empty() || name.starts_with('.') || !fs::is_directory(it->path(), status_error)) {
        continue;
      }
      const fs::path card = it->path() / ps2host::ToPath(kMemcard);
      // Unlike the fixed names above, a sibling counts only if its card folder exists; one already
      // added by name is dropped as a duplicate.
      if (fs::is_directory(card, status_error)) AddSearchCandidate(card);
    }
  }

  const std::vector<std::string>& paths() const { return paths_; }

 private:
  std::set<fs::path::string_type> keys_;
  std::vector<std::string> paths_;
};

std::vector<Gv2SaveEntry> MergeSaveEntries(std::vector<Gv2SaveEntry> own,
                                           std::vector<Gv2SaveEntry> found) {
  std::map<std::string, Gv2SaveEntry> by_name;
  for (Gv2SaveEntry& entry : found) by_name.insert_or_assign(entry.name, std::move(entry));
  // The own entries go in last so that they replace found ones of the same name. Found A and B
  // with own B and C give A, the own B, and C, in the map's name order.
  for (Gv2SaveEntry& entry : own) by_name.insert_or_assign(entry.name, std::move(entry));
  std::vector<Gv2SaveEntry> merged;
  merged.reserve(by_name.size());
  for (auto& [name, entry] : by_name) merged.push_back(std::move(entry));
  return merged;
}

void Finish(Gv2SaveDiscovery& discovery, std::vector<Gv2SaveEntry> own,
            std::vector<Gv2SaveEntry> found) {
  discovery.entries = MergeSaveEntries(std::move(own), std::move(found));
  // Counting after the merge makes a save present in both places count once.
  for (const Gv2SaveEntry& entry : discovery.entries) {
    ++(entry.is_emblem ? discovery.emblem_count : discovery.save_count);
  }
}

std::string Counted(i32 count, const char* noun) {
  return ps2host::Format("%d %s%s", count, noun, count == 1 ? "" : "s");
}

}  // namespace

Gv2SaveDiscovery DiscoverSaves(const SaveSearchContext& context) {
  Gv2SaveDiscovery discovery;
  discovery.configured_folder = TrimSpaces(context.setting_dir);

  std::string own = context.own_memcard_dir;
  if (own.empty() && !context.base_dir.empty()) own = ps2host::JoinPath(context.base_dir, kMemcard);
  std::vector<Gv2SaveEntry> own_entries;
  if (!own.empty()) ScanSaveFolder(own, false, true, own_entries);

  std::string chosen = TrimSpaces(context.env_dir);
  if (chosen.empty()) chosen = discovery.configured_folder;

  std::vector<Gv2SaveEntry> found;
  if (!chosen.empty()) {
    // Set before the folder is resolved: a chosen path that names no directory still reports
    // Custom, with an empty folder, and the likely places are not searched in its stead.
    discovery.source = SaveSource::Custom;
    std::string folder;
    bool single = false;
    if (ResolveSaveFolder(chosen, &folder, &single)) {
      discovery.folder = folder;
      discovery.folder_is_single_save = single;
      // The own card is scanned once.
      if (single || !IsSameFolder(folder, own)) ScanSaveFolder(folder, single, false, found);
    }
    Finish(discovery, std::move(own_entries), std::move(found));
    return discovery;
  }

  Candidates candidates;
  if (!context.xdg_data_home.empty()) {
    candidates.AddSearchCandidate(ps2host::ToPath(context.xdg_data_home) / "gv2" / "memcard");
  }
  if (!context.home.empty()) {
    candidates.AddSearchCandidate(ps2host::ToPath(context.home) / ".local" / "share" / "gv2" /
                                  "memcard");
  }
  candidates.AddCandidatesBeside(context.base_dir);
  candidates.AddCandidatesBeside(context.exe_dir);
  if (!context.appimage.empty()) {
    const fs::path beside = ps2host::ToPath(context.appimage).parent_path();
    if (!beside.empty()) {
      candidates.AddSearchCandidate(beside / "gv2" / "memcard");
      candidates.AddSearchCandidate(beside / "Velmora" / "memcard");
      candidates.AddSearchCandidate(beside / "GV2-PC" / "memcard");
      candidates.AddCandidatesBeside(ps2host::FromPath(beside));
    }
  }
  for (const std::string& candidate : candidates.paths()) {
    // The own card is already scanned; taken again here, its saves would pass for found ones and
    // end the search.
    if (IsSameFolder(candidate, own)) continue;
    ScanSaveFolder(candidate, false, false, found);
    // The first folder with any entries ends the search, so two found folders are not mixed and
    // the order of adding is the order of preference.
    if (!found.empty()) {
      discovery.source = SaveSource::Auto;
      discovery.folder = candidate;
      break;
    }
  }
  // Asked before Finish, because the move leaves own_entries empty.
  const bool own_has_saves = !own_entries.empty();
  Finish(discovery, std::move(own_entries), std::move(found));
  if (discovery.source == SaveSource::None && own_has_saves) {
    discovery.source = SaveSource::Local;
    discovery.folder = own;
  }
  return discovery;
}

Gv2SaveDiscovery BuildSaveSearchContext(const std::string& base_dir, const std::string& exe_dir,
                                        const std::string& own_memcard_dir) {
  SaveSearchContext context;
  context.base_dir = base_dir;
  context.exe_dir = exe_dir;
  context.own_memcard_dir = own_memcard_dir;
  context.setting_dir = ps2host::Settings::Get("gv2_save_dir", "");
  context.env_dir = Environment("QUORREL_GV2_SAVE_DIR");
  if (context.env_dir.empty()) context.env_dir = Environment("GV2_SAVE_DIR");
  context.xdg_data_home = Environment("XDG_DATA_HOME");
  context.home = Environment("HOME");
  context.appimage = Environment("APPIMAGE");
  return DiscoverSaves(context);
}

Gv2SaveDiscovery RunSaveDiscovery() {
  const std::string& card = ps2host::MemcardFolder();
  std::string base_dir;
  if (!card.empty()) {
    base_dir = ps2host::FromPath(ps2host::ToPath(card).parent_path());
  } else if (const std::string settings = ps2host::Settings::FilePath(); !settings.empty()) {
    base_dir = ps2host::FromPath(ps2host::ToPath(settings).parent_path());
  }
  return BuildSaveSearchContext(base_dir, "", card);
}

bool ResolveSaveFolder(std::string_view chosen, std::string* folder, bool* is_single_save) {
  if (folder != nullptr) folder->clear();
  if (is_single_save != nullptr) *is_single_save = false;
  // With the trimming and the loop below, " /saves// " becomes "/saves", while a lone "/" is kept
  // as the root.
  std::string text = TrimSpaces(chosen);
  while (text.size() > 1 && (text.ends_with('/') || text.ends_with('\\'))) text.pop_back();
  if (text.empty()) return false;
  std::error_code error;
  const fs::path path = ps2host::ToPath(text);
  if (!fs::is_directory(path, error)) return false;

  std::string resolved = text;
  bool single = false;
  Gv2SaveEntry entry;
  std::vector<Gv2SaveEntry> entries;
  // A folder that is itself a save must be scanned as one entry, not for entries inside it, which
  // the flag tells the caller.
  if (ProbeSaveFolder(text, false, entry)) {
    single = true;
  } else {
    ScanSaveFolder(text, false, false, entries);
    const fs::path card = path / "memcard";
    // The inner card is taken only when the folder itself holds no saves. With neither, the path
    // stays as chosen and the result is still true.
    if (entries.empty() && fs::is_directory(card, error)) resolved = ps2host::FromPath(card);
  }
  if (folder != nullptr) *folder = resolved;
  if (is_single_save != nullptr) *is_single_save = single;
  return true;
}

std::string SaveImportSummaryText(const Gv2SaveDiscovery& discovery) {
  if (discovery.entries.empty()) {
    return discovery.source == SaveSource::Custom
               ? "No GV2 saves (BASLUS-27731) found in the selected folder."
               : "No Gorvath 2 (Velmora) save data found.";
  }
  const Gv2SaveEntry* first = nullptr;
  for (const Gv2SaveEntry& entry : discovery.entries) {
    if (!entry.is_emblem) {
      first = &entry;
      break;
    }
  }

  std::string text;
  if (discovery.save_count == 1 && first != nullptr) {
    text = first->title.empty() ? first->name : first->title;
    if (first->valid) text += ps2host::Format(" (Sortie %u, %uC)", first->sorties, first->amount);
    if (discovery.emblem_count >= 1) text += " + " + Counted(discovery.emblem_count, "emblem");
    return text;
  }
  if (discovery.save_count > 0) {
    text = Counted(discovery.save_count, "save");
    if (first != nullptr && !first->title.empty()) text += " (" + first->title + ", ...)";
  }
  // Three saves, the first titled PILOT, and one emblem give "3 saves (PILOT, ...) · 1 emblem";
  // with emblems alone the separator is left out.
  if (discovery.emblem_count >= 1) {
    if (!text.empty()) text += " \xC2\xB7 ";
    text += Counted(discovery.emblem_count, "emblem");
  }
  return text;
}

}  // namespace gv2
