#include "support/disc/chd_writer.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>

#include "support/disc/sha1.h"

namespace test {
namespace {

// Stated here from the format, not taken from the reader.
constexpr u32 kSector = 2048;
constexpr u32 kFrame = 2352 + 96;
constexpr u32 kFramesPerHunk = 8;
constexpr u32 kHunk = kFrame * kFramesPerHunk;
constexpr u32 kTrackPadding = 4;  // frames: each track's length is rounded up to this
constexpr u32 kHeaderSize = 124;
constexpr u32 kTrackTag = 0x43485432;  // "CHT2"
constexpr u8 kChecksummed = 0x01;

class BigEndian {
 public:
  explicit BigEndian(std::vector<u8>& bytes) : bytes_(bytes) {}
  void Put(size_t at, u64 value, int width) {
    for (int i = 0; i < width; ++i)
      bytes_[at + i] = static_cast<u8>(value >> (8 * (width - 1 - i)));
  }

 private:
  std::vector<u8>& bytes_;
};

// The track's data in hunks of whole frames, and its metadata.
struct Track {
  u32 hunk_bytes;
  u32 hunks;
  u64 logical_bytes;
  std::vector<u8> data;  // all hunks
  std::string metadata;  // with its zero byte

  std::span<const u8> Hunk(u64 hunk) const {
    return std::span(data).subspan(hunk * hunk_bytes, hunk_bytes);
  }
};

Track MakeTrack(std::span<const u8> image, u32 hunk_bytes) {
  const u32 frames = static_cast<u32>(image.size() / kSector);
  const u32 stored_frames = (frames + kTrackPadding - 1) / kTrackPadding * kTrackPadding;
  Track track;
  track.hunk_bytes = hunk_bytes;
  track.logical_bytes = u64{stored_frames} * kFrame;
  track.hunks = static_cast<u32>((track.logical_bytes + track.hunk_bytes - 1) / track.hunk_bytes);
  track.data.resize(u64{track.hunks} * track.hunk_bytes);
  for (u32 frame = 0; frame < frames; ++frame) {
    std::copy_n(image.data() + u64{frame} * kSector, kSector,
                track.data.data() + u64{frame} * kFrame);
  }
  char text[160];
  std::snprintf(text, sizeof text,
                "TRACK:1 TYPE:MODE1 SUBTYPE:NONE FRAMES:%u PREGAP:0 PGTYPE:MODE1 PGSUB:RW "
                "POSTGAP:0",
                frames);
  track.metadata.assign(text, std::string_view(text).size() + 1);
  return track;
}

// The checksum of the data as it reads, and the one of data and metadata together.
void PutChecksums(std::vector<u8>& file, const Track& track, std::span<const u8> data,
                  size_t raw_at, size_t overall_at) {
  const Sha1Digest raw = Sha1(data.first(track.logical_bytes));
  std::vector<u8> overall(raw.begin(), raw.end());
  for (int i = 0; i < 4; ++i) overall.push_back(static_cast<u8>(kTrackTag >> (24 - 8 * i)));
  const Sha1Digest metadata_digest =
      Sha1(std::span(reinterpret_cast<const u8*>(track.metadata.data()), track.metadata.size()));
  overall.insert(overall.end(), metadata_digest.begin(), metadata_digest.end());
  std::ranges::copy(raw, file.begin() + raw_at);
  std::ranges::copy(Sha1(overall), file.begin() + overall_at);
}

// The one metadata entry: the track; the next entry's offset stays 0, as there is none.
void PutMetadata(std::vector<u8>& file, u64 at, const std::string& metadata) {
  if (file.size() < at + 16 + metadata.size()) file.resize(at + 16 + metadata.size());
  BigEndian out(file);
  out.Put(at, kTrackTag, 4);
  out.Put(at + 4, u32{kChecksummed} << 24 | metadata.size(), 4);
  std::ranges::copy(metadata, file.begin() + at + 16);
}

// The format's CRC-16 (polynomial 0x1021, starting at 0xFFFF), of the map and of stored hunks.
u16 Crc16(std::span<const u8> bytes) {
  u16 crc = 0xFFFF;
  for (const u8 byte : bytes) {
    crc ^= static_cast<u16>(byte << 8);
    for (int bit = 0; bit < 8; ++bit) {
      crc = static_cast<u16>(crc & 0x8000 ? crc << 1 ^ 0x1021 : crc << 1);
    }
  }
  return crc;
}

// Bits from the most significant down, as the compressed map holds them.
class BitWriter {
 public:
  void Put(u64 value, int width) {
    for (int bit = width - 1; bit >= 0; --bit) {
      if (used_ % 8 == 0) bytes_.push_back(0);
      bytes_.back() |= static_cast<u8>((value >> bit & 1) << (7 - used_ % 8));
      ++used_;
    }
  }
  const std::vector<u8>& bytes() const { return bytes_; }

