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
                     : (FileSize(ContentsPath(path)).value_or(0) + 1023) / 1024;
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
  if (!draft->second.Commit()) return NoteFailure(path, draft->second);
  drafts_.erase(draft);
  return true;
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
    if (IsTemporaryName(name) && std::ranges::none_of(drafts_, is_its_draft)) {
      RemoveEntry(JoinPath(directory, name));
    }
  }
}

}  // namespace ps2host
