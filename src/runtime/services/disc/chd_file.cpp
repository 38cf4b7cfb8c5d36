#include "runtime/services/disc/chd_file.h"

#include <array>
#include <cstdio>
#include <optional>
#include <set>
#include <span>

#include "base/byte_reader.h"
#include "base/text.h"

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

// libchdr reads a version 5 hunk that is stored as it is without looking at how much of it came
// from the file, so a CHD cut short would give stale bytes in place of its missing hunks. Each
// hunk's place in the file is therefore checked here against the file's size; a hunk that is held
// in a parent image cannot be read either, as no parent is ever opened. The number of the first
// hunk that the file does not hold, or nothing. Versions 3 and 4 check their reads themselves.
std::optional<u32> FirstMissingHunk(const chd_header& header, u64 file_size) {
  constexpr u8 kStoredCodecs = 4, kStoredAsItIs = 4, kParentHunk = 6;
  constexpr u32 kCompressedEntrySize = 12;
  if (header.version != 5 || header.rawmap == nullptr) return std::nullopt;
  const bool compressed = header.compression[0] != CHD_CODEC_NONE;
  const auto within_file = [file_size](u64 offset, u64 length) {
    return offset <= file_size && length <= file_size - offset;
  };
  for (u32 hunk = 0; hunk < header.totalhunks; ++hunk) {
    ByteReader entry(std::span(header.rawmap, u64{header.totalhunks} * header.mapentrybytes)
                         .subspan(u64{hunk} * header.mapentrybytes, header.mapentrybytes));
    if (!compressed) {
      const u64 offset = u64{entry.ReadBigEndian<u32>()} * header.hunkbytes;
      if (offset != 0 && !within_file(offset, header.hunkbytes)) return hunk;
      continue;
    }
    if (header.mapentrybytes != kCompressedEntrySize) return hunk;
    const u8 type = entry.U8();
    const u64 length = entry.ReadBigEndian<u32>() >> 8 & 0xFFFFFF;
    entry.Seek(4);
    const u64 offset = u64{entry.ReadBigEndian<u32>()} << 16 | entry.ReadBigEndian<u16>();
    if ((type < kStoredCodecs || type == kStoredAsItIs) && !within_file(offset, length)) {
      return hunk;
    }
    if (type == kParentHunk) return hunk;
  }
  return std::nullopt;
}

}  // namespace

ChdHandle OpenChd(std::unique_ptr<platform::File> file, std::string& error) {
  if (!HasSoundHeader(*file)) {
    error = "the CHD is damaged or incomplete";
    return nullptr;
  }
  const u64 file_size = file->Size().value_or(0);
  chd_file* chd = nullptr;
  const chd_error result =
      chd_open_core_file(ChdStream::Make(std::move(file)), CHD_OPEN_READ, nullptr, &chd);
  if (result != CHDERR_NONE) {
    error = std::string("the CHD cannot be read: ") + chd_error_string(result);
    return nullptr;
  }
  ChdHandle handle(chd);
  const chd_header& header = *chd_get_header(chd);
  if (const std::optional<u32> hunk = FirstMissingHunk(header, file_size)) {
    error = Format("the CHD is damaged or incomplete: hunk %u of %u cannot be read", *hunk,
                   header.totalhunks);
    return nullptr;
  }
  return handle;
}

}  // namespace ps2host
