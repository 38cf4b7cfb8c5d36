// The staged install. Every change is recorded before the next one starts, so that a failure at any
// point can put the installation back as it was.
#include <system_error>

#include "base/text.h"
#include "updater/leftovers.h"
#include "updater/package.h"
#include "updater/text.h"

namespace gv2::updater {

namespace fs = std::filesystem;
using ps2host::Format;

namespace {

struct Change {
  enum Kind { kCreatedFolder, kCreatedFile, kMovedAside, kDisplaced } kind;
  fs::path target;
  fs::path aside;
};

bool KeepsAsideFile(const fs::path& target) {
  const std::string extension = AsciiLower(Utf8FromPath(target.extension()));
  return extension == ".exe" || extension == ".dll";
}

class Installer {
 public:
  Installer(const fs::path& install, Voice voice, const std::function<bool()>& fail_step)
      : install_(install), launcher_(voice == Voice::kLauncher), fail_step_(fail_step) {}

  bool Run(const fs::path& staging_root, std::string& error) {
    std::vector<fs::path> files;
    if (!ListFiles(staging_root, files, error)) return false;
    for (const fs::path& relative : files) {
      if (!InstallFile(staging_root / relative, relative, error)) {
        RollBack(error);
        return false;
      }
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

  bool InstallFile(const fs::path& source, const fs::path& relative, std::string& error) {
    const fs::path target = install_ / relative;
    std::error_code failure;
    if (!MakeParents(target.parent_path(), failure)) {
      error = NameText("write", target, failure.value());
      return false;
    }
    const fs::file_status status = fs::symlink_status(target, failure);
    if (fs::is_directory(status)) {
      error = NameText("write", target, static_cast<int>(std::errc::is_a_directory));
      return false;
    }
    if (fs::exists(status)) {
      fs::path aside = target;
      aside += ".old";
      // An aside file of an earlier update makes way, and comes back if this install fails.
      if (fs::exists(fs::symlink_status(aside, failure))) {
        fs::path displaced = aside;
        displaced += ".displaced";
        fs::remove(displaced, failure);
        if (Injected(failure) || (fs::rename(aside, displaced, failure), failure)) {
          error = MoveText(aside, failure.value());
          return false;
        }
        changes_.push_back({Change::kDisplaced, aside, displaced});
      }
      if (Injected(failure) || (fs::rename(target, aside, failure), failure)) {
        error = MoveText(target, failure.value());
        return false;
      }
      changes_.push_back({Change::kMovedAside, target, aside});
    } else {
      changes_.push_back({Change::kCreatedFile, target, {}});
    }
    if (Injected(failure) ||
        !fs::copy_file(source, target, fs::copy_options::overwrite_existing, failure)) {
      error = NameText("write", target, failure.value());
      return false;
    }
    return true;
  }

  // Undoes the changes from the last to the first. A file that cannot be put back is named.
  void RollBack(std::string& error) {
    std::vector<std::string> unrestored;
    for (auto change = changes_.rbegin(); change != changes_.rend(); ++change) {
      std::error_code failure;
      switch (change->kind) {
        case Change::kCreatedFolder: fs::remove(change->target, failure); break;
        case Change::kCreatedFile: fs::remove(change->target, failure); break;
        case Change::kMovedAside:
        case Change::kDisplaced: fs::rename(change->aside, change->target, failure); break;
      }
      if (failure) unrestored.push_back(Utf8FromPath(change->target.filename()));
    }
    for (const std::string& name : unrestored) {
      error += launcher_ ? " Could not restore " + name + "." : "; could not restore " + name;
    }
  }

  // The replaced files that nothing runs go at once; executables and libraries, which the running
  // program may hold, are recorded for the clean-up at the next start.
  void Finish() {
    std::vector<fs::path> recorded;
    for (const Change& change : changes_) {
      std::error_code failure;
      if (change.kind == Change::kDisplaced) fs::remove(change.aside, failure);
      if (change.kind != Change::kMovedAside) continue;
      if (!KeepsAsideFile(change.target) && fs::remove(change.aside, failure)) continue;
      recorded.push_back(change.aside.lexically_relative(install_));
    }
    RecordLeftovers(install_, recorded);
  }

  const fs::path install_;
  const bool launcher_;
  const std::function<bool()>& fail_step_;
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