 private:
  std::vector<u8> bytes_;
  u64 used_ = 0;
};

// The data of each hunk as a reader gets it: a copy's chain followed to its stored hunk.
std::vector<u8> DataAsRead(const Track& track, const std::map<u32, ChdCopy>& copies) {
  std::vector<u8> data = track.data;
  for (const auto& [hunk, copy] : copies) {
    std::optional<u64> source = hunk;
    for (u32 step = 0; source && step <= track.hunks; ++step) {
      const auto next = copies.find(static_cast<u32>(*source));
      if (next == copies.end() || next->second.kind) break;  // a kind of its own is its data
      source = next->second.in_parent ? std::nullopt : std::optional(next->second.of);
    }
    const auto last = source ? copies.find(static_cast<u32>(*source)) : copies.end();
    if (source && *source < track.hunks && (last == copies.end() || last->second.kind)) {
      std::ranges::copy(track.Hunk(*source), data.begin() + u64{hunk} * track.hunk_bytes);
    }
  }
  return data;
}

// Version 5: header, metadata, the compressed map, then the stored hunks one after another.
std::vector<u8> CompressedMapChd(const Track& track, const std::map<u32, ChdCopy>& copies) {
  // The kinds of map entry, stated here from the format.
  constexpr u8 kStoredAsItIs = 4, kCopy = 5, kParentHunk = 6;
  constexpr int kKindCodes = 16, kKindBits = 4, kCrcBits = 16, kHunkBits = 24, kLengthBits = 24;
  constexpr u32 kZlib = 0x7A6C6962;  // a codec must be named for the map to count as compressed

  const u64 metadata_offset = kHeaderSize;
  const u64 map_offset = metadata_offset + 16 + track.metadata.size();
  std::vector<u8> raw_map(u64{track.hunks} * 12);
  BitWriter bits;
  // Every kind has a code of four bits, which is its own number.
  for (int code = 0; code < kKindCodes; ++code) bits.Put(kKindBits, kKindBits);
  const auto kind_of = [&copies](u32 hunk) {
    const auto copy = copies.find(hunk);
    if (copy == copies.end()) return kStoredAsItIs;
    if (copy->second.kind) return *copy->second.kind;
    return copy->second.in_parent ? kParentHunk : kCopy;
  };
  for (u32 hunk = 0; hunk < track.hunks; ++hunk) bits.Put(kind_of(hunk), kKindBits);

  std::vector<u8> stored;
  const u64 first_stored =
      map_offset + 16 +
      ((kKindCodes + track.hunks) * kKindBits + track.hunks * (kLengthBits + kCrcBits) + 7) / 8;
  BigEndian entries(raw_map);
  for (u32 hunk = 0; hunk < track.hunks; ++hunk) {
    const u64 at = u64{hunk} * 12;
    const u8 kind = kind_of(hunk);
    raw_map[at] = kind;
    if (kind == kStoredAsItIs) {
      const u16 crc = Crc16(track.Hunk(hunk));
      entries.Put(at + 1, track.hunk_bytes, 3);
      entries.Put(at + 4, first_stored + stored.size(), 6);
      entries.Put(at + 10, crc, 2);
      bits.Put(crc, kCrcBits);
      stored.insert(stored.end(), track.Hunk(hunk).begin(), track.Hunk(hunk).end());
    } else if (kind < kStoredAsItIs) {
      // Compressed data lies where the next stored hunk would go; its checksum is left 0.
      const u32 length = copies.at(hunk).length;
      entries.Put(at + 1, length, 3);
      entries.Put(at + 4, first_stored + stored.size(), 6);
      bits.Put(length, kLengthBits);
      bits.Put(0, kCrcBits);
      stored.resize(stored.size() + length);
    } else if (kind != kCopy && kind != kParentHunk) {
      // The decoder reads nothing more for another kind, and places it where the next stored hunk
      // would go.
      entries.Put(at + 4, first_stored + stored.size(), 6);
    } else {
      // A parent's hunk is named by its first unit, a frame.
      const ChdCopy& copy = copies.at(hunk);
      const u64 of = copy.in_parent ? copy.of * (track.hunk_bytes / kFrame) : copy.of;
      entries.Put(at + 4, of & 0xFFFFFF, 6);
      bits.Put(of, kHunkBits);
    }
  }

  std::vector<u8> file(first_stored);
  BigEndian out(file);
  std::ranges::copy(std::string_view("MComprHD"), file.begin());
  out.Put(8, kHeaderSize, 4);
  out.Put(12, 5, 4);
  out.Put(16, kZlib, 4);
  out.Put(32, track.logical_bytes, 8);
  out.Put(40, map_offset, 8);
  out.Put(48, metadata_offset, 8);
  out.Put(56, track.hunk_bytes, 4);
  out.Put(60, kFrame, 4);
  PutChecksums(file, track, DataAsRead(track, copies), 64, 84);
  PutMetadata(file, metadata_offset, track.metadata);

  out.Put(map_offset, bits.bytes().size(), 4);
  out.Put(map_offset + 4, first_stored, 6);
  out.Put(map_offset + 10, Crc16(raw_map), 2);
  out.Put(map_offset + 12, kLengthBits, 1);
  out.Put(map_offset + 13, kHunkBits, 1);
  out.Put(map_offset + 14, kHunkBits, 1);
  std::ranges::copy(bits.bytes(), file.begin() + map_offset + 16);
  file.insert(file.end(), stored.begin(), stored.end());
  return file;
}

// Version 4: header, the map of 16-byte entries and its end mark, metadata, the stored hunks.
std::vector<u8> Version4Chd(const Track& track, const std::map<u32, ChdCopy>& copies) {
  constexpr u32 kVersion4HeaderSize = 108;
  constexpr u8 kStoredAsItIs = 2, kCopy = 4, kParentHunk = 5, kNoCrc = 0x10;
  constexpr std::string_view kEndOfMap("EndOfListCookie\0", 16);

  const u64 map_offset = kVersion4HeaderSize;
  const u64 metadata_offset = map_offset + 16 * (u64{track.hunks} + 1);
  const u64 first_stored = metadata_offset + 16 + track.metadata.size();
  std::vector<u8> file(first_stored);
  BigEndian out(file);
  std::ranges::copy(std::string_view("MComprHD"), file.begin());
  out.Put(8, kVersion4HeaderSize, 4);
  out.Put(12, 4, 4);  // version; the flags (no parent) and the compressor (none) stay 0
  out.Put(24, track.hunks, 4);
  out.Put(28, track.logical_bytes, 8);
  out.Put(36, metadata_offset, 8);
  out.Put(44, track.hunk_bytes, 4);
  PutChecksums(file, track, DataAsRead(track, copies), 88, 48);
  PutMetadata(file, metadata_offset, track.metadata);

  for (u32 hunk = 0; hunk < track.hunks; ++hunk) {
    const u64 at = map_offset + 16 * u64{hunk};
    const auto copy = copies.find(hunk);
    if (copy == copies.end()) {
      out.Put(at, file.size(), 8);
      out.Put(at + 12, track.hunk_bytes & 0xFFFF, 2);
      out.Put(at + 14, track.hunk_bytes >> 16, 1);
      out.Put(at + 15, kStoredAsItIs | kNoCrc, 1);
      file.insert(file.end(), track.Hunk(hunk).begin(), track.Hunk(hunk).end());
    } else {
      out.Put(at, copy->second.of, 8);
      out.Put(at + 12, copy->second.length & 0xFFFF, 2);
      out.Put(at + 14, copy->second.length >> 16, 1);
      out.Put(at + 15, copy->second.kind.value_or(copy->second.in_parent ? kParentHunk : kCopy), 1);
    }
  }
  std::ranges::copy(kEndOfMap, file.begin() + map_offset + 16 * u64{track.hunks});
  return file;
}

}  // namespace

std::vector<u8> ToChd(std::span<const u8> image) {
  const Track track = MakeTrack(image, kHunk);
  const u64 map_offset = kHeaderSize;
  const u64 metadata_offset = map_offset + u64{track.hunks} * 4;
  const u64 metadata_end = metadata_offset + 16 + track.metadata.size();
  const u64 first_hunk = (metadata_end + kHunk - 1) / kHunk;

  std::vector<u8> file(first_hunk * kHunk);
  BigEndian out(file);
  std::ranges::copy(std::string_view("MComprHD"), file.begin());
  out.Put(8, kHeaderSize, 4);
  out.Put(12, 5, 4);  // version; the four compressor words stay 0: none
  out.Put(32, track.logical_bytes, 8);
  out.Put(40, map_offset, 8);
  out.Put(48, metadata_offset, 8);
  out.Put(56, kHunk, 4);
  out.Put(60, kFrame, 4);
  PutChecksums(file, track, track.data, 64, 84);
  for (u32 hunk = 0; hunk < track.hunks; ++hunk) {
    out.Put(map_offset + 4 * hunk, first_hunk + hunk, 4);
  }
  PutMetadata(file, metadata_offset, track.metadata);
  file.insert(file.end(), track.data.begin(), track.data.end());
  return file;
}

std::vector<u8> ToChd(std::span<const u8> image, const std::map<u32, ChdCopy>& copies,
                      ChdLayout layout) {
  const Track track = MakeTrack(image, layout.hunk_bytes);
  return layout.version == 4 ? Version4Chd(track, copies) : CompressedMapChd(track, copies);
}

}  // namespace test
