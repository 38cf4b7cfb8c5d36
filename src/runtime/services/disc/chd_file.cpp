#include "runtime/services/disc/chd_file.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <initializer_list>
#include <optional>
#include <set>
#include <span>
#include <vector>

#include "base/byte_reader.h"
#include "base/text.h"
#include "runtime/services/disc/sectors.h"

namespace ps2host {
namespace {

// The most that a disc of the console holds: a dual-layer DVD of 4,173,824 sectors.
constexpr u64 kLargestDisc = 8'547'991'552;
// A CHD made of a disc has hunks of whole sectors (or CD frames), so none of a real disc has more
// hunks than the largest disc has sectors: the map that libchdr makes room for, by the hunk count,
// then costs no more than that of a real disc's image.
constexpr u64 kMostHunks = kLargestDisc / kSectorSize;
constexpr u64 kLargestHunk = 1 << 24;
// libchdr takes the hunks of versions 1 to 4 only below that size.
constexpr u64 kLargestOldHunk = kLargestHunk - 1;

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

// More hunks than a disc could need: the map that libchdr would make room for is what costs.
std::string TooManyHunks(u64 hunks) {
  if (hunks <= kMostHunks) return "";
  return Format("the CHD has %llu hunks, more than the %llu that this reader takes",
                static_cast<unsigned long long>(hunks),
                static_cast<unsigned long long>(kMostHunks));
}

// A hunk larger than the buffer that this reader gives one. Only the hunk size is wrong, not the
// image, which a reader with more room would take.
std::string TooLargeHunks(u64 hunk_size, u64 largest) {
  if (hunk_size <= largest) return "";
  return Format("the CHD's hunk size, %llu bytes, is larger than the %llu that this reader takes",
                static_cast<unsigned long long>(hunk_size),
                static_cast<unsigned long long>(largest));
}

// More data than any disc of the console holds, or than 64 bits count (nothing). Nothing is read or
// made room for by such a header.
std::string LargerThanAnyDisc(std::optional<u64> logical_size) {
  if (logical_size && *logical_size <= kLargestDisc) return "";
  const std::string held =
      logical_size ? Format("%llu", static_cast<unsigned long long>(*logical_size)) : "over 2^64";
  return Format("the CHD holds %s bytes, more than the %llu of the largest disc (a dual-layer DVD)",
                held.c_str(), static_cast<unsigned long long>(kLargestDisc));
}

// The product, or nothing past 64 bits.
std::optional<u64> Product(std::initializer_list<u64> factors) {
  u64 product = 1;
  for (const u64 factor : factors) {
    if (factor != 0 && product > ~u64{0} / factor) return std::nullopt;
    product *= factor;
  }
  return product;
}

// What a version 1 to 4 header says of its sizes. Versions 1 and 2 give the hunk in sectors and the
// data as a disk's cylinders, heads and sectors, which libchdr multiplies out.
struct OldSizes {
  u64 hunk_size;
  std::optional<u64> logical_size;  // nothing past 64 bits
  u64 hunks;
};

OldSizes OldSizesOf(ByteReader header, u32 version) {
  constexpr u64 kHunkCountOffset = 24, kLogicalSizeOffset = 28;
  constexpr u64 kVersion3HunkSizeOffset = 76, kVersion4HunkSizeOffset = 44;
  constexpr u64 kVersion2SectorsPerHunkOffset = 24, kVersion2HunkCountOffset = 28;
  constexpr u64 kCylindersOffset = 32, kVersion2SectorSizeOffset = 76, kVersion1SectorSize = 512;
  if (version >= 3) {
    return {header.Seek(version == 3 ? kVersion3HunkSizeOffset : kVersion4HunkSizeOffset)
                .ReadBigEndian<u32>(),
            header.Seek(kLogicalSizeOffset).ReadBigEndian<u64>(),
            header.Seek(kHunkCountOffset).ReadBigEndian<u32>()};
  }
  const u64 sector_size = version == 1
                              ? kVersion1SectorSize
                              : header.Seek(kVersion2SectorSizeOffset).ReadBigEndian<u32>();
  const u64 sectors_per_hunk = header.Seek(kVersion2SectorsPerHunkOffset).ReadBigEndian<u32>();
  const u64 hunks = header.Seek(kVersion2HunkCountOffset).ReadBigEndian<u32>();
  const u64 cylinders = header.Seek(kCylindersOffset).ReadBigEndian<u32>();
  const u64 heads = header.ReadBigEndian<u32>();
  const u64 sectors = header.ReadBigEndian<u32>();
  return {sector_size * sectors_per_hunk, Product({cylinders, heads, sectors, sector_size}), hunks};
}

// libchdr makes room for the map of a version 1 to 4 file by the header's hunk count, before it
// reads the map from after the header, so a count that would not fit in the file is refused first.
// A sparse file holds any map for nothing, so the count is also held to what a disc could need,
// and to what the header's own size of the data takes: the map then costs no more than the data
// that passed the check would.
std::string OldHeaderProblem(ByteReader header, u32 version, u64 file_size) {
  constexpr u64 kHeaderLengthOffset = 8, kEntrySize = 16, kVersion2EntrySize = 8;
  const std::string damaged = "the CHD is damaged or incomplete";
  const OldSizes sizes = OldSizesOf(header, version);
  if (std::string problem = TooLargeHunks(sizes.hunk_size, kLargestOldHunk); !problem.empty()) {
    return problem;
  }
  if (sizes.hunk_size == 0) return damaged;
  if (std::string problem = LargerThanAnyDisc(sizes.logical_size); !problem.empty()) {
    return problem;
  }
  const u64 map_offset = header.Seek(kHeaderLengthOffset).ReadBigEndian<u32>();
  // The map ends in a mark as long as an entry.
  const u64 map_size = (sizes.hunks + 1) * (version < 3 ? kVersion2EntrySize : kEntrySize);
  if (map_offset > file_size || map_size > file_size - map_offset) return damaged;
  if (std::string problem = TooManyHunks(sizes.hunks); !problem.empty()) return problem;
  const u64 logical_size = *sizes.logical_size;
  const u64 needed = logical_size / sizes.hunk_size + (logical_size % sizes.hunk_size != 0);
  if (sizes.hunks <= needed) return "";
  return Format("%s: its header counts %llu hunks, where its %llu bytes take %llu", damaged.c_str(),
                static_cast<unsigned long long>(sizes.hunks),
                static_cast<unsigned long long>(logical_size),
                static_cast<unsigned long long>(needed));
}

// libchdr makes room for a version 5 compressed map by the length word that begins it, and reads
// that many bytes, before it decodes any of them; a sparse file holds any length for nothing. The
// decoder reads, after the map's own header: a Huffman tree of 16 code lengths, at most 8 bits
// each (an escaped length); each hunk's compression type as a code of at most 8 bits, with at
// most two codes more where a run of repeats is cut short by the last hunk; then for each hunk at
// most a 24-bit compressed length and a 16-bit CRC, or a 32-bit hunk or parent reference, the
// widest of which is the 40 bits of a compressed hunk. A longer map is not one of its hunks.
u64 LongestCompressedMap(u64 hunks) {
  constexpr u64 kTreeBits = 16 * 8, kTypeBits = 8, kRunCodes = 2, kWidestFieldsBits = 24 + 16;
  const u64 bits = kTreeBits + (hunks + kRunCodes) * kTypeBits + hunks * kWidestFieldsBits;
  return (bits + 7) / 8;
}

std::string OverlongCompressedMap(u64 length, u64 hunks) {
  const u64 longest = LongestCompressedMap(hunks);
  if (length <= longest) return "";
  return Format(
      "the CHD is damaged or incomplete: its map is %llu bytes long, where its %llu %s at most "
      "%llu",
      static_cast<unsigned long long>(length), static_cast<unsigned long long>(hunks),
      hunks == 1 ? "hunk takes" : "hunks take", static_cast<unsigned long long>(longest));
}

// libchdr validates the headers of older versions, but sizes its hunk map by a version 5 header
// as it stands, and does not notice when the map has been cut off. Empty when the header is sound,
// else what is wrong with it.
std::string HeaderProblem(const platform::File& file) {
  constexpr u64 kVersionOffset = 12, kLogicalSizeOffset = 32, kHunkSizeOffset = 56;
  constexpr u64 kOldMetadataOffset = 36, kMetadataOffset = 48;
  constexpr u64 kPlainMapEntrySize = 4, kCompressedMapHeaderSize = 16;
  const std::string damaged = "the CHD is damaged or incomplete";

  std::array<u8, CHD_V5_HEADER_SIZE> bytes{};
  file.ReadAt(0, bytes);
  ByteReader header(bytes);
  const u32 version = header.Seek(kVersionOffset).ReadBigEndian<u32>();
  const u64 file_size = file.Size().value_or(0);
  if (version >= 1 && version <= 4) {
    if (std::string problem = OldHeaderProblem(header, version, file_size); !problem.empty()) {
      return problem;
    }
    if (version < 3) return "";
    return MetadataChainEnds(file, header.Seek(kOldMetadataOffset).ReadBigEndian<u64>()) ? ""
                                                                                         : damaged;
  }
  if (version != 5) return "";
  if (!MetadataChainEnds(file, header.Seek(kMetadataOffset).ReadBigEndian<u64>())) return damaged;
  header.Seek(kVersionOffset + 4);
  const bool compressed = header.ReadBigEndian<u32>() != CHD_CODEC_NONE;
  const u64 logical_size = header.Seek(kLogicalSizeOffset).ReadBigEndian<u64>();
  const u64 map_offset = header.ReadBigEndian<u64>();
  const u64 hunk_size = header.Seek(kHunkSizeOffset).ReadBigEndian<u32>();
  if (hunk_size == 0) return damaged;
  if (std::string problem = TooLargeHunks(hunk_size, kLargestHunk); !problem.empty()) {
    return problem;
  }
  if (std::string problem = LargerThanAnyDisc(logical_size); !problem.empty()) return problem;
  const u64 hunks = logical_size / hunk_size + (logical_size % hunk_size != 0);
  if (std::string problem = TooManyHunks(hunks); !problem.empty()) return problem;

  u64 map_size = hunks * kPlainMapEntrySize;
  if (compressed) {
    std::array<u8, 4> length{};
    file.ReadAt(map_offset, length);
    const u64 coded = ByteReader(length).ReadBigEndian<u32>();
    if (std::string problem = OverlongCompressedMap(coded, hunks); !problem.empty()) return problem;
    map_size = kCompressedMapHeaderSize + coded;
  }
  return map_offset <= file_size && map_size <= file_size - map_offset ? "" : damaged;
}

// Where a hunk's data comes from, as its map entry says.
struct HunkSource {
  enum class Kind {
    kStored,      // in this file, at a place that the file holds
    kCopy,        // "the same as" hunk `copy_of` of this file
    kUnreadable,  // cut off, in a parent image (never opened), or of a kind that no read fills
  };
  Kind kind;
  u64 copy_of = 0;
};

constexpr HunkSource kStored{HunkSource::Kind::kStored};
constexpr HunkSource kUnreadable{HunkSource::Kind::kUnreadable};

bool WithinFile(u64 offset, u64 length, u64 file_size) {
  return offset <= file_size && length <= file_size - offset;
}

// A version 5 map. libchdr reads a hunk that is stored as it is without looking at how much of it
// came from the file, so a CHD cut short would give stale bytes in place of its missing hunks:
// each stored hunk's place is therefore checked against the file's size. It reads a compressed
// hunk whole into a buffer of one hunk, so compressed data longer than a hunk cannot be read.
class Version5Map {
 public:
  Version5Map(const chd_header& header, u64 file_size)
      : header_(header),
        file_size_(file_size),
        compressed_(header.compression[0] != CHD_CODEC_NONE),
        entries_(header.rawmap, u64{header.totalhunks} * header.mapentrybytes) {}

