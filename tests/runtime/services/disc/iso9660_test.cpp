#include "runtime/services/disc/iso9660.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <tuple>

#include "base/sha256.h"
#include "base/text.h"
#include "runtime/core/elf_file.h"
#include "runtime/services/disc/boot_check.h"
#include "runtime/services/disc/image_source.h"
#include "runtime/services/disc/start_needs.h"
#include "support/disc/image_edits.h"
#include "support/disc/iso_builder.h"
#include "support/guest/elf_builder.h"

namespace ps2host {
namespace {

using test::EndOfRecords;
using test::FieldOf;
using test::PutRecords;
using test::Record;
using test::RecordOf;
using test::SetField;
using test::WatchedSource;

constexpr char kDigestOfAbc[] = "BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD";

std::optional<std::string> Contents(const DiscImage& disc, std::string_view path) {
  std::vector<u8> bytes;
  if (!ReadDiscFile(disc, path, bytes)) return std::nullopt;
  return std::string(AsText(bytes));
}

// What the boot check says of the image, and how many sectors it read.
std::pair<std::string, u64> CheckWatched(std::vector<u8> head, u64 size, std::set<u64> failing = {},
                                         const std::string& digest = kDigestOfAbc,
                                         u64* largest_read = nullptr) {
  u64 reads = 0;
  DiscImage disc;
  disc.OpenSource(std::make_unique<WatchedSource>(std::move(head), size, std::move(failing), reads,
                                                  largest_read));
  reads = 0;  // what opening read to find the layout
  if (largest_read) *largest_read = 0;
  std::string error;
  const bool accepted = CheckBootDisc(disc, "SLUS_299.06", digest, &error);
  EXPECT_EQ(accepted, error.empty());
  return {error, reads};
}

TEST(Iso9660, FindsFilesHoweverThePathIsSpelt) {
  test::IsoBuilder builder;
  builder.AddText("A/B/C.BIN", "deep").AddText("PLAIN.", "dot").AddText("EMPTY.BIN", "");
  for (int i = 0; i < 200; ++i) builder.AddText(Format("MANY/F%03d.BIN", i), std::to_string(i));
  DiscImage disc;
  disc.OpenMemory(builder.Build());

  for (const char* path : {"A/B/C.BIN", "\\a/b\\c.bin;1", "//A//B/C.BIN"}) {
    EXPECT_EQ(Contents(disc, path), "deep") << path;
  }
  EXPECT_EQ(Contents(disc, "plain"), "dot");
  EXPECT_EQ(Contents(disc, "EMPTY.BIN"), "");
  std::vector<u8> placed_anywhere = builder.Build();
  SetField(placed_anywhere, "EMPTY.BIN", 2, 0xFFFFFF00);
  disc.OpenMemory(placed_anywhere);
  EXPECT_EQ(Contents(disc, "EMPTY.BIN"), "");
  EXPECT_EQ(Contents(disc, "MANY/F199.BIN"), "199");
  for (const char* path : {"C.BIN", "A/B/C.BIN/D", "A/\1", "A/;1"}) {
    EXPECT_EQ(Contents(disc, path), std::nullopt) << path;
  }
}

TEST(Iso9660, DoesNotTrustLengthsOnTheDisc) {
  const auto sound = test::IsoBuilder().AddText("DIR/FILE.BIN", "data").Build();
  const std::pair<const char*, int> lengths[] = {{"FILE.BIN", 13}, {"DIR", 13}, {"FILE.BIN", 32}};
  for (const auto& [name, offset] : lengths) {
    std::vector<u8> image = sound;
    RecordOf(image, name)[offset] = 0xFF;
    DiscImage disc;
    disc.OpenMemory(image);
    std::vector<u8> bytes;
    EXPECT_FALSE(ReadDiscFile(disc, "DIR/FILE.BIN", bytes));
    EXPECT_EQ(bytes.capacity(), 0u);
  }

  std::mt19937 random(1);
  for (int round = 0; round < 2000; ++round) {
    std::vector<u8> image = sound;
    for (int i = 0; i < 12; ++i)
      image[(16 + random() % 5) * kSectorSize + random() % 192] = random();
    DiscImage disc;
    disc.OpenMemory(image);
    EXPECT_LE(Contents(disc, "DIR/FILE.BIN").value_or("").size(), image.size());
  }
}

TEST(BootCheck, ReadsTheFirstBootLine) {
  const std::pair<const char*, const char*> cases[] = {
      {"VER = 1\rboot2\t= cdrom0:\\A.ELF;1 \nBOOT2=cdrom0:\\B.ELF", "\\A.ELF;1"},
      {"BOOT2=A.ELF", "A.ELF"},
      {" BOOT2=A.ELF\nBOOT2\nBOOT=cdrom:A.EXE", ""}};
  for (const auto& [text, path] : cases) {
    DiscImage disc;
    disc.OpenMemory(test::IsoBuilder().AddText("SYSTEM.CNF", text).Build());
    EXPECT_EQ(ParseSystemCnf(disc), path);
  }

  // Only the lines that end within the bytes read count, and the last line where the file ends.
  const auto line_at = [](size_t end, const char* after) {
    const std::string line = "BOOT2=A.ELF";
    return std::string(end - line.size() - 1, ' ') + "\n" + line + after;
  };
  const std::pair<std::string, const char*> long_files[] = {
      {line_at(kSystemCnfBytesRead - 1, "\n") + "BOOT2=B.ELF\n", "A.ELF"},
      {line_at(kSystemCnfBytesRead, ""), "A.ELF"},
      {line_at(kSystemCnfBytesRead + 3, "\n"), ""},  // "A." were it taken cut short
      {line_at(kSystemCnfBytesRead + 12, "\n"), ""},
  };
  for (const auto& [text, path] : long_files) {
    DiscImage disc;
    disc.OpenMemory(test::IsoBuilder().AddText("SYSTEM.CNF", text).Build());
    DiscFileFault fault = DiscFileFault::kDamaged;
    EXPECT_EQ(ParseSystemCnf(disc, &fault), path) << text.size();
    EXPECT_EQ(fault, DiscFileFault::kNone);
  }
}

// A SYSTEM.CNF recorded as 80,000,000 bytes, in an image that holds all of them: zeros after its
// first few sectors. The checks read its first sectors, not all of it.
TEST(BootCheck, ReadsSystemCnfOnlyAsFarAsItsFirstLines) {
  constexpr u32 kRecorded = 80'000'000;
  std::vector<u8> image = test::IsoBuilder().Boot("SLUS_299.06", AsBytes("abc")).Build();
  SetField(image, "SYSTEM.CNF", 10, kRecorded);
  const u64 size = (FieldOf(image, "SYSTEM.CNF", 2) + SectorsFor(kRecorded)) * kSectorSize;

  u64 reads = 0;
  DiscImage disc;
  disc.OpenSource(std::make_unique<WatchedSource>(image, size, std::set<u64>{}, reads));
  reads = 0;
  EXPECT_EQ(ParseSystemCnf(disc), "\\SLUS_299.06;1");
  EXPECT_EQ(reads, 2 + SectorsFor(kSystemCnfBytesRead));  // the descriptor and the root first

  // The boot check reads it twice: for the boot file's name, and for what else the start needs.
  const auto [error, check_reads] = CheckWatched(image, size, {}, "");
  EXPECT_EQ(error, "damaged or incomplete: SLUS_299.06 is not an ELF file");
  EXPECT_LT(check_reads, 3 * SectorsFor(kSystemCnfBytesRead) + 20);

  // Its first sector cannot be read; and its record claims more than the image holds.
  EXPECT_EQ(CheckWatched(image, size, {FieldOf(image, "SYSTEM.CNF", 2)}, "").first,
            "damaged or incomplete: SYSTEM.CNF cannot be read");
  EXPECT_EQ(CheckWatched(image, size - kSectorSize, {}, "").first,
            "damaged or incomplete: SYSTEM.CNF does not lie inside the image");
}

TEST(BootCheck, SaysWhatIsWrongWithADisc) {
  const auto problem = [](std::vector<u8> image, const char* digest = kDigestOfAbc) {
    DiscImage disc;
    disc.OpenMemory(std::move(image));
    std::string error;
    const bool accepted = CheckBootDisc(disc, "SLUS_299.06", digest, &error);
    EXPECT_EQ(accepted, error.empty());
    return error;
  };
  const auto disc = [](const char* name, const char* executable) {
    return test::IsoBuilder().Boot(name, AsBytes(executable)).Build();
  };
  const auto bare = test::IsoBuilder().AddText("SYSTEM.CNF", "BOOT2=cdrom0:SLUS_299.06").Build();

  // The boot file's record is in the root directory, the image's last sector.
  const auto with_record = [&](int offset, u32 value) {
    std::vector<u8> image = disc("SLUS_299.06", "abc");
    const size_t last = image.size() - kSectorSize;
    u8* record = &image[last + AsText(image).substr(last).find("SLUS_299.06;1") - 33];
    std::copy_n(reinterpret_cast<const u8*>(&value), 4, record + offset);
    return image;
  };
  const auto cut = [](std::vector<u8> image, size_t sectors) {
    image.resize(sectors * kSectorSize);
    return image;
  };

  EXPECT_EQ(problem(disc("slus_299.06", "abc")), "");
  EXPECT_EQ(problem(disc("slus_299.06", "abc"), ""),
            "damaged or incomplete: slus_299.06 is not an ELF file");
  for (const char* digest : {"", kDigestOfAbc}) {
    EXPECT_EQ(problem(bare, digest), "boot file missing: SLUS_299.06 is not on the disc");
    for (const auto& [offset, value] : {std::pair{2, 1'000'000u}, {10, 0xFFFFFFFFu}}) {
      EXPECT_EQ(problem(with_record(offset, value), digest),
                "damaged or incomplete: SLUS_299.06 does not lie inside the image")
          << offset;
    }
  }
  EXPECT_EQ(problem(cut(disc("SLUS_299.06", "abc"), 20)),
            "damaged or incomplete: the root directory does not lie inside the image");
  EXPECT_EQ(problem(std::vector<u8>(100'000)),
            "not a PlayStation 2 disc (no SYSTEM.CNF BOOT2 entry)");
  EXPECT_EQ(problem(disc("SLES_000.01", "abc")), "boots SLES_000.01 instead of SLUS_299.06");
  EXPECT_EQ(
      problem(disc("SLUS_299.06", "")),
      "SLUS_299.06 checksum mismatch (bad dump or unsupported revision; got e3b0c44298fc...)");
}

// The boot file is sound in each case: the fault lies in another file or directory.
TEST(BootCheck, HoldsEveryFileOfTheDiscToLieInsideTheImage) {
  const std::vector<u8> sound = test::IsoBuilder()
                                    .Boot("SLUS_299.06", AsBytes("abc"))
                                    .AddText("DATA/ARCHIVE.BIN", "archive")
                                    .AddText("DATA/SUB/LAST.BIN", "last")
                                    .AddText("EMPTY.TXT", "")
                                    .Build();
  const auto problem = [&](const char* name, int offset, u32 value) {
    std::vector<u8> image = sound;
    SetField(image, name, offset, value);
    DiscImage disc;
    disc.OpenMemory(std::move(image));
    std::string error;
    const bool accepted = CheckBootDisc(disc, "SLUS_299.06", kDigestOfAbc, &error);
    EXPECT_EQ(accepted, error.empty());
    return error;
  };
  const u32 root = [&] {
    DiscImage disc;
    disc.OpenMemory(sound);
    IsoFile file;
    EXPECT_TRUE(FindIsoFile(disc, "", file));
    return file.lba;
  }();
  const u32 past_the_end = static_cast<u32>(sound.size() / kSectorSize);

  EXPECT_EQ(problem("ARCHIVE.BIN", 2, 1), "");
  // A file of 0 bytes occupies no sectors, so it lies inside the image wherever it is placed.
  EXPECT_EQ(problem("EMPTY.TXT", 2, past_the_end + 1000), "");
  const std::tuple<const char*, int, u32, const char*> cases[] = {
      {"ARCHIVE.BIN", 2, past_the_end, "DATA\\ARCHIVE.BIN"},
      {"ARCHIVE.BIN", 10, 0xFFFFFFFF, "DATA\\ARCHIVE.BIN"},
      {"LAST.BIN", 10, kSectorSize * past_the_end, "DATA\\SUB\\LAST.BIN"},
      {"SUB", 2, past_the_end - 1 + 100, "DATA\\SUB"},
  };
  for (const auto& [name, offset, value, named] : cases) {
    EXPECT_EQ(problem(name, offset, value),
              Format("damaged or incomplete: %s does not lie inside the image", named))
        << name;
  }
  // A directory that leads back to the root is listed once, and the rest is still looked at.
  EXPECT_EQ(problem("SUB", 2, root), "");
}

TEST(BootCheck, NamesThePartOfTheFileSystemThatCannotBeRead) {
  const std::vector<u8> image = test::IsoBuilder().Boot("SLUS_299.06", AsBytes("abc")).Build();
  const u64 root = image.size() / kSectorSize - 1;
  const std::pair<u64, const char*> cases[] = {
      {kVolumeDescriptorSector, "the volume descriptor (sector 16) cannot be read"},
      {root, "the root directory cannot be read"},
      {root - 1, "SYSTEM.CNF cannot be read"},
  };
  for (const auto& [sector, named] : cases) {
    EXPECT_EQ(CheckWatched(image, image.size(), {sector}).first,
              std::string("damaged or incomplete: ") + named);
  }
}

// Six hundred directories in the root, each recorded as running on to the end of a 512 MiB image
// that holds zeros after its first few sectors, or as large as a directory may be. Either way, the
// check reads the disc's sectors once at most.
TEST(BootCheck, ReadsAWideTreeOfHugeDirectoriesNoFurtherThanTheDisc) {
  constexpr u64 kImageSize = u64{512} << 20;
  constexpr u64 kImageSectors = kImageSize / kSectorSize;
  test::IsoBuilder builder;
  builder.Boot("SLUS_299.06", AsBytes("abc"));
  for (int i = 0; i < 600; ++i) builder.AddText(Format("D%03d/E.TXT", i), "");
  const std::vector<u8> sound = builder.Build();
  const auto wide = [&](auto size_at) {
    std::vector<u8> image = sound;
    for (int i = 0; i < 600; ++i) {
      const std::string name = Format("D%03d", i);
      u32 lba;
      std::copy_n(RecordOf(image, name) + 2, 4, reinterpret_cast<u8*>(&lba));
      SetField(image, name, 10, size_at(lba));
    }
    return image;
  };

  const auto to_the_end = [&](u32 lba) {
    return static_cast<u32>((kImageSectors - lba) * kSectorSize);
  };
  std::vector<u8> image = wide(to_the_end);
  u32 first;
  std::copy_n(RecordOf(image, "D000") + 2, 4, reinterpret_cast<u8*>(&first));
  const std::string damage =
      Format("the directory D000 is recorded as %u bytes, more than any disc's directory needs",
             to_the_end(first));
  const auto [error, reads] = CheckWatched(image, kImageSize);
  EXPECT_EQ(error, "damaged or incomplete: " + damage);
  EXPECT_LT(reads, 100u);

  u64 lookup_reads = 0;
  DiscImage disc;
  disc.OpenSource(
      std::make_unique<WatchedSource>(image, kImageSize, std::set<u64>{}, lookup_reads));
  std::vector<u8> bytes;
  std::string said;
  EXPECT_EQ(ReadDiscFileOrFault(disc, "D000/E.TXT", bytes, &said), DiscFileFault::kDamaged);
  EXPECT_EQ(said, damage);
  EXPECT_LT(lookup_reads, 100u);

  // Each of these lies inside the image and overlaps the next: they hold no more sectors than one
  // of them and the few before it.
  const auto [largest_error, largest_reads] =
      CheckWatched(wide([](u32) { return kLargestDirectory; }), kImageSize);
  EXPECT_EQ(largest_error, "");
  EXPECT_LT(largest_reads, SectorsFor(kLargestDirectory) + 1000);
}

// The root lists a directory of one sector that uses only its first 100 bytes, and another of two
// sectors whose second is that sector: the records past the first 100 bytes are the second's, and
// are checked, in whichever order the root lists the two. A place that a record names again as
// larger is walked as far as the larger says, also when it was walked before.
TEST(BootCheck, ChecksEveryRecordOfDirectoriesThatShareASector) {
  std::vector<u8> sound = test::IsoBuilder().Boot("SLUS_299.06", AsBytes("abc")).Build();
  const u32 root = static_cast<u32>(sound.size() / kSectorSize - 1);
  const u32 first = root + 1, shared = root + 2;
  PutRecords(sound, first, 0, {Record("AGAIN", first, 2 * kSectorSize, true)});
  PutRecords(sound, shared, 0,
             {Record({"\0", 1}, shared, 100, true), Record("\1", root, kSectorSize, true)});
  // A nameless record of 12 bytes, then, at byte 80, one that runs past the 100 bytes.
  sound[shared * kSectorSize + 68] = 12;
  PutRecords(sound, shared, 80, {Record("FAR.BIN;1", 0xFFFFFF00, kSectorSize, false)});

  const auto lists = [&](std::vector<std::vector<u8>> records) {
    std::vector<u8> image = sound;
    PutRecords(image, root, EndOfRecords(image, root), records);
    return CheckWatched(image, image.size());
  };
  const auto far = [](const char* directory) {
    return Format("damaged or incomplete: %s\\FAR.BIN does not lie inside the image", directory);
  };
  const auto b = Record("B", shared, 100, true),
             data = Record("DATA", first, 2 * kSectorSize, true);
  EXPECT_EQ(lists({b}).first, "");
  // The shared sector is read once, whichever directory is listed first.
  const auto [b_first, b_first_reads] = lists({b, data});
  const auto [data_first, data_first_reads] = lists({data, b});
  EXPECT_EQ(b_first, far("DATA"));
  EXPECT_EQ(data_first, far("DATA"));
  EXPECT_EQ(b_first_reads, data_first_reads);
  EXPECT_EQ(lists({Record("SMALL", first, kSectorSize, true), data}).first, far("SMALL"));
  // SMALL's one sector names its own place as two sectors long: AGAIN.
  EXPECT_EQ(lists({Record("SMALL", first, kSectorSize, true)}).first, far("SMALL"));
}

// The walk keeps one entry for each place that records name, and no more places than a file
// system can number.
TEST(BootCheck, RefusesMoreDirectoriesThanAFileSystemCanNumber) {
  std::vector<u8> sound = test::IsoBuilder().Boot("SLUS_299.06", AsBytes("abc")).Build();
  const u32 root = static_cast<u32>(sound.size() / kSectorSize - 1);
  const auto with_directories = [&](u32 count) {
    // A new root: the old one's records, then `count` empty directories, each in a place of its
    // own, and each named twice.
    std::vector<u8> image = sound;
    const u32 new_root = root + 1;
    std::vector<u8> records(&image[root * kSectorSize],
                            &image[root * kSectorSize] + EndOfRecords(image, root));
    u32 lba = new_root;
    size_t used = records.size();
    for (u32 i = 0; i < 2 * count; ++i) {
      const std::vector<u8> record =
          Record(Format("D%05u", i % count), 1'000'000 + i % count, 0, true);
      if (used + record.size() > kSectorSize) {
        PutRecords(image, lba++, 0, {records});
        records.clear();
        used = 0;
      }
      records.insert(records.end(), record.begin(), record.end());
      used += record.size();
    }
    PutRecords(image, lba++, 0, {records});
    const u32 size = (lba - new_root) * kSectorSize;
    u8* descriptor_root = &image[kVolumeDescriptorSector * kSectorSize + 156];
    std::copy_n(reinterpret_cast<const u8*>(&new_root), 4, descriptor_root + 2);
    std::copy_n(reinterpret_cast<const u8*>(&size), 4, descriptor_root + 10);
    return CheckWatched(image, image.size()).first;
  };
  // The root is one of them.
  EXPECT_EQ(with_directories(kMostDirectories - 1), "");
  EXPECT_EQ(with_directories(kMostDirectories),
            "damaged or incomplete: the file system names more than 65536 directories");
}

// A boot file recorded as 80,000,000 bytes, in an image whose sectors after the first few hold
// zeros: its headers and segment lie in its first sector. The check reads only those, or, for a
// digest, the whole file once, a piece at a time; the loader reads only those as well.
TEST(BootCheck, ReadsTheBootFileOnlyAsFarAsItNeeds) {
  constexpr u32 kRecorded = 80'000'000;
  const std::vector<u8> executable = test::BuildElf(0x1000, {{0x1000, {1, 2, 3, 4}, 8}});
  std::vector<u8> image = test::IsoBuilder().Boot("SLUS_299.06", executable).Build();
  SetField(image, "SLUS_299.06", 10, kRecorded);
  const u64 size = (FieldOf(image, "SLUS_299.06", 2) + SectorsFor(kRecorded)) * kSectorSize;

  u64 largest = 0;
  const auto [named, named_reads] = CheckWatched(image, size, {}, "", &largest);
  EXPECT_EQ(named, "");
  EXPECT_LT(named_reads, 20u);

  // The file runs on over the sectors after it, and then over zeros.
  std::vector<u8> contents(kRecorded);
  const u64 start = u64{FieldOf(image, "SLUS_299.06", 2)} * kSectorSize;
  std::copy(image.begin() + start, image.end(), contents.begin());
  Sha256 hash;
  hash.Update(contents);
  const auto [digested, digested_reads] = CheckWatched(image, size, {}, kDigestOfAbc, &largest);
  EXPECT_EQ(digested, "SLUS_299.06 checksum mismatch (bad dump or unsupported revision; got " +
                          ToHex(hash.Finish()).substr(0, 12) + "...)");
  EXPECT_LT(digested_reads, SectorsFor(kRecorded) + 20);
  EXPECT_LE(largest, u64{1} << 20);

  u64 load_reads = 0;
  DiscImage disc;
  disc.OpenSource(std::make_unique<WatchedSource>(image, size, std::set<u64>{}, load_reads));
  IsoFile file;
  ASSERT_EQ(FindDiscFileOrFault(disc, ParseSystemCnf(disc), file), DiscFileFault::kNone);
  load_reads = 0;
  std::string problem;
  const std::optional<ElfFile> elf = ReadElfFile("BOOT", ElfSourceOnDisc(disc, file), problem);
  ASSERT_TRUE(elf) << problem;
  EXPECT_EQ(LoadedByte(*elf, 0x1003), 4);
  EXPECT_EQ(LoadedByte(*elf, 0x1004), 0);
  EXPECT_LT(load_reads, 5u);
}

TEST(BootCheck, NamesTheRootWhereTheBootLineNamesIt) {
  DiscImage disc;
  disc.OpenMemory(test::IsoBuilder().AddText("SYSTEM.CNF", "BOOT2 = cdrom0:\\\r\n").Build());
  std::string error;
  EXPECT_FALSE(CheckBootDisc(disc, "SLUS_299.06", "", &error));
  EXPECT_EQ(error, "boots the root directory instead of SLUS_299.06");
  // As a developer's start checks it, by the name that the disc gives.
  EXPECT_FALSE(CheckBootDisc(disc, BootFileName(ParseSystemCnf(disc)), "", &error));
  EXPECT_EQ(error, "damaged or incomplete: the root directory is not an ELF file");
  EXPECT_EQ(BootFileLabel("\\;1"), "\\;1");
}

}  // namespace
}  // namespace ps2host
