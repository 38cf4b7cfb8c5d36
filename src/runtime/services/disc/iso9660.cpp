#include "runtime/services/disc/iso9660.h"

#include <algorithm>
#include <array>
#include <concepts>
#include <map>
#include <optional>
#include <span>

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

// A directory met on a walk. Its path is made only for a message, from its parents, so that a
// deep tree costs no more than its names.
struct WalkedDirectory {
  IsoFile extent;
  size_t parent = 0;  // the root is its own parent
  std::string name;   // empty for the root
};

std::string PathOf(const std::vector<WalkedDirectory>& directories, size_t index) {
  std::vector<std::string_view> names;
  for (; index != 0; index = directories[index].parent) names.push_back(directories[index].name);
  std::string path;
  for (auto name = names.rbegin(); name != names.rend(); ++name) path = ChildPath(path, *name);
  return path;
}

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

DiscFileFault ReadDiscFileOrFault(const DiscImage& disc, std::string_view path,
                                  std::vector<u8>& bytes, std::string* damage) {
  const auto fails = [&](DiscFileFault fault, std::string what) {
    if (damage && fault == DiscFileFault::kDamaged) *damage = std::move(what);
    return fault;
  };
  const auto [lookup, named] = FindFile(disc, path);
  if (lookup.fault != DiscFileFault::kNone) return fails(lookup.fault, lookup.damage);
  const IsoFile& file = lookup.file;
  const std::string name = Named(named);
  const u32 sectors = static_cast<u32>(SectorsFor(file.size));
  if (!LiesInside(disc, file)) {
    disc.FailedRead(file.lba, sectors);
    return fails(DiscFileFault::kDamaged, name + " does not lie inside the image");
  }

  bytes.resize(u64{sectors} * kSectorSize);
  if (sectors != 0 && !ReadDiscSectors(disc, file.lba, sectors, bytes.data())) {
    bytes.clear();
    return fails(DiscFileFault::kDamaged, name + " cannot be read");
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

  // Breadth first: the vector is the queue, and `next` its front.
  std::vector<WalkedDirectory> directories = {{root.file}};
  SectorRuns read;
  for (size_t next = 0; next < directories.size(); ++next) {
    const IsoFile extent = directories[next].extent;
    const u64 end = extent.lba + SectorsFor(extent.size);
    for (u64 lba = read.FirstUnread(extent.lba); lba < end; lba = read.FirstUnread(lba + 1)) {
      Sector sector;
      if (!ReadDiscSectors(disc, static_cast<u32>(lba), 1, sector.data())) {
        return Named(PathOf(directories, next)) + " cannot be read";
      }
      const u64 before = (lba - extent.lba) * kSectorSize;
      std::span<const u8> records =
          std::span(sector).first(std::min<u64>(extent.size - before, kSectorSize));
      for (auto record = NextRecord(records); !record.empty(); record = NextRecord(records)) {
        const std::string_view name = NameOfRecord(record);
        if (name.empty()) continue;
        const IsoFile file = FileOfRecord(record);
        const bool is_directory = ByteReader(record).Seek(kFlagsOffset).U8() & kDirectoryFlag;
        if (is_directory) {
          const auto path = [&] { return ChildPath(PathOf(directories, next), name); };
          if (std::string damage = DirectoryDamage(disc, file, path); !damage.empty()) {
            return damage;
          }
          directories.push_back({file, next, std::string(name)});
        } else if (!LiesInside(disc, file)) {
          return ChildPath(PathOf(directories, next), name) + " does not lie inside the image";
        }
      }
    }
    read.Add(extent.lba, end);
  }
  return {};
}

}  // namespace ps2host
