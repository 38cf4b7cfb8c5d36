#include "runtime/services/card/memory_card.h"

#include <algorithm>
#include <utility>

#include "base/files.h"
#include "base/notes.h"
#include "base/text.h"
#include "platform/file.h"
#include "runtime/services/card/card_path.h"
#include "runtime/services/card/card_server.h"
#include "runtime/services/card/dir_entry.h"
#include "runtime/services/guest_records.h"

namespace ps2host {
namespace {

constexpr u64 kFilesOfASave = 3;
// More than a save's directory or any copy of its journal holds.
constexpr u64 kSmallFileBytes = 4096;

// The most kilobytes, by the card's count, that `files` files may hold in all and still fit in
// `units` units of `unit` bytes, each file in whole units. A file of k kilobytes takes at most
// ceil(k / u) units of u whole kilobytes or more, so the worst case of the files for a total is all
// but one of a single kilobyte, each in a unit of its own, and the last in the units left. Of units
// smaller than a kilobyte, a kilobyte takes at most as many as it spans, rounded up.
u64 KilobytesThatFit(u64 units, u64 unit, u64 files) {
  if (unit < 1024) return units / ((1024 + unit - 1) / unit);
  if (units < files) return units;
  return unit / 1024 * (units - files + 1) + files - 1;
}

// The library refuses to work with modules older than these.
constexpr u32 kServerVersion = 0x20A;
constexpr u32 kDriverVersion = 0x20E;

struct CardInfo {
  static constexpr u32 kPs2Card = 2;

  u32 type = 0;
  u32 free_kilobytes = 0;
  bool formatted = false;