  // libchdr sizes the entries of a compressed map by its own rule; anything else is not a map.
  bool ok() const {
    constexpr u32 kPlainEntrySize = 4, kCompressedEntrySize = 12;
    return header_.mapentrybytes == (compressed_ ? kCompressedEntrySize : kPlainEntrySize);
  }

  HunkSource operator()(u32 hunk) const {
    ByteReader entry(entries_.subspan(u64{hunk} * header_.mapentrybytes, header_.mapentrybytes));
    if (!compressed_) {
      // Hunk 0 of the file is its header, so an offset of 0 means a hunk of zeros.
      const u64 offset = u64{entry.ReadBigEndian<u32>()} * header_.hunkbytes;
      return offset == 0 || WithinFile(offset, header_.hunkbytes, file_size_) ? kStored
                                                                              : kUnreadable;
    }
    constexpr u8 kStoredCodecs = 4, kStoredAsItIs = 4, kCopy = 5;
    const u8 type = entry.U8();
    const u64 length = entry.ReadBigEndian<u32>() >> 8 & 0xFFFFFF;
    entry.Seek(4);
    const u64 offset = u64{entry.ReadBigEndian<u32>()} << 16 | entry.ReadBigEndian<u16>();
    // libchdr reads as many bytes as the entry's length, which its map keeps in 24 bits: a hunk
    // stored as it is in hunks of 16 MiB has a length of 0, and its read fills nothing.
    const bool fits =
        type == kStoredAsItIs ? length == header_.hunkbytes : length <= header_.hunkbytes;
    if (type < kStoredCodecs || type == kStoredAsItIs) {
      return fits && WithinFile(offset, length, file_size_) ? kStored : kUnreadable;
    }
    // A copy's offset is the number of the hunk whose data it shares.
    if (type == kCopy) return {HunkSource::Kind::kCopy, offset};
    // libchdr answers a read of a parent hunk (kind 6) with an error. Its map decoder passes kinds
    // 14 and 15 on as they are, and a read of those fills nothing yet succeeds, which would leave
    // the hunk before it in the buffer.
    return kUnreadable;
  }

