/*
 * Keeps a text record on disk of an install under way, and uses it at the next start to undo or
 * complete one that was killed. The installer writes the record once before it copies new files
 * and again, in the swapping phase, before the first target is replaced. FinishInterruptedInstall
 * reads it back and acts on the phase. Only targets and new folders are listed; the names of
 * fresh, aside and displaced files are derived from the target, so both sides must build them with
 * the functions here.
 */
#include "updater/journal.h"

#include <fstream>
#include <sstream>

#include "base/log.h"
#include "platform/file.h"
#include "updater/leftovers.h"

namespace gv2::updater {

namespace fs = std::filesystem;

namespace {

// Compared as a whole line when reading; a journal that begins otherwise is treated as no journal.
constexpr char kFirstLine[] = "gv2bh install journal 1";

// The system gives its reasons for these as text only.
std::error_code SystemFailure() { return std::make_error_code(std::errc::io_error); }

// Forces the content to disk before a rename gives the file its final name; otherwise a power cut
// could leave the name pointing at incomplete data.
bool Flush(const fs::path& path, std::error_code& failure) {
  std::string error;
  const auto file = platform::File::Open(Utf8FromPath(path), platform::OpenMode::kUpdate, error);
  if (!file || !file->Sync()) {
    failure = SystemFailure();
    return false;
  }
  return true;
}

// A name that stays inside the install folder.
bool IsInside(const fs::path& relative) {
  // The root name is tested on its own because a Windows path such as "C:x" has one without being
  // absolute. Any ".." is refused, even in "a/../b", which would end up inside.
  if (relative.empty() || relative.is_absolute() || relative.has_root_name()) return false;
  for (const fs::path& part : relative) {
    if (part == ".." || part == ".") return false;
  }
  return true;
}

// Links are not followed, so a link to a file does not count as a file.
bool IsFile(const fs::path& path) {
  std::error_code failure;
  return fs::is_regular_file(fs::symlink_status(path, failure));
}

bool Exists(const fs::path& path) {
  std::error_code failure;
  return fs::exists(fs::symlink_status(path, failure));
}

}  // namespace

// The suffix is appended to the full name, extension included. The file lies in its target's own
// folder, so the later rename stays on one volume.
fs::path FreshName(const fs::path& target) {
  fs::path name = target;
  return name += kFreshSuffix;
}

// "game.exe" becomes "game.exe.old", and DisplacedName makes "game.exe.old.displaced" of that.
fs::path AsideName(const fs::path& target) {
  fs::path name = target;
  return name += ".old";
}

fs::path DisplacedName(const fs::path& aside) {
  fs::path name = aside;
  return name += ".displaced";
}

// Overwrites a fresh file left by an earlier attempt. When false is returned, `failure` holds a
// code, even if the copy itself gave none.
bool CopyFlushed(const fs::path& source, const fs::path& target, std::error_code& failure) {
  if (!fs::copy_file(source, target, fs::copy_options::overwrite_existing, failure)) {
    if (!failure) failure = SystemFailure();
    return false;
  }
  return Flush(target, failure);
}

// Sets `failure` only when it returns false; a success leaves an older code in place.
bool RenameDurably(const fs::path& from, const fs::path& to, std::error_code& failure) {
  if (platform::RenameOver(Utf8FromPath(from), Utf8FromPath(to))) return true;
  failure = SystemFailure();
  return false;
}

// Writes a draft and renames it over the journal, so a kill leaves the previous journal or the new
// one, not half of one. `failure` must be clear on entry, since a code already in it counts as a
// failed write.
bool WriteInstallJournal(const fs::path& install_folder, const InstallJournal& journal,
                         std::error_code& failure) {
  const fs::path draft = install_folder / kInstallJournalDraft;
  {
    // The inner scope closes the stream before the draft is opened again for flushing and then
    // renamed.
    std::ofstream out(draft, std::ios::binary | std::ios::trunc);
    out << kFirstLine << '\n'
        << (journal.phase == InstallJournal::kSwapping ? "swapping" : "prepared") << '\n';
    for (const fs::path& folder : journal.folders) {
      out << "folder " << Utf8FromPath(folder.generic_u8string()) << '\n';
    }
    for (const InstallJournal::Target& target : journal.targets) {
      out << (target.replaces ? "replace " : "add ")
          << Utf8FromPath(target.relative.generic_u8string()) << '\n';
    }
    // Stream errors stick, so this one test also covers a failed open and every write above.
    if (!out.flush()) failure = SystemFailure();
  }
  if (failure || !Flush(draft, failure) ||
      !RenameDurably(draft, install_folder / kInstallJournal, failure)) {
    std::error_code ignored;
    fs::remove(draft, ignored);
    return false;
  }
  return true;
}

// Gives nothing for a missing journal and for one with any line it cannot accept; a journal is
// used whole or not at all.
std::optional<InstallJournal> ReadInstallJournal(const fs::path& install_folder) {
  const fs::path path = install_folder / kInstallJournal;
  if (!IsFile(path)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  std::string line;
  if (!std::getline(in, line) || line != kFirstLine || !std::getline(in, line)) return std::nullopt;
  InstallJournal journal;
  if (line == "swapping") {
    journal.phase = InstallJournal::kSwapping;
  } else if (line != "prepared") {
    return std::nullopt;
  }
  while (std::getline(in, line)) {
    // Splits at the first space only, so names may contain spaces: "add my file.txt" gives "add"
    // and "my file.txt".
    const std::size_t space = line.find(' ');
    if (space == std::string::npos) return std::nullopt;
    const std::string kind = line.substr(0, space);
    const fs::path relative = PathFromUtf8(line.substr(space + 1));
    if (!IsInside(relative)) return std::nullopt;
    if (kind == "folder") {
      journal.folders.push_back(relative);
    } else if (kind == "replace" || kind == "add") {
      journal.targets.push_back({relative, kind == "replace"});
    } else {
      return std::nullopt;
    }
  }
  return journal;
}

void RemoveInstallJournal(const fs::path& install_folder) {
  std::error_code failure;
  fs::remove(install_folder / kInstallJournal, failure);
  fs::remove(install_folder / kInstallJournalDraft, failure);
}

namespace {

// Puts the whole new file `fresh` in the place of `target`, which is the replaced file or missing.
bool SwapIn(const fs::path& fresh, const fs::path& target) {
  std::error_code failure;
  if (RenameDurably(fresh, target, failure)) return true;
  if (RenamesOverHeldFiles() || !Exists(target)) return false;
  // A running program holds the target: it can still be renamed away, as the install does.
  const fs::path aside = AsideName(target);
  // An aside file from an earlier update is deleted, or renamed out of the way if it cannot be.
  if (Exists(aside) && !fs::remove(aside, failure)) {
    const fs::path displaced = DisplacedName(aside);
    fs::remove(displaced, failure);
    if (fs::rename(aside, displaced, failure), failure) return false;
  }
  // rename returns nothing, so the comma expression tests the code it leaves. After a kill right
  // here the target is missing but the fresh file remains, and the next start's first rename
  // completes the swap.
  if (fs::rename(target, aside, failure), failure) return false;
  return RenameDurably(fresh, target, failure);
}

}  // namespace

void FinishInterruptedInstall(const fs::path& install_folder,
                              const std::function<void(const std::string&)>& removed) {
  std::error_code failure;
  // A draft that was not renamed never took effect, so it goes whatever the journal says.
  if (IsFile(install_folder / kInstallJournalDraft)) {
    fs::remove(install_folder / kInstallJournalDraft, failure);
  }
  const std::optional<InstallJournal> journal = ReadInstallJournal(install_folder);
  if (!journal) return;

  if (journal->phase == InstallJournal::kPrepared) {
    for (const InstallJournal::Target& target : journal->targets) {
      const fs::path fresh = FreshName(install_folder / target.relative);
      if (IsFile(fresh)) fs::remove(fresh, failure);
    }
    // Only a folder that is still empty: the player may have put something in it since.
    for (auto folder = journal->folders.rbegin(); folder != journal->folders.rend(); ++folder) {
      // Parents are listed before their children, so walking backwards empties "a" of "a/b" before
      // "a" itself is tested.
      const fs::path path = install_folder / *folder;
      std::error_code status_failure;
      if (fs::is_directory(fs::symlink_status(path, status_failure)) &&
          fs::is_empty(path, status_failure) && !status_failure) {
        fs::remove(path, failure);
      }
    }
    // Removed last, so that an undo which is itself killed is repeated at the next start.
    RemoveInstallJournal(install_folder);
    ps2host::Log("[update] an install was cut short before any file changed; it was undone");
    return;
  }

  int unfinished = 0;
  for (const InstallJournal::Target& target : journal->targets) {
    const fs::path path = install_folder / target.relative;
    const fs::path fresh = FreshName(path);
    // The swapping phase is recorded only once all fresh files are written, so a missing one means
    // that target was already swapped. This makes the loop repeatable.
    if (IsFile(fresh) && !SwapIn(fresh, path)) ++unfinished;
  }
  if (unfinished) {
    // The journal stays, and the next start tries again.
    ps2host::Log("[update] could not finish an install that was cut short: %d files wait",
                 unfinished);
    return;
  }
  std::vector<fs::path> held;
  for (const InstallJournal::Target& target : journal->targets) {
    // An added file replaced nothing, so an ".old" file beside it is not this install's to delete.
    if (!target.replaces) continue;
    const fs::path aside = AsideName(install_folder / target.relative);
    const fs::path displaced = DisplacedName(aside);
    if (IsFile(displaced)) fs::remove(displaced, failure);
    if (!IsFile(aside)) continue;
    if (fs::remove(aside, failure)) {
      if (removed) removed(Utf8FromPath(aside.filename()));
    } else {
      // Probably still in use, so its path, relative to the install folder, is kept for a later
      // clean-up.
      held.push_back(AsideName(target.relative));
    }
  }
  // Recorded before the journal goes: a kill between the two steps leaves the journal, and the
  // next start passes through here again.
  RecordLeftovers(install_folder, held);
  RemoveInstallJournal(install_folder);
  ps2host::Log("[update] an install that was cut short was finished: %llu files are new",
               static_cast<unsigned long long>(journal->targets.size()));
}

}  // namespace gv2::updater
