/*
 * Carries out guest file calls on the emulated memory card. Open turns a name into the lowest free
 * descriptor and records the path, position and a changed flag in `state_.open_files`; Seek, Read
 * and Write then work on that record. Contents go through `files_`, where a write takes effect for
 * good only when Flush commits it, which Close does as its last step.
 */
#include <algorithm>

#include "base/files.h"
#include "base/notes.h"
#include "runtime/services/card/memory_card.h"
#include "runtime/services/guest_records.h"

namespace ps2host {
namespace {

constexpr i32 kMostOpenFiles = 32;

// Carried bytes come first, then `count` bytes from guest memory: 3 carried and a count of 16 make
// 19.
std::vector<u8> DataToWrite(const mc::FileRequest& request) {
  std::vector<u8> data(request.carried.begin(), request.carried.end());
  Bus& bus = GetBus();
  for (u32 i = 0; i < request.count; ++i) data.push_back(bus.Read(request.buffer + i, 1));
  return data;
}

}  // namespace

i32 MemoryCard::Open(const mc::NameRequest& request) {
  const auto path = Resolve(request.name);
  if (!path) return mc::kFailed;
  if (request.flags & mc::kMakeDirectory) return MakeDirectory(*path, request.name);
  // Both calls come before HasFile, so that existence is judged after any recovery of the
  // directory.
  files_.EndSaveOutside(ParentDirectory(*path));
  files_.Recover(ParentDirectory(*path));

  const bool exists = files_.HasFile(*path);
  if (!exists && !(request.flags & mc::kCreate)) return mc::kNoEntry;
  i32 descriptor = 0;
  while (state_.open_files.contains(descriptor)) ++descriptor;
  // Tested before Create, so that an open refused for want of a descriptor truncates nothing.
  if (descriptor >= kMostOpenFiles) return mc::kTooManyFiles;

  const bool starts_empty = !exists || (request.flags & mc::kTruncate);
  if (starts_empty && (*path == folder_ || !files_.Create(*path))) return mc::kFailed;
  // A new or truncated file counts as changed at once, so closing it commits it even if nothing
  // was written.
  state_.open_files[descriptor] = {.path = *path, .changed = starts_empty};
  state_.failed_closes.erase(descriptor);
  NoteOnce("mc open " + request.name, "MC: opened " + request.name);
  return descriptor;
}

i32 MemoryCard::Close(i32 descriptor) {
  // The descriptor is freed even when the commit fails. The failure is remembered, so closing it
  // again still fails until Open hands the number out anew; closing one that was never open
  // succeeds.
  auto closed = state_.open_files.extract(descriptor);
  if (closed && Flush(closed.mapped()) != mc::kDone) {
    state_.failed_closes.insert(descriptor);
    const std::string& path = closed.mapped().path;
    const auto also_writes = [&path](const auto& open) {
      return open.second.changed && open.second.path == path;
    };
    // Another descriptor with changes to the same path still needs the draft.
    if (std::ranges::none_of(state_.open_files, also_writes)) files_.DropDraft(path);
  }
  return state_.failed_closes.contains(descriptor) ? mc::kFailed : mc::kDone;
}

i32 MemoryCard::Flush(McOpenFile& file) {
  // On failure `changed` stays set, so a later Flush tries again.
  if (file.changed && !files_.Commit(file.path)) return mc::kFailed;
  file.changed = false;
  return mc::kDone;
}

i32 MemoryCard::Seek(McOpenFile& file, const mc::FileRequest& request) {
  std::optional<u64> base;
  switch (request.origin) {
    case mc::kFromStart: base = 0; break;
    case mc::kFromPosition: base = file.position; break;
    default: base = FileSize(files_.ContentsPath(file.path));
  }
  if (!base) return mc::kFailed;
  // A target before the start becomes 0: position 100 with offset -150 gives -50, hence 0.
  const i64 position = std::max<i64>(*base + request.offset, 0);
  if (position > kCardBytes) return mc::kFailed;
  return file.position = position;
}

i32 MemoryCard::Read(McOpenFile& file, const mc::FileRequest& request) {
  const auto data = files_.Read(file.path, file.position, request.count);
  if (data) WriteGuestBytes(request.buffer, *data);
  ClearEndArea(request.result_area);
  if (!data) return mc::kFailed;
  file.position += data->size();
  return data->size();
}

// Whether a write of `bytes` at the file's position takes the card past its size: the files of the
// whole card, this one as long as the write leaves it. A write that makes no file longer always
// fits, so that a save can still be written over on a card that was filled on the host.
bool MemoryCard::Overfills(const McOpenFile& file, u64 bytes) const {
  const u64 end = u64{file.position} + bytes;
  if (end > kCardBytes) return true;
  const u64 kilobytes_before =
      CardKilobytesOf(FileSize(files_.ContentsPath(file.path)).value_or(0));
  const u64 kilobytes_after = CardKilobytesOf(end);
  if (kilobytes_after <= kilobytes_before) return false;
  // Adding on both sides avoids unsigned underflow. Growing from 3 to 5 kilobytes is refused when
  // fewer than 2 are free.
  return files_.CardUsedKilobytes(folder_) + kilobytes_after > kCardKilobytes + kilobytes_before;
}

i32 MemoryCard::Write(McOpenFile& file, const mc::FileRequest& request) {
  file.changed = true;
  // Checked before the data is gathered, so a huge count never reaches the copying loop.
  if (Overfills(file, u64{request.carried.size()} + request.count)) {
    files_.RefuseWrite(file.path);
    return mc::kFailed;
  }
  const std::vector<u8> data = DataToWrite(request);
  if (!files_.Write(file.path, file.position, data)) return mc::kFailed;
  file.position += data.size();
  const std::string name = FileName(file.path);
  NoteOnce("mc write " + name, "MC: wrote " + name);
  return data.size();
}

}  // namespace ps2host