  void WriteTo(u32 address) const {
    if (address == 0) return;
    GetBus().Write(address, type, 4);
    GetBus().Write(address + 4, free_kilobytes, 4);
    GetBus().Write(address + 144, formatted, 4);
  }
};

}  // namespace

MemoryCard::MemoryCard(std::string folder)
    : folder_(std::move(folder)),
      files_([this](const std::string& directory) { return IsSaveFolder(directory); }) {}

// The game's saves are folders at the top of the card named by its own prefix; a journal in the
// card's root, in a folder within a save, in another game's folder, or in a folder of what a
// recovery could not place is none of its saves', and acting on it would change files that no
// save of this game wrote.
bool MemoryCard::IsSaveFolder(const std::string& directory) const {
  const std::string name = FileName(directory);
  if (name.empty() || IsTemporaryName(name) || JoinPath(folder_, name) != directory) return false;
  return name.starts_with(SaveFolderPrefixHook ? SaveFolderPrefixHook() : std::string());
}

RpcBytes MemoryCard::Call(u32 procedure, const RpcBytes& request) {
  if (procedure == mc::kInitialise) return ReplyWords({mc::kDone, kServerVersion, kDriverVersion});
  return ReplyWord(Serve(procedure, RpcFields(request)));
}

i32 MemoryCard::Serve(u32 procedure, RpcFields request) {
  switch (procedure) {
    case mc::kGetInfo: return GetInfo(mc::FileRequest(request));

    case mc::kOpen:
    case mc::kChangeDirectory:
    case mc::kGetDirectory:
    case mc::kDelete: return ServeByName(procedure, mc::NameRequest(request));

    case mc::kClose:
    case mc::kFlush:
    case mc::kSeek:
    case mc::kRead:
    case mc::kWrite: return ServeByDescriptor(procedure, mc::FileRequest(request));

    case mc::kSetFileInfo:
    case mc::kFormat:  // the folder may hold other games' saves
    case mc::kChangeThreadPriority: return mc::kDone;

    case mc::kGetSlotCount: return 1;

    default:
      NoteOnce(Format("mcserv %u", procedure),
               Format("MC: mcserv procedure 0x%X is not implemented (failed)", procedure));
      return mc::kFailed;
  }
}

i32 MemoryCard::ServeByName(u32 procedure, const mc::NameRequest& request) {
  if (!IsInserted(request.port, request.slot)) return mc::kNoCard;
  switch (procedure) {
    case mc::kOpen: return Open(request);
    case mc::kChangeDirectory: return ChangeDirectory(request);
    case mc::kGetDirectory: return GetDirectory(request);
    default: return Delete(request.name);
  }
}

i32 MemoryCard::ServeByDescriptor(u32 procedure, const mc::FileRequest& request) {
  if (procedure == mc::kClose) return Close(request.descriptor);
  const auto open = state_.open_files.find(request.descriptor);
  if (open == state_.open_files.end()) return procedure == mc::kFlush ? mc::kDone : mc::kNoEntry;
  switch (procedure) {
    case mc::kFlush: return Flush(open->second);
    case mc::kSeek: return Seek(open->second, request);
    case mc::kRead: return Read(open->second, request);
    default: return Write(open->second, request);
  }
}

bool MemoryCard::IsInserted(u32 port, u32 slot) const {
  return !folder_.empty() && port == 0 && slot == 0;
}

std::optional<std::string> MemoryCard::Resolve(std::string_view card_path) const {
  return ResolveCardPath(folder_, state_.current_directory, card_path);
}

i32 MemoryCard::GetInfo(const mc::FileRequest& request) {
  if (!IsInserted(request.port, request.slot)) {
    CardInfo().WriteTo(request.result_area);
    return mc::kNoCard;
  }
  MakeDirectories(folder_);
  if (!state_.card_seen) RecoverSaves();
  const u64 used = std::min<u64>(files_.CardUsedKilobytes(folder_), kCardKilobytes);
  u64 free = kCardKilobytes - used;
  // The card's room is no more than the disk's. A save takes all of its own room there, as the
  // last save stays until the new one is whole: nothing of the old is reused. It also takes more
  // there than the card counts of its files, which the disk's room leaves out, so that the game's
  // check of room for a first save, and of room for each of its files, finds room just where the
  // save fits.
  if (const std::optional<platform::DiskRoom> room = RoomOnTheDisk(folder_); room && room->unit) {
    free = std::min(free, DiskKilobytesForASave(*room));
  }
  CardInfo{CardInfo::kPs2Card, static_cast<u32>(free), true}.WriteTo(request.result_area);
  return std::exchange(state_.card_seen, true) ? mc::kDone : mc::kNewCard;
}

// The room on the disk, in the card's kilobytes, for what the save under way, or else the next one,
// still writes there: the game's three files of a save (its data, icon model and icon header), or
// those of them still to come, and at least one, which any write is, each in whole units of the
// disk; its directory, unless it is there; and its journal, which the first file writes, and each
// rewrite of which, or the commit mark that may end it, takes room beside it. The directory and
// each copy of the journal take whole units, of at least 4 KiB. As a part of the save reaches the
// disk it leaves this count, so this room falls by no more than each file's kilobytes, as a card's
// does, and a save that the game found room for at its free slot is found room for file by file.
// The save folder that the game has just made, and which holds none of the card's files yet, is
// the next save's, until the game looks at the card again: that look removes it where a save that
// failed or stopped before its first file left it so, and the next save makes it anew.
u64 MemoryCard::DiskKilobytesForASave(const platform::DiskRoom& room) const {
  u64 files = kFilesOfASave, journals = 2;
  bool directory = true;
  if (const std::optional<size_t> written = files_.FilesOfTheSaveUnderWay()) {
    files = std::max<u64>(files - std::min<u64>(*written, files), 1);
    journals = 1;
    directory = false;
  } else if (const std::string& made = state_.made_save_folder; !made.empty()) {
    directory = !(IsDirectory(made) && ListCardDirectory(made).empty());
  }
  const u64 units = room.bytes / room.unit;
  const u64 others = (journals + directory) * ((kSmallFileBytes + room.unit - 1) / room.unit);
  return KilobytesThatFit(units - std::min(units, others), room.unit, files);
}

// The saves that a stopped run left half made, in the folders of the game's saves.
void MemoryCard::RecoverSaves() {
  for (const std::string& name : ListCardDirectory(folder_)) {
    const std::string path = JoinPath(folder_, name);
    if (platform::IsUnlinkedDirectory(path)) files_.RecoverAtStart(path);
  }
}

i32 MemoryCard::MakeDirectory(const std::string& path, const std::string& name) {
  files_.EndSaveOutside(path);
  if (files_.HasFile(path) || IsDirectory(path)) return mc::kNoEntry;
  if (!MakeDirectories(path)) {
    NoteOnce("mc no mkdir " + name, "MC: cannot make the directory " + path);
    return mc::kFailed;
  }
  NoteOnce("mc mkdir " + name, "MC: made the directory " + name);
  if (IsSaveFolder(path)) state_.made_save_folder = path;
  return mc::kDone;
}

i32 MemoryCard::ChangeDirectory(const mc::NameRequest& request) {
  if (request.address != 0)
    WriteGuestBytes(request.address, AsBytes(state_.current_directory + '\0'));
  const auto path = Resolve(request.name);
  if (!path || !IsDirectory(*path)) return mc::kNoEntry;
  state_.current_directory =
      request.name.starts_with('/') ? request.name : state_.current_directory + '/' + request.name;
  return mc::kDone;
}

i32 MemoryCard::GetDirectory(const mc::NameRequest& request) {
  if (request.flags == 0 && !StartListing(request.name)) return mc::kNoEntry;
  i32 count = 0;
  for (; count < request.most_entries && state_.cursor < state_.listing.size(); ++count) {
    const ListedEntry& entry = state_.listing[state_.cursor++];
    WriteCardDirEntry(request.address + count * sizeof(McDirEntry), files_.ContentsPath(entry.path),
                      entry.name);
  }
  return count;
}

bool MemoryCard::StartListing(const std::string& name) {
  state_.listing.clear();
  state_.cursor = 0;
  const std::string directory = name.substr(0, name.rfind('/') + 1);
  const std::string pattern = name.substr(directory.size());
  const auto path = Resolve(directory);
  if (!path || !IsDirectory(*path)) return false;
  // The game's save looks up one file by its name before it writes it; any other listing is the
  // game looking at the card once more, after the save.
  files_.Recover(*path);
  if (!pattern.empty() && pattern.find_first_of("*?") == pattern.npos) {
    files_.LookUp(JoinPath(*path, pattern));
  } else {
    files_.EndSave();
    // A first save that failed, or stopped before its first file, leaves the folder that the game
    // made for it with nothing of the card's in it, which the game's look at the card would take
    // for a save.
    if (const std::string& made = state_.made_save_folder; !made.empty() && made != *path) {
      files_.RemoveIfLeftEmpty(made);
    }
    state_.made_save_folder.clear();
  }

  if (!directory.empty() && directory != "/") state_.listing = {{".", *path}, {"..", *path}};
  for (const std::string& entry : files_.List(*path)) {
    state_.listing.push_back({entry, JoinPath(*path, entry)});
  }
  std::erase_if(state_.listing,
                [&](const auto& entry) { return !WildcardMatch(pattern, entry.name); });
  return true;
}

i32 MemoryCard::Delete(const std::string& name) {
  const auto path = Resolve(name);
  files_.EndSave();
  state_.made_save_folder.clear();
  if (path) files_.Recover(ParentDirectory(*path));
  if (!path || !(files_.HasFile(*path) || IsDirectory(*path))) return mc::kNoEntry;
  return *path != folder_ && files_.Remove(*path) ? mc::kDone : mc::kFailed;
}

}  // namespace ps2host
