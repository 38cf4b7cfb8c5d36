#include "runtime/services/disc/iso9660.h"

#include <algorithm>
#include <array>
#include <concepts>
#include <deque>
#include <map>
#include <optional>
#include <span>
#include <unordered_map>

#include "base/byte_reader.h"
#include "base/text.h"

namespace ps2host {
namespace {

using Sector = std::array<u8, kSectorSize>;

constexpr std::string_view kPrimaryDescriptorStart = "\1CD001";
constexpr size_t kRootRecordOffset = 156;

// Offsets in a directory record.
constexpr size_t kExtentOffset = 2;
constexpr size_t kDataLengthOffset = 10;
constexpr size_t kFlagsOffset = 25;
constexpr size_t kNameLengthOffset = 32;  // the name follows

constexpr u8 kDirectoryFlag = 0x02;

IsoFile FileOfRecord(std::span<const u8> record) {
  ByteReader reader(record);
  return {reader.Seek(kExtentOffset).U32(), reader.Seek(kDataLengthOffset).U32()};
}

// Empty for the directory itself, for its parent, and for a name that runs out of its record.
std::string_view NameOfRecord(std::span<const u8> record) {
  ByteReader reader(record);
  const u8 length = reader.Seek(kNameLengthOffset).U8();
  const std::span<const u8> name = reader.Bytes(length);
  return name.size() == 1 && name[0] <= 1 ? "" : AsText(name);
}

// A file that was found, or why none was.
struct Lookup {
  IsoFile file;
  DiscFileFault fault = DiscFileFault::kNone;
  std::string damage;  // for kDamaged: what, in the words that follow "damaged or incomplete: "
};

Lookup Damaged(std::string damage) { return {{}, DiscFileFault::kDamaged, std::move(damage)}; }

// The path by which messages name a file or directory: its names without versions, between
// backslashes. Empty for the root.
std::string ChildPath(const std::string& parent, std::string_view name) {
  return (parent.empty() ? "" : parent + "\\") + std::string(name.substr(0, name.find(';')));
}

std::string Named(const std::string& path) {
  return path.empty() ? std::string("the root directory") : path;
}

// An image too short to hold the descriptor is no disc at all, rather than a damaged one.
Lookup RootDirectory(const DiscImage& disc) {
  Sector descriptor;
  if (!disc.HoldsSectors(kVolumeDescriptorSector, 1)) return {{}, DiscFileFault::kNoFileSystem};
  if (!ReadDiscSectors(disc, kVolumeDescriptorSector, 1, descriptor.data())) {
    return Damaged(
        Format("the volume descriptor (sector %u) cannot be read", kVolumeDescriptorSector));
  }
  if (!AsText(descriptor).starts_with(kPrimaryDescriptorStart)) {
    return {{}, DiscFileFault::kNoFileSystem};
  }
  return {FileOfRecord(std::span(descriptor).subspan(kRootRecordOffset))};
}

// Takes the next record off the front of a sector's records; empty when they end. A record never
// crosses a sector boundary; a length of 0 ends the sector's records.
std::span<const u8> NextRecord(std::span<const u8>& records) {
  if (records.empty() || records[0] == 0 || records[0] > records.size()) return {};
  const auto record = records.first(records[0]);
  records = records.subspan(record.size());
  return record;
}

std::optional<IsoFile> FindInRecords(std::span<const u8> records, const std::string& wanted) {
  for (auto record = NextRecord(records); !record.empty(); record = NextRecord(records)) {
    const std::string_view name = NameOfRecord(record);
    if (!name.empty() && NormalizeIsoName(name) == wanted) return FileOfRecord(record);
  }
  return std::nullopt;
}

// A file of 0 bytes occupies no sectors, so it lies inside any image, wherever it is placed.
bool LiesInside(const DiscImage& disc, IsoFile file) {
  return file.size == 0 || disc.HoldsSectors(file.lba, SectorsFor(file.size));
}

// Why a directory is not to be read, or empty when it may be. `path` gives the directory's path
// for the message, when there is one: making it costs a walk up the tree.
std::string DirectoryDamage(const DiscImage& disc, IsoFile directory,
                            const std::invocable auto& path) {
  if (!LiesInside(disc, directory)) return Named(path()) + " does not lie inside the image";
  if (directory.size <= kLargestDirectory) return {};
  const std::string named = path();
  return Format("%s is recorded as %u bytes, more than any disc's directory needs",
                named.empty() ? "the root directory" : ("the directory " + named).c_str(),
                directory.size);
}

// Goes a sector at a time, so that no length on the disc sizes a buffer.
Lookup FindInDirectory(const DiscImage& disc, IsoFile directory, const std::string& path,
                       std::string_view name) {
  if (std::string damage = DirectoryDamage(disc, directory, [&] { return path; });
      !damage.empty()) {
    if (!LiesInside(disc, directory)) disc.FailedRead(directory.lba, SectorsFor(directory.size));
    return Damaged(std::move(damage));
  }
  const std::string wanted = NormalizeIsoName(name);
  for (u32 lba = directory.lba, left = directory.size; left > 0; ++lba) {
    Sector sector;
    if (!ReadDiscSectors(disc, lba, 1, sector.data())) {
      return Damaged(Named(path) + " cannot be read");
    }
    const u32 used = std::min(left, kSectorSize);
    if (const auto file = FindInRecords(std::span(sector).first(used), wanted)) return {*file};
    left -= used;
  }
  return {{}, DiscFileFault::kMissing};
}

// A file that was found, and the path that names it.
struct Found {
  Lookup lookup;
  std::string path;
};

Found FindFile(const DiscImage& disc, std::string_view path) {
  Found found = {RootDirectory(disc), ""};
  for (const std::string_view name : SplitAtAny(path, "/\\")) {
    if (found.lookup.fault != DiscFileFault::kNone) break;
    found.lookup = FindInDirectory(disc, found.lookup.file, found.path, name);
    found.path = ChildPath(found.path, name);
  }
  return found;
}

// The runs of sectors that a walk of the file system has read, so that it reads none twice.
class SectorRuns {
 public:
  // The first sector from `lba` on that has not been read.
  u64 FirstUnread(u64 lba) const {
    const auto after = runs_.upper_bound(lba);
    if (after == runs_.begin()) return lba;
    return std::max(lba, std::prev(after)->second);
  }

