// The staged install. Every change is recorded before the next one starts, so that a failure at any
// point can put the installation back as it was, and the journal on disk lets the next start
// finish or undo an install that was killed.
#include <set>
#include <system_error>

#include "base/text.h"
#include "updater/journal.h"
#include "updater/leftovers.h"
#include "updater/package.h"
#include "updater/text.h"

namespace gv2::updater {

namespace fs = std::filesystem;
using ps2host::Format;

namespace {

struct Change {
  enum Kind {
    kJournal,        // the journal, in its first phase
    kCreatedFolder,  // target
    kWroteFresh,     // target: the new file beside its target
    kSwappingPhase,  // the journal's second phase
    kDisplaced,      // target: an aside file of an earlier update, moved to `aside`
    kLinkedAside,    // target: kept by a second name, `aside`
    kMovedAside,     // target: renamed to `aside`
    kSwapped,        // target: the new file in its place; `aside` keeps the replaced one, if any
  } kind;
  fs::path target;
  fs::path aside;
};

bool KeepsAsideFile(const fs::path& target) {
  const std::string extension = AsciiLower(Utf8FromPath(target.extension()));
  return extension == ".exe" || extension == ".dll";
}

// Installs in two phases recorded in the journal. First each new file is written whole beside its
// target and flushed, while the installation is as it was; then each takes its target's place by
// rename. A start that finds the journal undoes the first phase or completes the second.
class Installer {
 public:
  Installer(const fs::path& install, Voice voice, const std::function<bool()>& fail_step)
      : install_(install), launcher_(voice == Voice::kLauncher), fail_step_(fail_step) {}

  bool Run(const fs::path& staging_root, std::string& error) {
    std::vector<fs::path> files;
    if (!ListFiles(staging_root, files, error) || !Plan(files, error)) return false;
    if (!Prepare(staging_root, files, error) || !SwapAll(error)) {
      RollBack(error);
      return false;
    }
    Finish();
    return true;
  }

 private:
  // Walks the whole tree first: a tree that cannot be read in full, or that holds anything but
  // folders and plain files, installs nothing.
  bool ListFiles(const fs::path& root, std::vector<fs::path>& files, std::string& error) {
    std::error_code failure;
    fs::recursive_directory_iterator walk(root, failure), end;
    for (; !failure && walk != end; walk.increment(failure)) {
      const fs::file_status status = walk->symlink_status(failure);
      if (failure) break;
      if (fs::is_directory(status)) continue;
      if (!fs::is_regular_file(status)) {
        failure = std::make_error_code(std::errc::operation_not_permitted);
        error = ReadText("it holds a link: " + Utf8FromPath(walk->path().filename()));
        return false;
      }
      files.push_back(walk->path().lexically_relative(root));
    }
    if (failure) {
      error = ReadText(failure.message());
      return false;
    }
    return true;
  }

  // The journal's content: the folders to make and the files to put in place.
  bool Plan(const std::vector<fs::path>& files, std::string& error) {
    std::set<fs::path> planned;
    for (const fs::path& relative : files) {
      const fs::path target = install_ / relative;
      std::error_code failure;
      const fs::file_status status = fs::symlink_status(target, failure);
      if (fs::is_directory(status)) {
        error = NameText("write", target, static_cast<int>(std::errc::is_a_directory));
        return false;
      }
      std::vector<fs::path> missing;
      for (fs::path folder = relative.parent_path(); !folder.empty();
           folder = folder.parent_path()) {
        if (fs::is_directory(fs::symlink_status(install_ / folder, failure))) break;
        missing.push_back(folder);
      }
      for (auto folder = missing.rbegin(); folder != missing.rend(); ++folder) {
        if (planned.insert(*folder).second) journal_.folders.push_back(*folder);
      }
      journal_.targets.push_back({relative, fs::exists(status)});
    }
    return true;
  }

  std::string ReadText(const std::string& message) const {
    return launcher_ ? "Could not read unpacked update (" + message + ")."
                     : "could not read the update (" + message + ")";
  }

  std::string NameText(const char* what, const fs::path& target, int code) const {
    const std::string name = Utf8FromPath(target.filename());
    return launcher_ ? Format("Could not %s %s (%d).", what, name.c_str(), code)
                     : Format("could not %s %s (%d)", what, name.c_str(), code);
  }

  std::string MoveText(const fs::path& path, int code) const {
    const std::string name = Utf8FromPath(path.filename());
    return launcher_ ? Format("Could not move %s aside (%d).", name.c_str(), code)
                     : Format("could not move %s aside (%d)", name.c_str(), code);
  }

  bool Injected(std::error_code& failure) const {
    if (fail_step_ && fail_step_()) {
      failure = std::make_error_code(std::errc::io_error);
      return true;
    }
    return false;
  }

  bool MakeParents(const fs::path& folder, std::error_code& failure) {
    if (folder == install_ || fs::is_directory(fs::symlink_status(folder, failure))) return true;
    if (!MakeParents(folder.parent_path(), failure)) return false;
    if (Injected(failure) || !fs::create_directory(folder, failure)) {
      if (!failure) failure = std::make_error_code(std::errc::file_exists);
      return false;
    }
    changes_.push_back({Change::kCreatedFolder, folder, {}});
    return true;
  }

