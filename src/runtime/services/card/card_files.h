// The files of a memory card as the game sees them: those in the host folder, with the drafts of
// files that it is still writing in their place. Every path here is a host path. A failure to
// write is noted in the log with the host's reason. EE thread.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "base/types.h"
#include "platform/file_lock.h"
#include "runtime/services/card/capacity.h"
#include "runtime/services/card/file_draft.h"
#include "runtime/services/card/save_journal.h"

namespace ps2host {

// The names in a directory of a card, in the host's order. Temporary files are left out.
std::vector<std::string> ListCardDirectory(const std::string& directory);

class CardFiles {
 public:
  // Only a directory that the predicate calls a save's own folder has its saves journaled and
  // recovered; elsewhere each file is replaced whole on its own.
  explicit CardFiles(std::function<bool(const std::string& directory)> is_save_folder)
      : is_save_folder_(std::move(is_save_folder)) {}

  // The file that holds the present contents of `path`.
  const std::string& ContentsPath(const std::string& path) const;

  bool HasFile(const std::string& path) const;
  std::vector<std::string> List(const std::string& directory) const;
  // Of everything below the directory. Each file counts in whole kilobytes, and one that no card
  // could hold counts nothing.
  u64 CardUsedKilobytes(const std::string& directory) const;

  // Fewer bytes than `count` at the end of the file.
  std::optional<std::vector<u8>> Read(const std::string& path, u32 position, u32 count) const;

  // These change only a draft. Create makes the file empty, whether or not it exists.
  [[nodiscard]] bool Create(const std::string& path);
  [[nodiscard]] bool Write(const std::string& path, u32 position, std::span<const u8> bytes);
  // Stands for a write that is refused, after which the draft must not replace the file.
  void RefuseWrite(const std::string& path);

  // Replaces the file by its draft, if it has one, as part of the save in its directory. A failure
  // puts the last save back, and the draft remains.
  [[nodiscard]] bool Commit(const std::string& path);
  void DropDraft(const std::string& path) { drafts_.erase(path); }

  // A file, or a directory that is empty.
  [[nodiscard]] bool Remove(const std::string& path);

  // A save is what the game replaces in one directory, file by file, until it looks elsewhere: at
  // the first replacement it starts, and the listing of the card that follows every save of the
  // game's, or a file opened in another directory, ends it. The game looks up each file just
  // before it writes it; one that it looks up in the save and does not replace, or a draft that it
  // leaves, is a save that did not end whole. A run that ends in the middle of one leaves its
  // journal, and the next start rolls it back. A save that ends whole whose journal can neither
  // be removed nor bound by a commit mark at once is ending: it stays whole, no other save begins
  // while it ends, and each later lookup, listing, open, make-directory, delete and close of a
  // written file tries to end it again (those are the calls that end a save). Another copy of the
  // program may use the same folder: a save holds the directory's lock from before its journal is
  // first written until it ends, and while one copy holds it, the others neither save in that
  // directory, nor remove anything from it, nor roll its save back.
  void LookUp(const std::string& path);
  // Ends the save, if its directory is not this one. A save that is not whole is rolled back.
  void EndSaveOutside(const std::string& directory);
  void EndSave() { EndSaveOutside({}); }
  // The game's own save routine ends its save once its last file is written, before it tells the
  // player that the game is saved. True where the card holds the save whole, or has none under
  // way; otherwise the last save is put back at once (a save that is not whole, or one that can be
  // made the card's neither by the removal of its journal nor by a commit mark), and false.
  [[nodiscard]] bool CommitSave();
  // What a stopped run left of a save in the directory; nothing in the directory of the open save
  // or in one whose lock another copy of the program holds.
  void Recover(const std::string& directory);
  // At the start, before the game looks at the card: recovers the directory, and then removes it
  // as RemoveIfLeftEmpty does.
  void RecoverAtStart(const std::string& directory);
  // Removes the directory where it is a save folder that holds nothing but what a save leaves of
  // its own (its lock, the drafts of files that it had not written) and no save is under way
  // there. That is what a first save that did not end whole leaves, which the game would list as
  // a save; a folder that holds anything else stays.
  void RemoveIfLeftEmpty(const std::string& directory);

  // The files that the save under way has replaced so far; its journal is on the disk from the
  // first. Nothing between saves.
  std::optional<size_t> FilesOfTheSaveUnderWay() const {
    return save_ ? std::optional<size_t>(save_->journal.size()) : std::nullopt;
  }

 private:
  struct OpenSave {
    std::string directory;
    SaveJournal journal;
    std::set<std::string> looked_up;  // and not replaced since
    std::unique_ptr<platform::FileLock> lock;
    bool ending = false;  // whole, and its journal not yet removed
  };

  bool KeepForTheSave(const std::string& path, const FileDraft& draft, std::string& error);
  bool TryToEnd();
  bool IsWhole(const OpenSave& save) const;
  void RollBack();

  FileDraft& DraftOf(const std::string& path);
  void RemoveLeftovers(const std::string& directory);

  std::function<bool(const std::string& directory)> is_save_folder_;
  std::map<std::string, FileDraft> drafts_;  // by the path of the file that each will replace
  std::optional<OpenSave> save_;
};

}  // namespace ps2host
