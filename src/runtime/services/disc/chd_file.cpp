#include "runtime/services/disc/chd_file.h"

#include <array>
#include <cstdio>
#include <set>

#include "base/byte_reader.h"

namespace ps2host {
namespace {

// Far beyond any disc: a dual-layer DVD has about four million sectors.
constexpr u64 kLargestHunk = 1 << 24;
constexpr u64 kMostHunks = 1 << 24;

// libchdr's view of one of our files. It ends its own life when libchdr closes it.
class ChdStream {
 public:
  static core_file* Make(std::unique_ptr<platform::File> file) {
    return &(new ChdStream(std::move(file)))->calls_;
  }

 private:
  explicit ChdStream(std::unique_ptr<platform::File> file) : file_(std::move(file)) {}

  static ChdStream& Of(core_file* calls) { return *static_cast<ChdStream*>(calls->argp); }

  static u64 Size(core_file* calls) { return Of(calls).file_->Size().value_or(0); }

  static size_t Read(void* out, size_t size, size_t count, core_file* calls) {
    ChdStream& stream = Of(calls);
    const std::span bytes(static_cast<u8*>(out), size * count);
    const size_t read = stream.file_->ReadAt(stream.position_, bytes).value_or(0);
    stream.position_ += read;
    return read / size;
  }

  static int Close(core_file* calls) {
    delete &Of(calls);
    return 0;
  }

  static int Seek(core_file* calls, i64 offset, int origin) {
    u64& position = Of(calls).position_;
    position = offset + (origin == SEEK_SET ? 0 : origin == SEEK_CUR ? position : Size(calls));
    return 0;
  }

  core_file calls_{this, Size, Read, Close, Seek};
  std::unique_ptr<platform::File> file_;
  u64 position_ = 0;
};

// libchdr follows the chain of metadata entries until a link of 0, so a chain that comes back to an
// entry would hold it forever. A real image has a few entries: one for each track, and some more.
bool MetadataChainEnds(const platform::File& file, u64 offset) {
  constexpr u64 kEntryHeaderSize = 16, kNextOffset = 8, kMostEntries = 1024;
  std::set<u64> visited;
  while (offset != 0) {
    std::array<u8, kEntryHeaderSize> entry{};
    // libchdr stops where an entry cannot be read whole.
    if (file.ReadAt(offset, entry).value_or(0) != entry.size()) return true;
    if (!visited.insert(offset).second || visited.size() > kMostEntries) return false;
    offset = ByteReader(entry).Seek(kNextOffset).ReadBigEndian<u64>();
  }
  return true;
}

// libchdr validates the headers of older versions, but sizes its hunk map by a version 5 header
// as it stands, and does not notice when the map has been cut off.
bool HasSoundHeader(const platform::File& file) {
  constexpr u64 kVersionOffset = 12, kLogicalSizeOffset = 32, kHunkSizeOffset = 56;
  constexpr u64 kOldMetadataOffset = 36, kMetadataOffset = 48;
  constexpr u64 kPlainMapEntrySize = 4, kCompressedMapHeaderSize = 16;

  std::array<u8, CHD_V5_HEADER_SIZE> bytes{};
  file.ReadAt(0, bytes);
  ByteReader header(bytes);
  const u32 version = header.Seek(kVersionOffset).ReadBigEndian<u32>();
  if (version == 3 || version == 4) {
    return MetadataChainEnds(file, header.Seek(kOldMetadataOffset).ReadBigEndian<u64>());
  }
  if (version != 5) return true;
  if (!MetadataChainEnds(file, header.Seek(kMetadataOffset).ReadBigEndian<u64>())) return false;
  header.Seek(kVersionOffset + 4);
  const bool compressed = header.ReadBigEndian<u32>() != CHD_CODEC_NONE;
  const u64 logical_size = header.Seek(kLogicalSizeOffset).ReadBigEndian<u64>();
  const u64 map_offset = header.ReadBigEndian<u64>();
  const u64 hunk_size = header.Seek(kHunkSizeOffset).ReadBigEndian<u32>();
  if (hunk_size == 0 || hunk_size > kLargestHunk || logical_size / hunk_size > kMostHunks) {
    return false;
  }

  u64 map_size = (logical_size + hunk_size - 1) / hunk_size * kPlainMapEntrySize;
  if (compressed) {
    std::array<u8, 4> length{};
    file.ReadAt(map_offset, length);
    map_size = kCompressedMapHeaderSize + ByteReader(length).ReadBigEndian<u32>();
  }
  const u64 file_size = file.Size().value_or(0);
  return map_offset <= file_size && map_size <= file_size - map_offset;
}

}  // namespace

ChdHandle OpenChd(std::unique_ptr<platform::File> file, std::string& error) {
  if (!HasSoundHeader(*file)) {
    error = "the CHD is damaged or incomplete";
    return nullptr;
  }
  chd_file* chd = nullptr;
  const chd_error result =
      chd_open_core_file(ChdStream::Make(std::move(file)), CHD_OPEN_READ, nullptr, &chd);
  if (result != CHDERR_NONE) {
    error = std::string("the CHD cannot be read: ") + chd_error_string(result);
  }
  return ChdHandle(chd);
}

}  // namespace ps2host
