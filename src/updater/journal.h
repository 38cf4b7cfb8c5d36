// The staged install's journal: what an install is about to change, written to the install folder
// before its first change and kept on the medium, so that the next start can finish or undo an
// install that a kill or a power cut stopped half way. Not thread-safe per folder.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace gv2::updater {

inline constexpr char kInstallJournal[] = ".update-journal";
// The journal's next text, before it takes the journal's place.
inline constexpr char kInstallJournalDraft[] = ".update-journal.draft";
// Appended to a target's name for its new file, written whole beside it before the swap.
inline constexpr char kFreshSuffix[] = ".update-new";

struct InstallJournal {
  enum Phase {
    kPrepared,  // the new files are being written beside their targets; no target has changed
    kSwapping,  // every new file is whole on the medium, and they take their targets' places
  };
  struct Target {
    std::filesystem::path relative;  // to the install folder
    bool replaces = false;           // a file of that name was there before the install
  };
  Phase phase = kPrepared;
  std::vector<std::filesystem::path> folders;  // that the install makes, parents first
  std::vector<Target> targets;
};

// Writes the journal beside its draft and renames it into place, flushed to the medium.
bool WriteInstallJournal(const std::filesystem::path& install_folder, const InstallJournal& journal,
                         std::error_code& failure);
// Nothing when there is no journal, or when it does not read as one of ours.
std::optional<InstallJournal> ReadInstallJournal(const std::filesystem::path& install_folder);
void RemoveInstallJournal(const std::filesystem::path& install_folder);

std::filesystem::path FreshName(const std::filesystem::path& target);
std::filesystem::path AsideName(const std::filesystem::path& target);
std::filesystem::path DisplacedName(const std::filesystem::path& aside);

// True where a file can be renamed over one that a running program holds. There the install keeps
// the replaced file by a second name and renames the new one over it in one step; elsewhere it
// renames the replaced file aside and then the new one into place.
bool RenamesOverHeldFiles();

// Copies `source` to `target`, replacing it, and returns once the copy is on the medium.
bool CopyFlushed(const std::filesystem::path& source, const std::filesystem::path& target,
                 std::error_code& failure);

// Renames `from` to `to`, replacing a file of that name, in one step made durable.
bool RenameDurably(const std::filesystem::path& from, const std::filesystem::path& to,
                   std::error_code& failure);

// The next start's part: with a journal in the install folder, removes the new files of an install
// that had not made them all whole (the release before stays), or puts in place every new file of
// one that had, and then removes the journal and the install's other files. Calls `removed` with
// the name of each aside file that went; one that something holds is recorded for the next start.
void FinishInterruptedInstall(const std::filesystem::path& install_folder,
                              const std::function<void(const std::string&)>& removed);

}  // namespace gv2::updater
