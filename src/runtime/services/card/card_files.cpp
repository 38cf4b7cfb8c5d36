#include "runtime/services/card/card_files.h"

#include <algorithm>

#include "base/files.h"
#include "base/notes.h"
#include "base/text.h"
#include "platform/environment.h"
#include "platform/file.h"
#include "platform/wait.h"

namespace ps2host {
namespace {

// A temporary name, so that no listing shows the file and the card's room leaves it out, where a
// run that was killed while it saved leaves it.
constexpr std::string_view kSaveLockName = "save-lock.gv2-tmp";

std::string SaveLockPath(const std::string& directory) {
  return JoinPath(directory, kSaveLockName);
}

// Null where the lock is another's or cannot be had, with the reason noted and in `error`.
std::unique_ptr<platform::FileLock> LockSaves(const std::string& directory, std::string& error) {
  auto lock = platform::FileLock::TryTake(SaveLockPath(directory), error);
  if (!lock) {
    if (error == platform::kLockHeld) error = "another copy of the game is saving there";
    const std::string text = "MC: cannot lock the saves in " + directory + ": " + error;
    NoteOnce(text, text);
  }
  return lock;
}

// For the tests of what another program does to a save's files between the save's last write and
// its end: where PS2HOST_TEST_SAVE_ENDS_AFTER names a file, a save ends only once that file is
// there, so the other program's step falls before the end however fast the machine is. The run's
// own time limit ends a wait that nothing ends.
void WaitForTheTestsWordToEnd() {
  static const std::string signal = platform::GetEnv("PS2HOST_TEST_SAVE_ENDS_AFTER").value_or("");
  if (signal.empty()) return;
  while (!IsFile(signal)) platform::SleepNs(1'000'000);
}

bool NoteFailure(const std::string& path, const FileDraft& draft) {
  const std::string text = "MC: cannot save " + path + ": " + draft.error();
  NoteOnce(text, text);
  return false;
}

}  // namespace

// A card holds files and directories only: a pipe, a socket or a device in the folder is nothing
// of the card's, so the game neither lists it nor takes it for a file that it cannot open, and a
// save in its place replaces it.
std::vector<std::string> ListCardDirectory(const std::string& directory) {
  std::vector<std::string> names = DirectoryNames(directory);
  std::erase_if(names, [&directory](const std::string& name) {
    const std::string path = JoinPath(directory, name);
    return IsTemporaryName(name) || !(IsFile(path) || IsDirectory(path));
  });
  return names;
}

const std::string& CardFiles::ContentsPath(const std::string& path) const {
  const auto draft = drafts_.find(path);
  return draft == drafts_.end() ? path : draft->second.contents_path();
}

bool CardFiles::HasFile(const std::string& path) const { return IsFile(ContentsPath(path)); }

std::vector<std::string> CardFiles::List(const std::string& directory) const {
  std::vector<std::string> names = ListCardDirectory(directory);
  for (const auto& [path, draft] : drafts_) {
    const std::string name = FileName(path);
    const bool is_new = !IsFile(path) && HasFile(path);
    if (is_new && JoinPath(directory, name) == path) names.push_back(name);
  }
  return names;
}

u64 CardFiles::CardUsedKilobytes(const std::string& directory) const {
  u64 kilobytes = 0;
  for (const std::string& name : List(directory)) {
    const std::string path = JoinPath(directory, name);
    kilobytes += platform::IsUnlinkedDirectory(path)
                     ? CardUsedKilobytes(path)
                     : CardKilobytesOf(FileSize(ContentsPath(path)).value_or(0));
  }
  return kilobytes;
}

std::optional<std::vector<u8>> CardFiles::Read(const std::string& path, u32 position,
                                               u32 count) const {
  std::string ignored;
  const auto file = platform::File::Open(ContentsPath(path), platform::OpenMode::kRead, ignored);
  if (!file) return std::nullopt;
  // The game takes a read that fails for a damaged save, which is what such a file is.
  if (const std::optional<u64> size = file->Size(); size && !FitsOnCard(*size)) {
    const std::string text =
        Format("MC: cannot read %s: it is larger than %u bytes", path.c_str(), kCardBytes);
    NoteOnce(text, text);
    return std::nullopt;
  }
  std::vector<u8> bytes(std::min(count, kCardBytes - std::min(position, kCardBytes)));
  const std::optional<size_t> read = file->ReadAt(position, bytes);
  if (!read) return std::nullopt;
  bytes.resize(*read);
  return bytes;
}

bool CardFiles::Create(const std::string& path) {
  MakeDirectories(ParentDirectory(path));
  const bool had_draft = drafts_.contains(path);
  FileDraft& draft = DraftOf(path);
  if (draft.StartEmpty()) return true;
  NoteFailure(path, draft);
  // An earlier draft has writers, who must learn when they close that their work is lost.
  draft.Spoil(draft.error());
  if (!had_draft) DropDraft(path);
  return false;
}

bool CardFiles::Write(const std::string& path, u32 position, std::span<const u8> bytes) {
  FileDraft& draft = DraftOf(path);
  return draft.Write(position, bytes) || NoteFailure(path, draft);
}

void CardFiles::RefuseWrite(const std::string& path) {
  FileDraft& draft = DraftOf(path);
  draft.Spoil("the card has no room for it");
  NoteFailure(path, draft);
}

bool CardFiles::Commit(const std::string& path) {
  const auto draft = drafts_.find(path);
  if (draft == drafts_.end()) return true;
  const std::string directory = ParentDirectory(path);
  const bool in_a_save = is_save_folder_(directory);
  if (!in_a_save) EndSaveOutside(directory);
  std::string error;
  if (!draft->second.Seal() || (in_a_save && !KeepForTheSave(path, draft->second, error)) ||
      !draft->second.Commit()) {
    if (!error.empty()) draft->second.Spoil(error);
    NoteFailure(path, draft->second);
    if (save_ && !save_->ending && save_->directory == directory) RollBack();
    return false;
  }
  drafts_.erase(draft);
  return true;
}

// The save starts with the first file that it replaces, in a directory whose last save has been
// put back or finished. Each file is named in the journal, with the version that replaces it,
// before its old version goes aside, so that a kill between the two steps finds it.
bool CardFiles::KeepForTheSave(const std::string& path, const FileDraft& draft,
                               std::string& error) {
  const std::string directory = ParentDirectory(path), name = FileName(path);
  EndSaveOutside(directory);
  if (save_ && save_->ending) {
    error = "the last save, in " + save_->directory + ", has not ended";
    return false;
  }
  if (!save_) {
    std::unique_ptr<platform::FileLock> lock = LockSaves(directory, error);
    if (!lock) return false;
    // Only the lock's holder writes a journal, so one that is there now is a stopped run's, whose
    // recovery was passed over while another copy saved. A new journal in its place would lose
    // what it still has to put back.
    if (!RecoverSave(directory)) {
      error = "the last save there has not been put back (see the log)";
      return false;
    }
    save_ = OpenSave{.directory = directory, .lock = std::move(lock)};
  }
  save_->looked_up.erase(name);
  const std::optional<FileVersion> written = VersionOf(draft.contents_path());
  if (!written) {
    error = "cannot read " + draft.contents_path() + " back: " + platform::LastFileError();
    return false;
  }
  const bool known = save_->journal.contains(name);
  SaveJournal journal = save_->journal;
  JournalEntry& entry = journal[name];
  if (known && entry.written.back() == *written) return true;
  if (!known && IsFile(path) && !(entry.kept = VersionOf(path))) {
    error = "cannot read " + path + ": " + platform::LastFileError();
    return false;
  }
  entry.written.push_back(*written);
  if (!WriteSaveJournal(directory, journal, error)) return false;
  const bool kept = !known && entry.kept;
  save_->journal = std::move(journal);
  if (kept && !platform::RenameOver(path, KeptPathOf(path))) {
    error = platform::LastFileError();
    return false;
  }
  return true;
}

void CardFiles::LookUp(const std::string& path) {
  const std::string directory = ParentDirectory(path), name = FileName(path);
  EndSaveOutside(directory);
  if (save_ && !save_->journal.contains(name)) save_->looked_up.insert(name);
}

bool CardFiles::IsWhole(const OpenSave& save) const {
  const auto in_the_save = [&save](const auto& draft) {
    return ParentDirectory(draft.first) == save.directory;
  };
  return save.looked_up.empty() && std::ranges::none_of(drafts_, in_the_save);
}

void CardFiles::EndSaveOutside(const std::string& directory) {
  if (!save_ || (!save_->ending && save_->directory == directory)) return;
  if (!save_->ending && !IsWhole(*save_)) return RollBack();
  save_->ending = true;
  if (TryToEnd()) return;
  const std::string text = "MC: the save in " + save_->directory +
                           " is whole, and it is ended again at each call that may end it";
  NoteOnce(text, text);
}

// A save whose commit mark holds it whole is the card's: recovery drops its journal later, under
// the lock of whoever then saves there.
bool CardFiles::TryToEnd() {
  WaitForTheTestsWordToEnd();
  if (FinishSave(save_->directory, save_->journal) == SaveEnd::kNotWhole) return false;
  save_.reset();
  return true;
}

// A save that nothing on the disk makes the card's would be rolled back by the next start, however
// the game had called it: so the game learns now that it failed, and the card holds the last save.
bool CardFiles::CommitSave() {
  if (!save_) return true;
  if (save_->ending || IsWhole(*save_)) {
    save_->ending = true;
    if (TryToEnd()) return true;
  }
  const std::string text = "MC: the save in " + save_->directory +
                           " cannot be made the card's; the last save is put back, and the game " +
                           "is told that the save failed";
  NoteOnce(text, text);
  RollBack();
  return false;
}

// The drafts that the save still has can no longer be part of it, so their writers learn at their
// close that their work is lost.
void CardFiles::RollBack() {
  (void)RollBackSave(save_->directory, save_->journal);
  for (auto& [path, draft] : drafts_) {
    if (ParentDirectory(path) == save_->directory) draft.Spoil("the save was not whole");
  }
  save_.reset();
}

// A journal whose lock is free is one that a run which has ended left, however it ended. The lock
// file that such a run may leave goes with the lock.
void CardFiles::Recover(const std::string& directory) {
  if (!is_save_folder_(directory) || (save_ && save_->directory == directory)) return;
  const auto is_of_a_save = [](const std::string& name) {
    return IsSaveJournalName(name) || name == kSaveLockName;
  };
  if (std::ranges::none_of(DirectoryNames(directory), is_of_a_save)) return;
  std::string error;
  if (const std::unique_ptr<platform::FileLock> lock = LockSaves(directory, error)) {
    (void)RecoverSave(directory);
  }
}

void CardFiles::RecoverAtStart(const std::string& directory) {
  Recover(directory);
  RemoveIfLeftEmpty(directory);
}

void CardFiles::RemoveIfLeftEmpty(const std::string& directory) {
  const auto is_a_saves_own = [](const std::string& name) {
    return IsTemporaryName(name) && !IsSaveJournalName(name);
  };
  if (!is_save_folder_(directory) || !IsDirectory(directory) ||
      (save_ && save_->directory == directory) ||
      !std::ranges::all_of(DirectoryNames(directory), is_a_saves_own)) {
    return;
  }
  std::string error;
  if (std::unique_ptr<platform::FileLock> lock = LockSaves(directory, error)) {
    RemoveLeftovers(directory);
    lock.reset();  // and with it the file
  }
  if (RemoveEntry(directory)) {
    const std::string text = "MC: removed " + directory + ", which a first save that did not " +
                             "end whole left with nothing in it";
    NoteOnce(text, text);
  }
}

bool CardFiles::Remove(const std::string& path) {
  const bool is_directory = IsDirectory(path);
  if (!is_directory && !IsFile(path)) {
    return drafts_.erase(path) != 0;  // a new file is nothing but its draft
  }
  // A save that another copy of the game has under way in the directory would end short of it.
  const std::string directory = is_directory ? path : ParentDirectory(path);
  std::unique_ptr<platform::FileLock> lock;
  if (!(save_ && save_->directory == directory) && IsFile(SaveLockPath(directory))) {
    std::string error;
    lock = LockSaves(directory, error);
    if (!lock) return false;
  }
  if (is_directory) {
    RemoveLeftovers(path);
    lock.reset();  // and with it the file
  }
  if (!RemoveEntry(path)) return false;
  DropDraft(path);
  return true;
}

FileDraft& CardFiles::DraftOf(const std::string& path) {
  const auto [draft, is_new] = drafts_.try_emplace(path, path);
  if (is_new) RemoveLeftovers(ParentDirectory(path));
  return draft->second;
}

// The drafts of a run that was stopped in the middle of saving.
void CardFiles::RemoveLeftovers(const std::string& directory) {
  for (const std::string& name : DirectoryNames(directory)) {
    const auto is_its_draft = [&name](const auto& entry) {
      return FileName(entry.second.contents_path()) == name;
    };
    if (IsTemporaryName(name) && !IsSaveJournalName(name) && name != kSaveLockName &&
        std::ranges::none_of(drafts_, is_its_draft)) {
      RemoveEntry(JoinPath(directory, name));
    }
  }
}

}  // namespace ps2host