  // The first phase: the journal, then every new file whole beside its target.
  bool Prepare(const fs::path& staging_root, const std::vector<fs::path>& files,
               std::string& error) {
    const fs::path journal = install_ / kInstallJournal;
    std::error_code failure;
    if (Injected(failure) || !WriteInstallJournal(install_, journal_, failure)) {
      error = NameText("write", journal, failure.value());
      return false;
    }
    changes_.push_back({Change::kJournal, journal, {}});
    for (const fs::path& relative : files) {
      const fs::path target = install_ / relative;
      if (!MakeParents(target.parent_path(), failure)) {
        error = NameText("write", target, failure.value());
        return false;
      }
      if (Injected(failure)) {
        error = NameText("write", target, failure.value());
        return false;
      }
      changes_.push_back({Change::kWroteFresh, target, {}});
      if (!CopyFlushed(staging_root / relative, FreshName(target), failure)) {
        error = NameText("write", target, failure.value());
        return false;
      }
    }
    journal_.phase = InstallJournal::kSwapping;
    if (Injected(failure) || !WriteInstallJournal(install_, journal_, failure)) {
      error = NameText("write", journal, failure.value());
      return false;
    }
    changes_.push_back({Change::kSwappingPhase, journal, {}});
    return true;
  }

  // The second phase: each new file takes its target's place.
  bool SwapAll(std::string& error) {
    for (const InstallJournal::Target& planned : journal_.targets) {
      if (!Swap(install_ / planned.relative, error)) return false;
    }
    return true;
  }

  bool Swap(const fs::path& target, std::string& error) {
    std::error_code failure;
    const fs::path aside = AsideName(target);
    const bool replaces = fs::exists(fs::symlink_status(target, failure));
    if (replaces) {
      // An aside file of an earlier update makes way, and comes back if this install fails.
      if (fs::exists(fs::symlink_status(aside, failure))) {
        const fs::path displaced = DisplacedName(aside);
        fs::remove(displaced, failure);
        if (Injected(failure) || (fs::rename(aside, displaced, failure), failure)) {
          error = MoveText(aside, failure.value());
          return false;
        }
        changes_.push_back({Change::kDisplaced, aside, displaced});
      }
      // Where the new file can be renamed over the replaced one, that stays whole in place until
      // the rename; elsewhere the replaced one is renamed away first, and the next start completes
      // a swap that stopped between the two renames.
      const bool link = RenamesOverHeldFiles();
      if (Injected(failure) ||
          (link ? fs::create_hard_link(target, aside, failure) : fs::rename(target, aside, failure),
           failure)) {
        error = MoveText(target, failure.value());
        return false;
      }
      changes_.push_back({link ? Change::kLinkedAside : Change::kMovedAside, target, aside});
    }
    if (Injected(failure) || !RenameDurably(FreshName(target), target, failure)) {
      error = NameText("write", target, failure.value());
      return false;
    }
    changes_.push_back({Change::kSwapped, target, replaces ? aside : fs::path()});
    return true;
  }

  // Undoes the changes from the last to the first. A file that cannot be put back is named. Until
  // the journal is back in its first phase each undone swap leaves the new file whole beside its
  // target, so that a start after a kill here still finds one release or the other.
  void RollBack(std::string& error) {
    std::vector<std::string> unrestored;
    for (auto change = changes_.rbegin(); change != changes_.rend(); ++change) {
      std::error_code failure;
      const fs::path fresh = FreshName(change->target);
      switch (change->kind) {
        case Change::kJournal: RemoveInstallJournal(install_); break;
        case Change::kCreatedFolder: fs::remove(change->target, failure); break;
        case Change::kWroteFresh: fs::remove(fresh, failure); break;
        case Change::kSwappingPhase:
          journal_.phase = InstallJournal::kPrepared;
          if (!WriteInstallJournal(install_, journal_, failure)) RemoveInstallJournal(install_);
          failure.clear();
          break;
        case Change::kDisplaced: fs::rename(change->aside, change->target, failure); break;
        case Change::kLinkedAside: fs::remove(change->aside, failure); break;
        case Change::kMovedAside: fs::rename(change->aside, change->target, failure); break;
        case Change::kSwapped:
          if (!change->aside.empty() && RenamesOverHeldFiles()) {
            fs::create_hard_link(change->target, fresh, failure);
            if (!failure) RenameDurably(change->aside, change->target, failure);
          } else {
            RenameDurably(change->target, fresh, failure);
          }
          break;
      }
      if (failure) unrestored.push_back(Utf8FromPath(change->target.filename()));
    }
    for (const std::string& name : unrestored) {
      error += launcher_ ? " Could not restore " + name + "." : "; could not restore " + name;
    }
  }

  // The replaced files that nothing runs go at once; executables and libraries, which the running
  // program may hold, are recorded for the clean-up at the next start. The journal goes last.
  void Finish() {
    std::vector<fs::path> recorded;
    for (const Change& change : changes_) {
      std::error_code failure;
      if (change.kind == Change::kDisplaced) fs::remove(change.aside, failure);
      if (change.kind != Change::kLinkedAside && change.kind != Change::kMovedAside) continue;
      if (!KeepsAsideFile(change.target) && fs::remove(change.aside, failure)) continue;
      recorded.push_back(change.aside.lexically_relative(install_));
    }
    RecordLeftovers(install_, recorded);
    RemoveInstallJournal(install_);
  }

  const fs::path install_;
  const bool launcher_;
  const std::function<bool()>& fail_step_;
  InstallJournal journal_;
  std::vector<Change> changes_;
};

}  // namespace

bool InstallStagedFiles(const fs::path& staging_root, const fs::path& install_folder,
                        std::string& error, Voice voice, const std::function<bool()>& fail_step) {
  static const std::function<bool()> never;
  Installer installer(install_folder, voice, fail_step ? fail_step : never);
  return installer.Run(staging_root, error);
}

}  // namespace gv2::updater
