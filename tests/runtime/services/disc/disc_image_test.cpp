#include "runtime/services/disc/disc_image.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <map>
#include <optional>

#include "base/path.h"
#include "base/text.h"
#include "platform/file.h"
#include "runtime/services/disc/cue_sheet.h"
#include "support/disc/chd_writer.h"
#include "support/disc/iso_builder.h"
#include "support/files/scratch.h"

namespace ps2host {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

std::vector<u8> NumberedSectors(u32 count) {
  std::vector<u8> bytes(count * kSectorSize);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<u8>(i * 7 + i / kSectorSize);
  return bytes;
}

TEST(DiscImage, EveryLayoutGivesTheSameUserData) {
  const std::vector<u8> cooked = NumberedSectors(20);
  const std::pair<std::vector<u8>, u32> layouts[] = {
      {cooked, 0}, {test::ToRawSectors(cooked, 1), 16}, {test::ToRawSectors(cooked, 2), 24}};
  for (auto [stored, user_data_offset] : layouts) {
    stored.resize(stored.size() + 100);  // part of a sector is no sector
    const test::ScratchDirectory directory;
    DiscImage disc;
    ASSERT_TRUE(disc.Open(directory.Write("ディスク é.bin", stored)));
    EXPECT_EQ(disc.UserDataOffset(), user_data_offset);
    EXPECT_EQ(disc.SectorCount(), 20u);

    std::vector<u8> read(cooked.size());
    EXPECT_TRUE(ReadDiscSectors(disc, 0, 19, read.data()));
    EXPECT_TRUE(ReadDiscSectors(disc, 19, 1, &read[19 * kSectorSize]));
    EXPECT_EQ(read, cooked);
    EXPECT_TRUE(ReadDiscSectors(disc, 20, 0, nullptr));
    EXPECT_FALSE(ReadDiscSectors(disc, 20, 1, nullptr));
    EXPECT_FALSE(ReadDiscSectors(disc, 0xFFFFFFFF, 2, nullptr));
    EXPECT_FALSE(disc.ReadBytes(~u64{0}, 2, nullptr));
  }
}

TEST(DiscImage, IsCookedUnlessSector16IsAWholeDataSector) {
  std::vector<u8> raw = test::ToRawSectors(NumberedSectors(17), 2);
  DiscImage disc;
  disc.OpenMemory({raw.begin(), raw.end() - 1});
  EXPECT_FALSE(disc.IsRaw());
  raw[16 * kRawSectorSize + 15] = 3;
  disc.OpenMemory(raw);
  EXPECT_FALSE(disc.IsRaw());
}

TEST(DiscImage, PatternsOfACookedImageEqualThoseOfAMode2One) {
  const std::vector<u8> bytes = NumberedSectors(4400);  // past the first minute
  DiscImage cooked, raw;
  cooked.OpenMemory(bytes);
  raw.OpenMemory(test::ToRawSectors(bytes, 2));
  for (const auto& [pattern, size] : {std::pair{0, 2048}, {1, 2328}, {2, 2340}, {3, 2048}}) {
    std::vector<u8> made_up(4400 * size), stored(made_up.size());
    ASSERT_TRUE(ReadDiscSectorsPattern(cooked, 0, 4400, pattern, made_up.data()));
    ASSERT_TRUE(ReadDiscSectorsPattern(raw, 0, 4400, pattern, stored.data()));
    EXPECT_TRUE(made_up == stored) << pattern;
    EXPECT_EQ(made_up[size + (pattern == 2 ? 12 : 0)], bytes[kSectorSize]);
    if (pattern == 2) {
      EXPECT_THAT(std::vector(&made_up[0], &made_up[4]), ElementsAre(0, 2, 0, 2));
    }
    EXPECT_FALSE(ReadDiscSectorsPattern(cooked, 4399, 2, pattern, nullptr));
  }
}

TEST(DiscImage, SaysWhyItCannotOpenAndLeavesNothingOpen) {
  const test::ScratchDirectory directory;
  std::vector<std::pair<std::string, const char*>> cases = {
      {directory / "absent.iso", "absent.iso"},
      {directory / "absent.cue", "absent.cue"},
      {directory.path(), "cannot read"},
      {directory.Write("empty.cue", "TRACK 01 MODE2/2352\n"), "names no FILE"},
      {directory.Write("lost.CUE", "FILE lost.bin BINARY\n"), "lost.bin"},
      {directory.Write("stub.chd", "MComprHD"), "the CHD"}};
#ifndef _WIN32
  // A drive holding the disc, and another device: read as an image, either would be one of no
  // bytes, whatever it holds.
  for (const std::string& device : {std::string("/dev/zero"), directory.BlockDevice("sr0")}) {
    if (!device.empty()) cases.emplace_back(device, platform::kNotAFile);
  }
#endif
  for (const auto& [path, reason] : cases) {
    SCOPED_TRACE(path);
    DiscImage disc;
    disc.OpenMemory(NumberedSectors(1));
    std::string error;
    EXPECT_FALSE(disc.Open(path, &error));
    EXPECT_THAT(error, HasSubstr(reason));
    EXPECT_EQ(disc.Type(), DiscType::kNone);
    EXPECT_EQ(disc.SectorCount(), 0u);
  }
}

// The CHD of 400 sectors is a hunk of header, map and metadata, then 50 hunks of 8 frames of 2448
// bytes each (19,584 bytes), stored as they are. Cut at a hundredth, a half and 99 parts in a
// hundred of its 998,784 bytes, it ends inside hunk 0, 24 and 49.
TEST(DiscImage, ACutChdIsDamagedFromTheFirstHunkThatItLacks) {
  const std::vector<u8> chd = test::ToChd(NumberedSectors(400));
  ASSERT_EQ(chd.size(), 51u * 19'584);
  const test::ScratchDirectory directory;
  DiscImage disc;
  ASSERT_TRUE(disc.Open(directory.Write("whole.chd", chd)));
  EXPECT_EQ(disc.SectorCount(), 400u);

  for (const auto& [percent, hunk] : {std::pair{1, 0}, {50, 24}, {99, 49}}) {
    const std::span cut(chd.data(), chd.size() * percent / 100);
    std::string error;
    EXPECT_FALSE(disc.Open(directory.Write("cut.chd", cut), &error));
    EXPECT_EQ(error,
              Format("the CHD is damaged or incomplete: hunk %d of 50 cannot be read", hunk));
    EXPECT_FALSE(disc.IsOpen());
  }
}

// The hunk that the map's copies lead a hunk to, or nothing where they do not end in one.
std::optional<u32> StoredHunkOf(u32 hunk, const std::map<u32, test::ChdCopy>& copies) {
  for (auto copy = copies.find(hunk); copy != copies.end(); copy = copies.find(hunk)) {
    if (copy->second.in_parent || copy->second.of >= 50) return std::nullopt;
    hunk = static_cast<u32>(copy->second.of);
  }
  return hunk;
}

// A CHD of 400 sectors has 50 hunks of 8 sectors; hunk 2 holds sector 16, where the volume
// descriptor lies. A copy that came back to itself held the reader in its first read for good.
TEST(DiscImage, AChdIsDamagedWhereItsCopiesDoNotEndInAStoredHunk) {
  std::map<u32, test::ChdCopy> forward, backward;
  for (u32 hunk = 0; hunk < 49; ++hunk) {
    forward[hunk] = {hunk + 1};
    backward[hunk + 1] = {hunk};
  }
  const std::pair<std::map<u32, test::ChdCopy>, std::optional<u32>> cases[] = {
      {{{2, {2}}}, 2},                        // itself
      {{{2, {3}}, {3, {2}}}, 2},              // each other
      {{{2, {30}}, {30, {7}}, {7, {2}}}, 2},  // three round
      {{{1, {5}}, {5, {6}}, {6, {5}}}, 1},    // a chain into a loop
      {{{2, {50}}}, 2},                       // past the last hunk
      {{{9, {u64{1} << 20}}}, 9},             // far past it
      {{{4, {4, true}}}, 4},                  // a parent that is never opened
      {{{0, {4}}, {4, {4, true}}}, 0},        // a copy of that
      {forward, std::nullopt},                // 0 to 48 lead to 49
      {backward, std::nullopt},               // 49 to 1 lead to 0
      {{{2, {40}}, {3, {40}}, {40, {9}}, {11, {2}}}, std::nullopt}};
  const std::vector<u8> sectors = NumberedSectors(400);
  const test::ScratchDirectory directory;
  for (const u32 version : {4u, 5u}) {
    for (const auto& [copies, unreadable] : cases) {
      SCOPED_TRACE(Format("version %u, first copy %u", version, copies.begin()->first));
      DiscImage disc;
      std::string error;
      const bool opened = disc.Open(
          directory.Write("copies.chd", test::ToChd(sectors, copies, {.version = version})),
          &error);
      if (unreadable) {
        EXPECT_FALSE(opened);
        EXPECT_EQ(error, Format("the CHD is damaged or incomplete: hunk %u of 50 cannot be read",
                                *unreadable));
        EXPECT_FALSE(disc.IsOpen());
        continue;
      }
      ASSERT_TRUE(opened) << error;
      std::vector<u8> read(sectors.size()), expected(sectors.size());
      ASSERT_TRUE(ReadDiscSectors(disc, 0, 400, read.data()));
      for (u32 hunk = 0; hunk < 50; ++hunk) {
        const u64 hunk_bytes = 8 * kSectorSize;
        std::copy_n(&sectors[*StoredHunkOf(hunk, copies) * hunk_bytes], hunk_bytes,
                    &expected[hunk * hunk_bytes]);
      }
      EXPECT_TRUE(read == expected);
    }
  }
}

// A read of a map entry of a kind that the reader does not fill still succeeded, so the hunk
// before it stayed in the buffer and was read in its place. Version 4 fills kinds 1 to 3 (3, a
// "mini" hunk, keeps eight bytes in the entry, repeated over the hunk); version 5's map decoder
// passes 14 and 15 on, which no codec stands for.
TEST(DiscImage, AChdIsDamagedWhereItsMapGivesAHunkAKindThatNoReadFills) {
  struct Case {
    u32 version;
    u8 kind;
    bool readable;
  };
  const Case cases[] = {{4, 0, false},  {4, 3, true},   {4, 6, false}, {4, 7, false},
                        {4, 15, false}, {5, 14, false}, {5, 15, false}};
  constexpr u64 kMini = 0x0102030405060708;
  constexpr u32 kHunkSectors = 8, kHunk = 5;
  const std::vector<u8> sectors = NumberedSectors(400);
  const test::ScratchDirectory directory;
  for (const auto& [version, kind, readable] : cases) {
    SCOPED_TRACE(Format("version %u, kind %u", version, kind));
    const std::vector<u8> chd =
        test::ToChd(sectors, {{kHunk, {.of = kMini, .kind = kind}}}, {.version = version});
    DiscImage disc;
    std::string error;
    EXPECT_EQ(disc.Open(directory.Write("kinds.chd", chd), &error), readable);
    if (!readable) {
      EXPECT_EQ(error, "the CHD is damaged or incomplete: hunk 5 of 50 cannot be read");
    }
    if (!disc.IsOpen()) continue;
    // Whatever opens reads each hunk as its own.
    std::vector<u8> read(sectors.size()), expected = sectors;
    if (kind == 3) {
      // Each sector of the hunk begins its frame, a multiple of eight bytes into it.
      for (u64 at = 0; at < kHunkSectors * kSectorSize; ++at) {
        expected[kHunk * kHunkSectors * kSectorSize + at] =
            static_cast<u8>(kMini >> (56 - at % 8 * 8));
      }
    }
    ASSERT_TRUE(ReadDiscSectors(disc, 0, 400, read.data()));
    EXPECT_TRUE(read == expected);
  }
}

// The reader made room for a map of that many hunks before it found the file too short for it.
TEST(DiscImage, AnOlderChdWithMoreHunksThanItsFileHoldsIsDamaged) {
  std::vector<u8> chd = test::ToChd(NumberedSectors(400), {{1, {0}}}, {.version = 4});
  const test::ScratchDirectory directory;
  ASSERT_TRUE(DiscImage().Open(directory.Write("whole.chd", chd)));
  chd[24] = 0x10;  // the hunk count, 50, becomes 268,435,506
  std::string error;
  EXPECT_FALSE(DiscImage().Open(directory.Write("counted.chd", chd), &error));
  EXPECT_EQ(error, "the CHD is damaged or incomplete");
}

// libchdr holds a hunk of a version 4 map to the file's size by the length that its entry gives,
// but reads a hunk stored as it is whole: the last hunk, cut off, with a length of 0 in its entry,
// opened, and its read failed while the game ran.
TEST(DiscImage, AnOlderChdWhoseHunkStoredAsItIsLiesPastItsEndIsDamaged) {
  constexpr u64 kLastEntry = 108 + 16 * 49, kHunkBytes = 8 * 2448;
  std::vector<u8> chd = test::ToChd(NumberedSectors(400), {{1, {0}}}, {.version = 4});
  chd[kLastEntry + 12] = chd[kLastEntry + 13] = chd[kLastEntry + 14] = 0;
  chd.resize(chd.size() - kHunkBytes);
  const test::ScratchDirectory directory;
  std::string error;
  EXPECT_FALSE(DiscImage().Open(directory.Write("cut.chd", chd), &error));
  EXPECT_EQ(error, "the CHD is damaged or incomplete: hunk 49 of 50 cannot be read");
}

void PutBigEndian(std::vector<u8>& bytes, size_t at, u64 value, int width) {
  for (int i = 0; i < width; ++i) bytes[at + i] = static_cast<u8>(value >> 8 * (width - 1 - i));
}

// The header of a CHD without compression, alone, of `hunks` hunks of `hunk_bytes` and of
// `logical` bytes of data: libchdr finds nothing wrong with it before it makes room for its map
// and reads it from the file. Versions 1 (76 bytes) and 2 (80) count a hunk in sectors of 512
// bytes (which version 2 gives in its header), and the data as a disk's cylinders, heads and
// sectors (here as many cylinders of one head and one sector); 3 (120) and 4 (108) count both in
// bytes.
// Version 5 (124) counts the hunks from the sizes, and its map of 4 bytes an entry follows the
// header.
std::vector<u8> ChdHeader(u32 version, u32 hunks, u32 hunk_bytes, u64 logical) {
  constexpr u32 kLengths[] = {0, 76, 80, 120, 108, 124};
  const u32 length = kLengths[version];
  std::vector<u8> header(length);
  std::copy_n("MComprHD", 8, header.begin());
  PutBigEndian(header, 8, length, 4);
  PutBigEndian(header, 12, version, 4);
  if (version < 3) {
    constexpr u32 sector = 512;
    PutBigEndian(header, 24, hunk_bytes / sector, 4);
    PutBigEndian(header, 28, hunks, 4);
    PutBigEndian(header, 32, logical / sector, 4);
    PutBigEndian(header, 36, 1, 4);
    PutBigEndian(header, 40, 1, 4);
    if (version == 2) PutBigEndian(header, 76, sector, 4);
  } else if (version < 5) {
    PutBigEndian(header, 24, hunks, 4);
    PutBigEndian(header, 28, logical, 8);
    PutBigEndian(header, version == 3 ? 76 : 44, hunk_bytes, 4);
  } else {
    PutBigEndian(header, 32, logical, 8);
    PutBigEndian(header, 40, length, 8);  // the map
    PutBigEndian(header, 56, hunk_bytes, 4);
    PutBigEndian(header, 60, 2048, 4);  // the unit, a DVD's sector
  }
  return header;
}

// libchdr reads a hunk's compressed data whole, by the length that its map entry gives, into a
// buffer of one hunk (here 8 frames, 19,584 bytes): a longer length wrote past the buffer's end.
// Version 4 compresses with kind 1, version 5 with kinds 0 to 3.
TEST(DiscImage, AChdHunkWhoseCompressedDataIsLongerThanAHunkCannotBeRead) {
  constexpr u32 kHunkBytes = 8 * 2448, kHunk = 5;
  const struct {
    u32 version;
    u8 kind;
    u32 length;
  } cases[] = {{4, 1, kHunkBytes + 1},
               {5, 0, kHunkBytes + 1},
               {5, 3, 0xFFFFFF},
               {4, 1, kHunkBytes},
               {5, 0, kHunkBytes}};
  const test::ScratchDirectory directory;
  for (const auto& [version, kind, length] : cases) {
    SCOPED_TRACE(Format("version %u, kind %u, %u bytes", version, kind, length));
    const std::vector<u8> chd =
        test::ToChd(NumberedSectors(400), {{kHunk, {.of = 0, .kind = kind, .length = length}}},
                    {.version = version});
    DiscImage disc;
    std::string error;
    const bool opened = disc.Open(directory.Write("long.chd", chd), &error);
    EXPECT_EQ(opened, length <= kHunkBytes) << error;
    if (!opened) {
      EXPECT_EQ(error, "the CHD is damaged or incomplete: hunk 5 of 50 cannot be read");
    }
  }
  // Versions 1 and 2 compress every hunk whose length, the top 20 bits of its 8-byte entry, is not
  // the hunk's: two hunks of a sector, the second 513 bytes long.
  for (const u64 length : {513, 511}) {
    SCOPED_TRACE(Format("version 2, %u bytes", static_cast<u32>(length)));
    std::vector<u8> chd = ChdHeader(2, 2, 512, 1024);
    const u64 data = chd.size() + 3 * 8;  // two entries and the end mark
    chd.resize(data + 512 + length);
    PutBigEndian(chd, 80, data | u64{512} << 44, 8);
    PutBigEndian(chd, 88, (data + 512) | length << 44, 8);
    std::copy_n("EndOfLis", 8, chd.begin() + 96);
    DiscImage disc;
    std::string error;
    const bool opened = disc.Open(directory.Write("long.chd", chd), &error);
    EXPECT_EQ(opened, length < 512) << error;
    if (!opened) {
      EXPECT_EQ(error, "the CHD is damaged or incomplete: hunk 1 of 2 cannot be read");
    }
  }
}

// A compressed map keeps each hunk's length in 24 bits, so the hunk stored as it is in a CHD of
// the largest hunks that the reader takes, 16 MiB, had a length of 0: libchdr read nothing of it,
// and the hunk read as whatever the buffer held. One byte less is read whole.
TEST(DiscImage, AChdHunkStoredAsItIsIsReadWholeOrRefusedAtTheLargestHunkSize) {
  const std::vector<u8> sectors = NumberedSectors(400);
  const test::ScratchDirectory directory;
  for (const u32 hunk_bytes : {(1u << 24) - 1, 1u << 24}) {
    SCOPED_TRACE(hunk_bytes);
    const std::vector<u8> chd = test::ToChd(sectors, {}, {.hunk_bytes = hunk_bytes});
    DiscImage disc;
    std::string error;
    const bool opened = disc.Open(directory.Write("large.chd", chd), &error);
    if (hunk_bytes == 1u << 24) {
      EXPECT_FALSE(opened);
      EXPECT_EQ(error, "the CHD is damaged or incomplete: hunk 0 of 1 cannot be read");
      continue;
    }
    ASSERT_TRUE(opened) << error;
    std::vector<u8> read(sectors.size());
    ASSERT_TRUE(ReadDiscSectors(disc, 0, 400, read.data()));
    EXPECT_TRUE(read == sectors);
  }
}

// The most that a disc holds: a dual-layer DVD of 4,173,824 sectors.
constexpr u64 kLargestDisc = 8'547'991'552;
constexpr u32 kMostHunks = 4'173'824;

// A sparse file holds a map of any length for nothing, so the room that libchdr made for the map
// of an older header, by its hunk count, was bound only by the count's cap: 16,777,216 hunks cost
// 670 to 820 MB, where the largest disc takes 4,173,824 hunks of a sector each. A header that
// gives more data than that disc holds, more hunks than it has sectors, or more hunks than its own
// data takes, is refused by its header alone; so is a hunk larger than the reader takes, which
// versions 1 and 2 were refused for as an "invalid parameter". Every file is long enough (sparse)
// for its map.
TEST(DiscImage, AChdOfMoreDataOrHunksThanADiscHoldsIsRefusedByItsHeader) {
  const std::string larger =
      "the CHD holds 8547993600 bytes, more than the 8547991552 of the largest disc (a dual-layer "
      "DVD)";
  const std::string too_many =
      "the CHD has 4173825 hunks, more than the 4173824 that this reader takes";
  const std::string old_hunk =
      "the CHD's hunk size, 16777216 bytes, is larger than the 16777215 that this reader takes";
  const std::string miscounted =
      "the CHD is damaged or incomplete: its header counts 51 hunks, where its 102400 bytes take "
      "50";
  std::vector<u8> past_64_bits = ChdHeader(2, 50, 2048, 50 * 2048);
  for (const size_t at : {32, 36, 40}) PutBigEndian(past_64_bits, at, 0xFFFFFFFF, 4);
  struct Case {
    std::string name;
    std::vector<u8> chd;
    std::string error;
  };
  std::vector<Case> cases = {
      {"v2_past_64_bits", past_64_bits,
       "the CHD holds over 2^64 bytes, more than the 8547991552 of the largest disc (a dual-layer "
       "DVD)"},
      {"v5_hunk_size", ChdHeader(5, 0, 1 << 30, 50 * 2048),
       "the CHD's hunk size, 1073741824 bytes, is larger than the 16777216 that this reader "
       "takes"},
  };
  for (u32 version = 1; version <= 5; ++version) {
    const std::string v = Format("v%u_", version);
    // One sector more than the disc holds, in hunks of a sector.
    cases.push_back(
        {v + "larger", ChdHeader(version, kMostHunks + 1, 2048, kLargestDisc + 2048), larger});
    // Hunks of 1024 bytes: a disc's worth of them holds only half the disc.
    cases.push_back({v + "count",
                     ChdHeader(version, kMostHunks + 1, 1024, u64{kMostHunks + 1} * 1024),
                     too_many});
    if (version == 5) continue;
    cases.push_back({v + "hunk_size", ChdHeader(version, 50, 1 << 24, 50 << 24), old_hunk});
    cases.push_back({v + "miscounted", ChdHeader(version, 51, 2048, 50 * 2048), miscounted});
  }
  const test::ScratchDirectory directory;
  for (const auto& [name, chd, expected] : cases) {
    SCOPED_TRACE(name);
    const std::string path = directory.Write(name + ".chd", chd);
    // The map and its end mark, 16 bytes an entry, after the header.
    std::filesystem::resize_file(ToPath(path), chd.size() + (u64{kMostHunks} + 2) * 16);
    DiscImage disc;
    std::string error;
    EXPECT_FALSE(disc.Open(path, &error));
    EXPECT_EQ(error, expected);
    EXPECT_FALSE(disc.IsOpen());
  }
  // The largest disc itself, in hunks of a sector, each a hunk of zeros.
  const std::string largest =
      directory.Write("largest.chd", ChdHeader(5, kMostHunks, 2048, kLargestDisc));
  std::filesystem::resize_file(ToPath(largest), 124 + u64{kMostHunks} * 4);
  DiscImage disc;
  std::string error;
  ASSERT_TRUE(disc.Open(largest, &error)) << error;
  EXPECT_EQ(disc.SectorCount(), kMostHunks);
  EXPECT_EQ(disc.Type(), DiscType::kDvd);
}

// A version 5 header of `hunks` hunks of a sector, compressed, whose map at 124 begins with a
// length word of `map_length`, in a file (sparse) long enough to hold that map. The map itself is
// zeros: a tree of no codes, and a checksum that the decoder finds wrong.
std::string CompressedMapChd(const test::ScratchDirectory& directory, u32 hunks, u64 map_length) {
  std::vector<u8> chd = ChdHeader(5, 0, kSectorSize, u64{hunks} * kSectorSize);
  std::copy_n("zlib", 4, chd.begin() + 16);
  chd.resize(chd.size() + 16);
  PutBigEndian(chd, 124, map_length, 4);
  const std::string path = directory.Write(
      Format("map_%u_%llu.chd", hunks, static_cast<unsigned long long>(map_length)), chd);
  std::filesystem::resize_file(ToPath(path), chd.size() + map_length);
  return path;
}

// libchdr made room for a compressed map by its length word and read it whole before it decoded
// any of it: 4 GB for a map of 185 hunks. The most that a map of n hunks takes is its tree (16
// bytes), a type code a hunk and two more (n + 2 bytes) and 5 bytes of fields a hunk: 6n + 18
// bytes, 25,042,962 for the largest disc in hunks of a sector. A longer map is refused by its
// header; one of that length still reaches the decoder.
TEST(DiscImage, ACompressedChdMapLongerThanItsHunksTakeIsRefusedByItsHeader) {
  const struct {
    u32 hunks;
    u64 map_length;
    std::string error;
  } cases[] = {
      {185, 0xFFFFFFF0,
       "the CHD is damaged or incomplete: its map is 4294967280 bytes long, where its 185 hunks "
       "take at most 1128"},
      {185, 1129,
       "the CHD is damaged or incomplete: its map is 1129 bytes long, where its 185 hunks take at "
       "most 1128"},
      {185, 1128, "the CHD cannot be read: decompression error"},
      {1, 25,
       "the CHD is damaged or incomplete: its map is 25 bytes long, where its 1 hunk takes at "
       "most 24"},
      {kMostHunks, 25'042'963,
       "the CHD is damaged or incomplete: its map is 25042963 bytes long, where its 4173824 hunks "
       "take at most 25042962"},
      {kMostHunks, 25'042'962, "the CHD cannot be read: decompression error"},
  };
  const test::ScratchDirectory directory;
  for (const auto& [hunks, map_length, expected] : cases) {
    SCOPED_TRACE(map_length);
    DiscImage disc;
    std::string error;
    EXPECT_FALSE(disc.Open(CompressedMapChd(directory, hunks, map_length), &error));
    EXPECT_EQ(error, expected);
  }
}

TEST(CueSheet, NamesItsFirstFile) {
  const std::pair<const char*, std::optional<std::string>> cases[] = {
      {"REM x\r\n \tfile  \"a b.bin\" BINARY\r\nFILE c.bin BINARY", "d\\a b.bin"},
      {"FILE a.bin\tBINARY", "d\\a.bin"},
      {"FILE \"a b.bin", "d\\a b.bin"},
      {"\xEF\xBB\xBF"
       "FILE a.bin",
       "d\\a.bin"},
      {"FILE \"C:\\discs\\a.bin\" BINARY", "C:\\discs\\a.bin"},
      {"FILE /discs/a.bin BINARY", "/discs/a.bin"},
      {"FILE\ta.bin BINARY", std::nullopt}};
  for (const auto& [sheet, path] : cases) EXPECT_EQ(ImagePathOfCueSheet("d\\x.cue", sheet), path);
  EXPECT_EQ(ImagePathOfCueSheet("x.cue", "FILE a.bin"), "a.bin");
  EXPECT_FALSE(IsCueSheetPath(".cue"));
}

// As an editor saves a sheet as "Unicode": UTF-16 after its byte-order mark, here with a name
// outside ASCII and a supplementary character (a pair of surrogates), and an odd last byte.
std::string Utf16Sheet(std::u16string_view text, bool little_endian) {
  std::string bytes = little_endian ? "\xFF\xFE" : "\xFE\xFF";
  for (const char16_t unit : text) {
    const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
    bytes += little_endian ? std::string{low, high} : std::string{high, low};
  }
  return bytes + '\n';
}

TEST(CueSheet, ReadsASheetSavedAsUtf16) {
  const std::u16string_view sheet =
      u"REM \U0001F4BF\r\nFILE \"Gorv\u00e4th \u30c7.bin\" BINARY\r\n";
  for (const bool little_endian : {true, false}) {
    EXPECT_EQ(ImagePathOfCueSheet("d/x.cue", Utf16Sheet(sheet, little_endian)),
              "d/Gorv\xC3\xA4th \xE3\x83\x87.bin");
  }
  // Taken as UTF-8, the sheet gave no FILE line.
  const test::ScratchDirectory directory;
  const std::vector<u8> image = test::IsoBuilder().AddText("A.TXT", "a").Build();
  directory.Write("Gorv\xC3\xA4th \xE3\x83\x87.bin", image);
  DiscImage disc;
  std::string error;
  ASSERT_TRUE(disc.Open(directory.Write("x.cue", Utf16Sheet(sheet, true)), &error)) << error;
  EXPECT_EQ(disc.SectorCount(), image.size() / kSectorSize);
}

}  // namespace
}  // namespace ps2host
