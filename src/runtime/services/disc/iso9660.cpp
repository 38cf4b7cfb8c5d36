#include "runtime/services/disc/iso9660.h"

#include <algorithm>
#include <array>
#include <deque>
#include <optional>
#include <set>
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
};

// An image too short to hold the descriptor is no disc at all, rather than a damaged one.
Lookup RootDirectory(const DiscImage& disc) {
  Sector descriptor;
  if (!disc.HoldsSectors(kVolumeDescriptorSector, 1)) return {{}, DiscFileFault::kNoFileSystem};
  if (!ReadDiscSectors(disc, kVolumeDescriptorSector, 1, descriptor.data())) {
    return {{}, DiscFileFault::kDamaged};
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

bool LiesInside(const DiscImage& disc, IsoFile file) {
  return disc.HoldsSectors(file.lba, SectorsFor(file.size));
}

// Goes a sector at a time, so that no length on the disc sizes a buffer.
Lookup FindInDirectory(const DiscImage& disc, IsoFile directory, std::string_view name) {
  if (!LiesInside(disc, directory)) {
    disc.FailedRead(directory.lba, SectorsFor(directory.size));
    return {{}, DiscFileFault::kDamaged};
  }
  const std::string wanted = NormalizeIsoName(name);
  for (u32 lba = directory.lba, left = directory.size; left > 0; ++lba) {
    Sector sector;
    if (!ReadDiscSectors(disc, lba, 1, sector.data())) return {{}, DiscFileFault::kDamaged};
    const u32 used = std::min(left, kSectorSize);
    if (const auto file = FindInRecords(std::span(sector).first(used), wanted)) return {*file};
    left -= used;
  }
  return {{}, DiscFileFault::kMissing};
}

Lookup FindFile(const DiscImage& disc, std::string_view path) {
  Lookup found = RootDirectory(disc);
  for (const std::string_view name : SplitAtAny(path, "/\\")) {
    if (found.fault == DiscFileFault::kNone) found = FindInDirectory(disc, found.file, name);
  }
  return found;
}

}  // namespace

std::string NormalizeIsoName(std::string_view name) {
  name = name.substr(0, name.find(';'));
  if (name.ends_with('.')) name.remove_suffix(1);
  return ToUpper(name);
}

bool FindIsoFile(const DiscImage& disc, std::string_view path, IsoFile& file) {
  const Lookup found = FindFile(disc, path);
  if (found.fault == DiscFileFault::kNone) file = found.file;
  return found.fault == DiscFileFault::kNone;
}

bool ReadDiscFile(const DiscImage& disc, std::string_view path, std::vector<u8>& bytes) {
  return ReadDiscFileOrFault(disc, path, bytes) == DiscFileFault::kNone;
}

DiscFileFault ReadDiscFileOrFault(const DiscImage& disc, std::string_view path,
                                  std::vector<u8>& bytes) {
  const Lookup found = FindFile(disc, path);
  if (found.fault != DiscFileFault::kNone) return found.fault;
  const IsoFile& file = found.file;
  const u32 sectors = static_cast<u32>(SectorsFor(file.size));
  if (!LiesInside(disc, file)) {
    disc.FailedRead(file.lba, sectors);
    return DiscFileFault::kDamaged;
  }

  bytes.resize(u64{sectors} * kSectorSize);
  if (!ReadDiscSectors(disc, file.lba, sectors, bytes.data())) {
    bytes.clear();
    return DiscFileFault::kDamaged;
  }
  bytes.resize(file.size);
  return DiscFileFault::kNone;
}

std::string FindFileOutsideImage(const DiscImage& disc) {
  struct Directory {
    IsoFile extent;
    std::string path;  // empty for the root
  };
  const auto named = [](const std::string& path) {
    return path.empty() ? std::string("the root directory") : path;
  };
  const Lookup root = RootDirectory(disc);
  if (root.fault != DiscFileFault::kNone) return {};
  if (!LiesInside(disc, root.file)) return named("");

  std::deque<Directory> waiting = {{root.file, ""}};
  std::set<u32> listed = {root.file.lba};
  for (; !waiting.empty(); waiting.pop_front()) {
    const Directory& directory = waiting.front();
    for (u32 lba = directory.extent.lba, left = directory.extent.size; left > 0; ++lba) {
      Sector sector;
      if (!ReadDiscSectors(disc, lba, 1, sector.data())) return named(directory.path);
      const u32 used = std::min(left, kSectorSize);
      std::span<const u8> records = std::span(sector).first(used);
      for (auto record = NextRecord(records); !record.empty(); record = NextRecord(records)) {
        const std::string_view name = NameOfRecord(record);
        if (name.empty()) continue;
        const IsoFile file = FileOfRecord(record);
        const std::string path = (directory.path.empty() ? "" : directory.path + "\\") +
                                 std::string(name.substr(0, name.find(';')));
        if (!LiesInside(disc, file)) return path;
        const bool is_directory = ByteReader(record).Seek(kFlagsOffset).U8() & kDirectoryFlag;
        if (is_directory && listed.insert(file.lba).second) {
          waiting.push_back({file, path});
        }
      }
      left -= used;
    }
  }
  return {};
}

}  // namespace ps2host
