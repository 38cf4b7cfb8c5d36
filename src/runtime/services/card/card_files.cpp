#include "runtime/services/card/card_files.h"

#include <algorithm>

#include "base/files.h"
#include "base/notes.h"
#include "base/text.h"
#include "platform/file.h"

namespace ps2host {
namespace {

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
  std::string error;
  if (!draft->second.Seal() || !KeepForTheSave(path, error) || !draft->second.Commit()) {
    if (!error.empty()) draft->second.Spoil(error);
    NoteFailure(path, draft->second);
    if (save_ && save_->directory == ParentDirectory(path)) RollBack();
    return false;
  }
  drafts_.erase(draft);
  return true;
}

// The save starts with the first file that it replaces. Each file is named in the journal before
// its old version goes aside, so that a kill between the two steps finds it.
bool CardFiles::KeepForTheSave(const std::string& path, std::string& error) {
  const std::string directory = ParentDirectory(path), name = FileName(path);
  EndSaveOutside(directory);
  if (!save_) save_ = OpenSave{.directory = directory};
  save_->looked_up.erase(name);
  if (save_->journal.contains(name)) return true;
  const bool kept = IsFile(path);
  save_->journal[name] = kept;
  if (!WriteSaveJournal(directory, save_->journal, error)) {
    save_->journal.erase(name);
    return false;
  }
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
  if (!save_ || save_->directory == directory) return;
  if (IsWhole(*save_)) {
    FinishSave(save_->directory);
    save_.reset();
  } else {
    RollBack();
  }
}

// The drafts that the save still has can no longer be part of it, so their writers learn at their
// close that their work is lost.
void CardFiles::RollBack() {
  RollBackSave(save_->directory);
  for (auto& [path, draft] : drafts_) {
    if (ParentDirectory(path) == save_->directory) draft.Spoil("the save was not whole");
  }
  save_.reset();
}

void CardFiles::Recover(const std::string& directory) {
  if (!save_ || save_->directory != directory) RecoverSave(directory);
}

bool CardFiles::Remove(const std::string& path) {
  if (IsDirectory(path)) {
    RemoveLeftovers(path);
  } else if (!IsFile(path)) {
    return drafts_.erase(path) != 0;  // a new file is nothing but its draft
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
    if (IsTemporaryName(name) && !IsSaveJournalName(name) &&
        std::ranges::none_of(drafts_, is_its_draft)) {
      RemoveEntry(JoinPath(directory, name));
    }
  }
}

}  // namespace ps2host