 private:
  const chd_header& header_;
  u64 file_size_;
  bool compressed_;
  std::span<const u8> entries_;
};

// A map of versions 1 to 4: entries after the header (8 bytes each in versions 1 and 2, 16 in 3
// and 4), which libchdr keeps to itself, so they are read again here. libchdr has checked the
// places of the stored hunks against the file's size by the lengths that their entries give, but
// reads a hunk stored as it is whole, whatever its entry's length, and a compressed hunk whole
// into a buffer of one hunk, by the length that its entry gives. Each entry is read a piece at a
// time and kept as the one word that says where its hunk's data comes from: a quarter of the entry,
// beside the map that libchdr holds.
class OlderMap {
 public:
  OlderMap(const chd_header& header, const platform::File& file, u64 file_size)
      : words_(header.totalhunks),
        entry_size_(header.version < 3 ? kVersion2EntrySize : kEntrySize),
        hunk_bytes_(header.hunkbytes),
        file_size_(file_size) {
    constexpr u64 kEntriesAPiece = 4096;
    std::vector<u8> piece(kEntriesAPiece * entry_size_);
    for (u64 first = 0; first < words_.size(); first += kEntriesAPiece) {
      const u64 count = std::min<u64>(kEntriesAPiece, words_.size() - first);
      const std::span<u8> entries = std::span(piece).first(count * entry_size_);
      if (file.ReadAt(header.length + first * entry_size_, entries).value_or(0) != entries.size()) {
        return;
      }
      for (u64 i = 0; i < count; ++i) {
        const ByteReader entry(entries.subspan(i * entry_size_, entry_size_));
        words_[first + i] = entry_size_ == kEntrySize ? WordOf(entry) : Version2WordOf(entry);
      }
    }
    ok_ = true;
  }

