#include "runtime/services/card/file_draft.h"

#include <algorithm>

#include "base/files.h"
#include "platform/file.h"
#include "runtime/services/card/capacity.h"

namespace ps2host {

using platform::File;
using platform::OpenMode;

FileDraft::FileDraft(std::string target)
    : target_(std::move(target)), temporary_(TemporaryPathFor(target_)) {}

FileDraft::~FileDraft() { RemoveEntry(temporary_); }

bool FileDraft::StartEmpty() { return Start({}); }

bool FileDraft::Write(u32 position, std::span<const u8> bytes) {
  const bool is_retry =
      hole_ && hole_->position == position && std::ranges::equal(hole_->bytes, bytes);
  if (spoilt_ || (hole_ && !is_retry)) return false;

  hole_.reset();
  if ((started_ || StartAsCopy()) && WriteToTemporary(position, bytes)) return true;
  hole_ = {position, {bytes.begin(), bytes.end()}};
  return false;
}

void FileDraft::Spoil(std::string reason) {
  spoilt_ = true;
  error_ = std::move(reason);
}

bool FileDraft::Seal() { return !spoilt_ && !hole_ && SyncTemporary(); }

bool FileDraft::Commit() {
  if (!Seal()) return false;
  if (platform::RenameOver(temporary_, target_)) return true;
  error_ = platform::LastFileError();
  return false;
}

bool FileDraft::Start(std::span<const u8> contents) {
  // A rename would get round the protection of a save that the player has made read-only.
  const bool exists = IsFile(target_) || IsDirectory(target_);
  if (exists && !File::Open(target_, OpenMode::kUpdate, error_)) return false;
  started_ = File::Open(temporary_, OpenMode::kOverwrite, error_) && WriteToTemporary(0, contents);
  return started_;
}

// A file larger than the card is no save, and nothing of it can be part of one: the game never
// reaches past the card's size. The draft then starts empty, and a save over it is the new one
// whole.
bool FileDraft::StartAsCopy() {
  if (!FitsOnCard(FileSize(target_).value_or(0))) return StartEmpty();
  const auto contents = ReadWholeFile(target_, kCardBytes, error_);
  return contents && Start(*contents);
}

bool FileDraft::WriteToTemporary(u32 position, std::span<const u8> bytes) {
  const auto file = File::Open(temporary_, OpenMode::kUpdate, error_);
  if (!file) return false;
  if (file->WriteAt(position, bytes)) return true;
  error_ = platform::LastFileError();
  return false;
}

bool FileDraft::SyncTemporary() {
  const auto file = File::Open(temporary_, OpenMode::kUpdate, error_);
  if (!file) return false;
  // After one failure the system may have dropped the data, and would call a second try a success.
  if (!file->Sync()) Spoil(platform::LastFileError());
  return !spoilt_;
}

}  // namespace ps2host
