// The record that lets a save over several files end whole or not at all. Before a file of a save
// replaces its old version, the journal in the save's directory names it with each version that
// the save puts in its place (its size and SHA-256) and the old version, which goes aside under a
// temporary name. A save that ends whole drops the journal, which is the moment that the new save
// becomes the card's, and then what was kept aside. Where the journal cannot be dropped at once
// (another program holds it open), a commit mark beside it, bound to it by its digest, makes the
// save whole, and the next recovery drops the journal: such a save is finished later, never undone.
// A save that does not end whole puts every kept file back and removes those that it made. A start
// after a kill finds the journal and does the same, so the card holds the old save or the new one,
// whole. Recovery touches only files that are as the journal's save left them, by their exact
// names. Any thread.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/sha256.h"
#include "base/types.h"
#include "platform/file.h"

namespace ps2host {

// A file's contents, as far as a journal tells them apart.
struct FileVersion {
  u64 size = 0;
  Sha256::Digest digest{};

  bool operator==(const FileVersion&) const = default;
};

// Nothing for what is not a regular file or cannot be read whole.
std::optional<FileVersion> VersionOf(const std::string& path);

// One file of a save: each version that the save has put in its place, the latest last, and the
// old one that it keeps aside, if there was one.
struct JournalEntry {
  std::vector<FileVersion> written;
  std::optional<FileVersion> kept;
};
using SaveJournal = std::map<std::string, JournalEntry>;

// All of them are temporary names, which no listing shows and no game can give.
std::string SaveJournalPath(const std::string& directory);
std::string KeptPathOf(const std::string& path);
bool IsSaveJournalName(std::string_view name);

// Written in one step, and durable when it returns true.
[[nodiscard]] bool WriteSaveJournal(const std::string& directory, const SaveJournal& journal,
                                    std::string& error);

// Whether the directory is left without a journal or a commit mark: nothing of a save to put back
// or to finish, and nothing that could bind a later journal. Where it is not, the reason is noted
// in the log. After a kill in the middle, doing it again finishes it.
[[nodiscard]] bool RollBackSave(const std::string& directory);
// The same for the save under way, by the journal that it has written: what it has to put back
// is known even where another program keeps the file from being read.
[[nodiscard]] bool RollBackSave(const std::string& directory, const SaveJournal& written);

enum class SaveEnd {
  kFinished,  // the journal and what was kept aside are gone
  kWhole,     // the commit mark holds the save whole; recovery drops the journal later
  kNotWhole,  // neither could be done, and the journal stays as it was
};
// Ends the whole save whose journal, as it last wrote it, is `written`.
SaveEnd FinishSave(const std::string& directory, const SaveJournal& written);

// Finishes the save that a stopped run left in the directory where its commit mark says that it is
// whole, and otherwise rolls it back; without a journal, removes the old versions that a finished
// save left. True when the directory holds no journal and no commit mark afterwards, so that a new
// save may begin.
[[nodiscard]] bool RecoverSave(const std::string& directory);

// How a journal and its commit mark leave the disk. On Windows another program that holds the file
// open without sharing its deletion (a virus scanner, an indexer) makes this fail for a while;
// tests put such a refusal in its place.
inline bool (*RemoveJournalFile)(const std::string& path) = platform::RemoveFileDurably;

}  // namespace ps2host