  bool ok() const { return ok_; }

  HunkSource operator()(u32 hunk) const {
    switch (const u32 word = words_[hunk]) {
      case kStoredWord: return kStored;
      case kUnreadableWord: return kUnreadable;
      default: return {HunkSource::Kind::kCopy, word};
    }
  }

 private:
  static constexpr u64 kEntrySize = 16, kVersion2EntrySize = 8;
  // Any other word is the number of the hunk that a copy shares the data of.
  static constexpr u32 kStoredWord = ~u32{0}, kUnreadableWord = ~u32{0} - 1;

  // Every hunk of versions 1 and 2 is stored, compressed where its length (the entry's top 20 bits)
  // is not the hunk's.
  u32 Version2WordOf(ByteReader entry) const {
    constexpr int kLengthShift = 44;
    return entry.ReadBigEndian<u64>() >> kLengthShift <= hunk_bytes_ ? kStoredWord
                                                                     : kUnreadableWord;
  }

  // The hunk count is at most kMostHunks, far below the two words that are not a hunk's number.
  u32 WordOf(ByteReader entry) const {
    constexpr u8 kTypeMask = 0x0F, kCompressed = 1, kStoredAsItIs = 2, kMini = 3, kCopy = 4;
    constexpr u64 kLengthOffset = 12;  // then the flags
    const u64 offset = entry.ReadBigEndian<u64>();
    const u64 length_low = entry.Seek(kLengthOffset).ReadBigEndian<u16>();
    const u64 length = u64{entry.U8()} << 16 | length_low;
    switch (entry.U8() & kTypeMask) {
      case kCompressed: return length <= hunk_bytes_ ? kStoredWord : kUnreadableWord;
      case kStoredAsItIs:
        return WithinFile(offset, hunk_bytes_, file_size_) ? kStoredWord : kUnreadableWord;
      case kMini:  // eight bytes in the entry itself, repeated
        return kStoredWord;
      case kCopy:
        // The offset is the number of the hunk whose data it shares. One past the last hunk leads
        // nowhere, as a hunk that cannot be read does.
        return offset < words_.size() ? static_cast<u32>(offset) : kUnreadableWord;
      default:
        // libchdr would read a parent hunk (kind 5) through the parent that it does not have. A
        // read of kind 0, of 6 (a second codec that it lacks) or of any above fills nothing yet
        // succeeds, which would leave the hunk before it in the buffer.
        return kUnreadableWord;
    }
  }