  void Add(u64 first, u64 end) {
    auto at = runs_.upper_bound(first);
    if (at != runs_.begin() && std::prev(at)->second >= first) --at;
    // Runs that overlap or touch the new one become part of it.
    for (; at != runs_.end() && at->first <= end; at = runs_.erase(at)) {
      first = std::min(first, at->first);
      end = std::max(end, at->second);
    }
    runs_.emplace(first, end);
  }

 private:
  std::map<u64, u64> runs_;  // first sector -> the sector after the run; apart, never touching
};

// What a walk has checked of the directory sectors: whole sectors, and the first bytes of those
// where a directory ended partway (each directory's last sector at most). Records are taken from a
// sector's start, so the records of a sector's first N bytes are the same for any directory that
// uses N bytes or more of it: one that uses more checks only the records that end past N.
class CheckedSectors {
 public:
  // The first sector from `lba` on that has not been checked whole.
  u64 FirstUnchecked(u64 lba) const { return whole_.FirstUnread(lba); }

  // How many of the sector's first bytes have been checked; `lba` is not checked whole.
  u32 CheckedBytes(u64 lba) const {
    const auto part = parts_.find(lba);
    return part == parts_.end() ? 0 : part->second;
  }

  void Add(u64 lba, u32 bytes) {
    if (bytes < kSectorSize) {
      parts_[lba] = bytes;
      return;
    }
    parts_.erase(lba);
    whole_.Add(lba, lba + 1);
  }

 private:
  SectorRuns whole_;
  std::map<u64, u32> parts_;  // sector -> the bytes checked of it, fewer than a sector's
};

// A directory met on a walk, one for each place. Its path is made only for a message, from its
// parents, so that a deep tree costs no more than its names.
struct WalkedDirectory {
  IsoFile extent;     // the largest that any record gives the place
  size_t parent = 0;  // the root is its own parent
  std::string name;   // empty for the root; the first record's that named the place
  bool queued = true;
};

std::string PathOf(const std::vector<WalkedDirectory>& directories, size_t index) {
  std::vector<std::string_view> names;
  for (; index != 0; index = directories[index].parent) names.push_back(directories[index].name);
  std::string path;
  for (auto name = names.rbegin(); name != names.rend(); ++name) path = ChildPath(path, *name);
  return path;
}

// A sector that directories end in partway, and the directory that uses the most of it.
struct PartEnd {
  u64 lba = 0;
  u32 used = 0;
  size_t owner = 0;
};

// The directories of a walk, and those yet to be walked. A place already known is walked again
// only when a record gives it more bytes than before; what was checked of it is not read again.
class DirectoryQueue {
 public:
  explicit DirectoryQueue(IsoFile root) : directories_{{root}}, places_{{root.lba, 0}}, next_{0} {}

