/*
 * Spreads the sectors over zeroed raw frames, builds the header, map and metadata in a second
 * zeroed buffer, and appends the frames to it. Sizes are worked out first, since the map's length,
 * and so every later offset, depends on the hunk count. Fields that are never written count as
 * zero.
 */
#include "support/boot_disc/chd_writer.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "support/boot_disc/sha1.h"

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

// Writes the low `width` bytes of a value, highest first. It keeps a reference and doesn't grow
// the vector, so the bytes must already exist.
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

}  // namespace

std::vector<u8> ToChd(std::span<const u8> image) {
  const u32 frames = static_cast<u32>(image.size() / kSector);
  // Ten sectors give 12 stored frames, 29376 bytes and so 2 hunks; the metadata still says 10.
  const u32 stored_frames = (frames + kTrackPadding - 1) / kTrackPadding * kTrackPadding;
  const u64 logical_bytes = u64{stored_frames} * kFrame;
  const u32 hunks = static_cast<u32>((logical_bytes + kHunk - 1) / kHunk);

  std::vector<u8> data(u64{hunks} * kHunk);
  for (u32 frame = 0; frame < frames; ++frame) {
    std::copy_n(image.data() + u64{frame} * kSector, kSector, data.data() + u64{frame} * kFrame);
  }

  char text[160];
  std::snprintf(text, sizeof text,
                "TRACK:1 TYPE:MODE1 SUBTYPE:NONE FRAMES:%u PREGAP:0 PGTYPE:MODE1 PGSUB:RW "
                "POSTGAP:0",
                frames);
  const std::string metadata(text, std::string_view(text).size() + 1);  // with its zero byte

  const u64 map_offset = kHeaderSize;
  const u64 metadata_offset = map_offset + u64{hunks} * 4;
  const u64 metadata_end = metadata_offset + 16 + metadata.size();
  // Rounded up to a whole hunk because the map counts file positions in hunks, not bytes.
  const u64 first_hunk = (metadata_end + kHunk - 1) / kHunk;

  std::vector<u8> file(first_hunk * kHunk);
  BigEndian out(file);
  std::ranges::copy(std::string_view("MComprHD"), file.begin());
  out.Put(8, kHeaderSize, 4);
  out.Put(12, 5, 4);  // version; the four compressor words stay 0: none
  out.Put(32, logical_bytes, 8);
  out.Put(40, map_offset, 8);
  out.Put(48, metadata_offset, 8);
  out.Put(56, kHunk, 4);
  out.Put(60, kFrame, 4);

  // Covers the padding frames but not the unused tail of the last hunk.
  const Sha1Digest raw = Sha1(std::span(data).first(logical_bytes));
  std::vector<u8> overall(raw.begin(), raw.end());
  for (int i = 0; i < 4; ++i) overall.push_back(static_cast<u8>(kTrackTag >> (24 - 8 * i)));
  const Sha1Digest metadata_digest =
      Sha1(std::span(reinterpret_cast<const u8*>(metadata.data()), metadata.size()));
  // The overall checksum hashes the raw digest, the tag and the metadata's digest, in that order.
  overall.insert(overall.end(), metadata_digest.begin(), metadata_digest.end());
  std::ranges::copy(raw, file.begin() + 64);
  std::ranges::copy(Sha1(overall), file.begin() + 84);

  for (u32 hunk = 0; hunk < hunks; ++hunk) out.Put(map_offset + 4 * hunk, first_hunk + hunk, 4);

  out.Put(metadata_offset, kTrackTag, 4);
  // The flags take the top byte, the length the lower 24 bits.
  out.Put(metadata_offset + 4, u32{kChecksummed} << 24 | metadata.size(), 4);
  // The next entry's offset stays 0: there is none.
  std::ranges::copy(metadata, file.begin() + metadata_offset + 16);

  // The buffer ends exactly at `first_hunk`, so the map's numbers hold.
  file.insert(file.end(), data.begin(), data.end());
  return file;
}

}  // namespace test
