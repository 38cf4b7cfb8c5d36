// CHD images of a DVD and of a CD, read through libchdr as a disc.
#include <algorithm>
#include <iterator>
#include <map>

#include "fuzz/scratch_file.h"
#include "fuzz/target.h"
#include "runtime/services/disc/boot_check.h"
#include "runtime/services/disc/disc_image.h"
#include "support/disc/chd_writer.h"
#include "support/disc/iso_builder.h"

namespace gv2::fuzz {
namespace {

void Run(std::span<const u8> input) {
  static const ScratchFile file("image.chd");
  ps2host::DiscImage disc;
  std::string error;
  if (!disc.Open(file.Hold(input), &error)) return;
  ps2host::ParseSystemCnf(disc);
  std::vector<u8> sector(2048);
  for (u32 lba = 0; lba < std::min<u32>(disc.SectorCount(), 64); ++lba) {
    ps2host::ReadDiscSectors(disc, lba, 1, sector.data());
  }
}

void PutBig(Bytes& bytes, size_t at, u64 value, int size) {
  if (bytes.size() < at + size) bytes.resize(at + size);
  for (int i = 0; i < size; ++i) bytes[at + i] = static_cast<u8>(value >> 8 * (size - 1 - i));
}

// A version 5 file without compression: the header, the metadata entry, the map, then the hunks.
Bytes Chd(const Bytes& data, u32 hunk_bytes, u32 unit_bytes, u32 tag, std::string_view metadata) {
  const u64 hunks = (data.size() + hunk_bytes - 1) / hunk_bytes;
  Bytes file(124);
  std::copy_n("MComprHD", 8, file.begin());
  PutBig(file, 8, 124, 4);
  PutBig(file, 12, 5, 4);
  PutBig(file, 32, data.size(), 8);
  PutBig(file, 48, 124, 8);
  PutBig(file, 56, hunk_bytes, 4);
  PutBig(file, 60, unit_bytes, 4);
  PutBig(file, 124, tag, 4);
  PutBig(file, 129, metadata.size() + 1, 3);
  PutBig(file, 132, 0, 8);
  file.insert(file.end(), metadata.begin(), metadata.end());
  file.push_back(0);
  const u64 map = file.size();
  PutBig(file, 40, map, 8);
  const u64 first = (map + 4 * hunks + hunk_bytes - 1) / hunk_bytes;
  for (u64 i = 0; i < hunks; ++i) PutBig(file, map + 4 * i, first + i, 4);
  file.resize(first * hunk_bytes);
  file.insert(file.end(), data.begin(), data.end());
  file.resize(file.size() + (hunks * hunk_bytes - data.size()));
  return file;
}

// A version 2 file: the header, a map of one 8-byte entry a hunk (its place, and its length in the
// top 20 bits), the map's end mark, then the hunks of 2048 bytes, stored as they are. Version 2
// counts a hunk in sectors of its own size, and the data as a disk's cylinders, heads and sectors.
Bytes Version2Chd(const Bytes& data) {
  constexpr u32 kHeaderSize = 80, kSectorSize = 512, kHunkBytes = 2048;
  const u64 hunks = (data.size() + kHunkBytes - 1) / kHunkBytes;
  Bytes file(kHeaderSize);
  std::copy_n("MComprHD", 8, file.begin());
  PutBig(file, 8, kHeaderSize, 4);
  PutBig(file, 12, 2, 4);
  PutBig(file, 24, kHunkBytes / kSectorSize, 4);
  PutBig(file, 28, hunks, 4);
  PutBig(file, 32, hunks * kHunkBytes / kSectorSize, 4);  // cylinders
  PutBig(file, 36, 1, 4);                                 // heads
  PutBig(file, 40, 1, 4);                                 // sectors
  PutBig(file, 76, kSectorSize, 4);
  const u64 first = kHeaderSize + 8 * (hunks + 1);
  for (u64 i = 0; i < hunks; ++i) {
    PutBig(file, kHeaderSize + 8 * i, u64{kHunkBytes} << 44 | (first + i * kHunkBytes), 8);
  }
  const std::string_view mark = "EndOfLis";
  std::copy(mark.begin(), mark.end(), std::back_inserter(file));
  file.insert(file.end(), data.begin(), data.end());
  file.resize(first + hunks * kHunkBytes);
  return file;
}

std::vector<Bytes> Seeds() {
  const Bytes iso = test::IsoBuilder().Boot("SLUS_299.06", Bytes(100, 7)).Build();
  // A CD frame holds a raw sector and its subcode.
  const Bytes raw = test::ToRawSectors(iso, 1);
  const u32 frames = raw.size() / 2352;
  Bytes cd;
  for (u32 i = 0; i < frames; ++i) {
    cd.insert(cd.end(), raw.begin() + i * 2352, raw.begin() + (i + 1) * 2352);
    cd.resize(cd.size() + 96);
  }
  const std::string track = "TRACK:1 TYPE:MODE1_RAW SUBTYPE:NONE FRAMES:" + std::to_string(frames) +
                            " PREGAP:0 PGTYPE:MODE1 PGSUB:RW POSTGAP:0";
  // Hunks of one frame, nearly all "the same as" another: those before sector 16, which holds the
  // volume descriptor, lead forward to it, and those after it lead back, in both kinds of map.
  std::map<u32, test::ChdCopy> chains;
  for (u32 hunk = 0; hunk < frames; ++hunk) {
    if (hunk != 16) chains[hunk] = {hunk < 16 ? hunk + 1 : hunk - 1};
  }
  constexpr test::ChdLayout kCompressed{.version = 5, .hunk_bytes = 2352 + 96};
  constexpr test::ChdLayout kVersion4{.version = 4, .hunk_bytes = 2352 + 96};
  return {Chd(iso, 8 * 2048, 2048, 0x44564420, ""),    // "DVD "
          Chd(cd, 8 * 2448, 2448, 0x43485432, track),  // "CHT2"
          test::ToChd(iso, chains, kCompressed), test::ToChd(iso, chains, kVersion4),
          Version2Chd(iso),
          // The volume descriptor's hunk is the same as itself.
          test::ToChd(iso, {{16, {16}}}, kCompressed)};
}

}  // namespace
}  // namespace gv2::fuzz

GV2_FUZZ_TARGET(chd, gv2::fuzz::Run, gv2::fuzz::Seeds);