  bool Empty() const { return next_.empty(); }

  size_t Take() {
    const size_t index = next_.front();
    next_.pop_front();
    directories_[index].queued = false;
    return index;
  }

  const WalkedDirectory& operator[](size_t index) const { return directories_[index]; }
  const std::vector<WalkedDirectory>& All() const { return directories_; }

  // The directory `owner` uses only the first `used` bytes of the sector, its last.
  void EndsPartway(u64 lba, u32 used, size_t owner) {
    PartEnd& end = ends_[lba];
    if (used > end.used) end = {lba, used, owner};
  }

  // The sector of the directories that end partway in it, and the most bytes that one of them uses.
  std::optional<PartEnd> TakeEnd() {
    if (ends_.empty()) return std::nullopt;
    const PartEnd end = ends_.begin()->second;
    ends_.erase(ends_.begin());
    return end;
  }

  // False when the place would be one more than kMostDirectories.
  bool Meet(IsoFile extent, size_t parent, std::string_view name) {
    const auto place = places_.find(extent.lba);
    if (place == places_.end()) {
      if (directories_.size() == kMostDirectories) return false;
      places_.emplace(extent.lba, directories_.size());
      next_.push_back(directories_.size());
      directories_.push_back({extent, parent, std::string(name)});
      return true;
    }
    WalkedDirectory& known = directories_[place->second];
    if (extent.size <= known.extent.size) return true;
    // The walk of the larger directory ends where it ends; its old end is no longer one.
    if (known.extent.size % kSectorSize != 0) {
      const auto end = ends_.find(known.extent.lba + known.extent.size / kSectorSize);
      if (end != ends_.end() && end->second.owner == place->second) ends_.erase(end);
    }
    known.extent.size = extent.size;
    if (!known.queued) next_.push_back(place->second);
    known.queued = true;
    return true;
  }