  std::vector<u32> words_;
  u64 entry_size_;
  u64 hunk_bytes_;
  u64 file_size_;
  bool ok_ = false;
};

// libchdr reads a copy by reading the hunk that it names, and follows copies of copies without
// end, so a copy that comes back to itself through any number of others holds the reader forever.
// The number of the first hunk whose read does not end in data that the file holds, or nothing.
// Each hunk is settled once, the first time that a walk along the copies reaches it, so the check
// takes time in proportion to the hunks however long their chains are.
template <class Map>
std::optional<u32> FirstUnreadableHunk(u32 hunks, const Map& source_of) {
  enum class State : u8 { kUnsettled, kOnThisWalk, kReadable };
  std::vector<State> states(hunks, State::kUnsettled);
  std::vector<u32> walk;
  for (u32 first = 0; first < hunks; ++first) {
    walk.clear();
    bool readable = false;
    u64 hunk = first;
    while (hunk < hunks && states[hunk] != State::kOnThisWalk) {
      if (states[hunk] == State::kReadable) {
        readable = true;
        break;
      }
      const HunkSource source = source_of(static_cast<u32>(hunk));
      if (source.kind == HunkSource::Kind::kUnreadable) break;
      states[hunk] = State::kOnThisWalk;
      walk.push_back(static_cast<u32>(hunk));
      if (source.kind == HunkSource::Kind::kStored) {
        readable = true;
        break;
      }
      hunk = source.copy_of;
    }
    // The walk ended past the last hunk, back on itself, or at a hunk that cannot be read.
    if (!readable) return first;
    for (const u32 settled : walk) states[settled] = State::kReadable;
  }
  return std::nullopt;
}

std::optional<u32> FirstUnreadableHunk(const chd_header& header, const platform::File& file,
                                       u64 file_size) {
  if (header.version == 5) {
    if (header.rawmap == nullptr) return std::nullopt;
    const Version5Map map(header, file_size);
    return map.ok() ? FirstUnreadableHunk(header.totalhunks, map) : std::optional<u32>(0);
  }
  if (header.version >= 1 && header.version <= 4) {
    const OlderMap map(header, file, file_size);
    return map.ok() ? FirstUnreadableHunk(header.totalhunks, map) : std::optional<u32>(0);
  }
  return std::nullopt;
}

}  // namespace

ChdHandle OpenChd(std::unique_ptr<platform::File> file, std::string& error) {
  if (std::string problem = HeaderProblem(*file); !problem.empty()) {
    error = std::move(problem);
    return nullptr;
  }
  const u64 file_size = file->Size().value_or(0);
  // libchdr owns the file from here on, and keeps it open until the handle is closed.
  const platform::File& held = *file;
  chd_file* chd = nullptr;
  const chd_error result =
      chd_open_core_file(ChdStream::Make(std::move(file)), CHD_OPEN_READ, nullptr, &chd);
  if (result != CHDERR_NONE) {
    error = std::string("the CHD cannot be read: ") + chd_error_string(result);
    return nullptr;
  }
  ChdHandle handle(chd);
  const chd_header& header = *chd_get_header(chd);
  if (const std::optional<u32> hunk = FirstUnreadableHunk(header, held, file_size)) {
    error = Format("the CHD is damaged or incomplete: hunk %u of %u cannot be read", *hunk,
                   header.totalhunks);
    return nullptr;
  }
  return handle;
}

}  // namespace ps2host