 private:
  std::vector<WalkedDirectory> directories_;
  std::unordered_map<u32, size_t> places_;  // extent LBA -> index in directories_
  std::deque<size_t> next_;                 // each directory once at most
  std::map<u64, PartEnd> ends_;             // by sector
};

}  // namespace

std::string NormalizeIsoName(std::string_view name) {
  name = name.substr(0, name.find(';'));
  if (name.ends_with('.')) name.remove_suffix(1);
  return ToUpper(name);
}

bool FindIsoFile(const DiscImage& disc, std::string_view path, IsoFile& file) {
  const Lookup found = FindFile(disc, path).lookup;
  if (found.fault == DiscFileFault::kNone) file = found.file;
  return found.fault == DiscFileFault::kNone;
}

bool ReadDiscFile(const DiscImage& disc, std::string_view path, std::vector<u8>& bytes) {
  return ReadDiscFileOrFault(disc, path, bytes) == DiscFileFault::kNone;
}

DiscFileFault FindDiscFileOrFault(const DiscImage& disc, std::string_view path, IsoFile& file,
                                  std::string* damage) {
  const auto [lookup, named] = FindFile(disc, path);
  if (lookup.fault != DiscFileFault::kNone) {
    if (damage && lookup.fault == DiscFileFault::kDamaged) *damage = lookup.damage;
    return lookup.fault;
  }
  if (!LiesInside(disc, lookup.file)) {
    disc.FailedRead(lookup.file.lba, static_cast<u32>(SectorsFor(lookup.file.size)));
    if (damage) *damage = Named(named) + " does not lie inside the image";
    return DiscFileFault::kDamaged;
  }
  file = lookup.file;
  return DiscFileFault::kNone;
}

bool ReadDiscFileBytes(const DiscImage& disc, IsoFile file, u64 offset, std::span<u8> out) {
  if (offset > file.size || out.size() > file.size - offset) return false;
  u64 lba = file.lba + offset / kSectorSize;
  u32 within = static_cast<u32>(offset % kSectorSize);
  while (!out.empty()) {
    const size_t piece = std::min<size_t>(out.size(), kSectorSize - within);
    if (within == 0 && piece == kSectorSize) {
      // Whole sectors go straight to the caller.
      const u32 sectors = static_cast<u32>(out.size() / kSectorSize);
      if (!ReadDiscSectors(disc, static_cast<u32>(lba), sectors, out.data())) return false;
      lba += sectors;
      out = out.subspan(u64{sectors} * kSectorSize);
      continue;
    }
    Sector sector;
    if (!ReadDiscSectors(disc, static_cast<u32>(lba), 1, sector.data())) return false;
    std::copy_n(sector.begin() + within, piece, out.begin());
    out = out.subspan(piece);
    ++lba;
    within = 0;
  }
  return true;
}

DiscFileFault ReadDiscFileOrFault(const DiscImage& disc, std::string_view path,
                                  std::vector<u8>& bytes, std::string* damage) {
  IsoFile file;
  if (const DiscFileFault fault = FindDiscFileOrFault(disc, path, file, damage);
      fault != DiscFileFault::kNone) {
    return fault;
  }
  const u32 sectors = static_cast<u32>(SectorsFor(file.size));
  bytes.resize(u64{sectors} * kSectorSize);
  if (sectors != 0 && !ReadDiscSectors(disc, file.lba, sectors, bytes.data())) {
    bytes.clear();
    if (damage) *damage = Named(FindFile(disc, path).path) + " cannot be read";
    return DiscFileFault::kDamaged;
  }
  bytes.resize(file.size);
  return DiscFileFault::kNone;
}

std::string FindFileSystemDamage(const DiscImage& disc) {
  const Lookup root = RootDirectory(disc);
  if (root.fault != DiscFileFault::kNone) return root.damage;
  if (std::string damage = DirectoryDamage(disc, root.file, [] { return std::string(); });
      !damage.empty()) {
    return damage;
  }

  DirectoryQueue directories(root.file);
  CheckedSectors checked;
  // Checks the records of the sector's first `used` bytes that have not been checked, as those of
  // the directory `owner`. Empty when they are sound.
  const auto check = [&](u64 lba, u32 used, size_t owner) -> std::string {
    const u32 done = checked.CheckedBytes(lba);
    if (used <= done) return {};
    Sector sector;
    if (!ReadDiscSectors(disc, static_cast<u32>(lba), 1, sector.data())) {
      return Named(PathOf(directories.All(), owner)) + " cannot be read";
    }
    const std::span<const u8> all = std::span(sector).first(used);
    std::span<const u8> records = all;
    for (auto record = NextRecord(records); !record.empty(); record = NextRecord(records)) {
      if (all.size() - records.size() <= done) continue;  // checked with a shorter directory
      const std::string_view name = NameOfRecord(record);
      if (name.empty()) continue;
      const IsoFile file = FileOfRecord(record);
      const bool is_directory = ByteReader(record).Seek(kFlagsOffset).U8() & kDirectoryFlag;
      const auto path = [&] { return ChildPath(PathOf(directories.All(), owner), name); };
      if (is_directory) {
        if (std::string damage = DirectoryDamage(disc, file, path); !damage.empty()) return damage;
        if (!directories.Meet(file, owner, name)) {
          return Format("the file system names more than %u directories", kMostDirectories);
        }
      } else if (!LiesInside(disc, file)) {
        return path() + " does not lie inside the image";
      }
    }
    checked.Add(lba, used);
    return {};
  };

  // Breadth first, in the order of the records. A directory's last sector, where it ends partway,
  // waits until no directory is left to walk: another directory may use more of that sector, or all
  // of it, and the sector is then read once for both.
  for (;;) {
    if (!directories.Empty()) {
      const size_t next = directories.Take();
      const IsoFile extent = directories[next].extent;
      const u64 end = extent.lba + SectorsFor(extent.size);
      for (u64 lba = checked.FirstUnchecked(extent.lba); lba < end;
           lba = checked.FirstUnchecked(lba + 1)) {
        const u64 before = (lba - extent.lba) * kSectorSize;
        const u32 used = static_cast<u32>(std::min<u64>(extent.size - before, kSectorSize));
        if (used < kSectorSize) {
          directories.EndsPartway(lba, used, next);
        } else if (std::string damage = check(lba, used, next); !damage.empty()) {
          return damage;
        }
      }
    } else if (const auto last = directories.TakeEnd()) {
      if (checked.FirstUnchecked(last->lba) != last->lba) continue;  // checked whole meanwhile
      if (std::string damage = check(last->lba, last->used, last->owner); !damage.empty()) {
        return damage;
      }
    } else {
      break;
    }
  }
  return {};
}

}  // namespace ps2host
