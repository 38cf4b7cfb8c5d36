// Images made by xorriso and chdman, the tools that players' images come from.
#include <gmock/gmock.h>

#include <random>

#include "base/byte_reader.h"
#include "base/sha256.h"
#include "base/text.h"
#include "runtime/services/disc/boot_check.h"
#include "runtime/services/disc/iso9660.h"
#include "support/disc/iso_builder.h"
#include "support/files/scratch.h"

namespace ps2host {
namespace {

using testing::HasSubstr;

// Builds one small ISO with xorriso, repackages it as CUE with BIN and as CHD, and requires the
// disc reader to return the same sectors from each form and to refuse damaged copies with a
// fitting message. The constructor leaves the ISO's bytes in iso_, the reference for the
// comparisons. Cue and Chd write the other forms, Problem opens an image and runs the boot check
// on it. These helpers reuse their file names, so a test that needs an earlier image later must
// hold its bytes in memory.
class RealImage : public testing::Test {
 protected:
  RealImage() {
    // A slow wave with a little noise, which every codec can shrink and so none passes over.
    std::mt19937 random(1);
    // Each pass adds a zero and a value that rises by one every 64 passes and wraps at 256,
    // 300,000 bytes in all. The fixed seed gives every test the same bytes.
    for (u32 i = 0; i < 150'000; ++i) {
      executable_.insert(executable_.end(), {0, static_cast<u8>(i / 64 + random() % 2)});
    }
    directory_.Write("files/SYSTEM.CNF", "BOOT2 = cdrom0:\\Z\\SLUS_299.06;1\r\n");
    directory_.Write("files/Z/SLUS_299.06", executable_);
    test::RunTool("xorriso",
                  {"-as", "mkisofs", "-quiet", "-no-pad", "-o", iso_path_, directory_ / "files"});
    iso_ = test::ReadBytes(iso_path_);
  }

  std::string Cue(const std::string& track_lines, std::span<const u8> bin) {
    directory_.Write("the disc.bin", bin);
    return directory_.Write("disc.cue", "FILE \"the disc.bin\" BINARY\n" + track_lines);
  }

  // A mode ending in 2048 takes the ISO's bytes as they are. Otherwise the fifth character gives
  // the sector mode, so MODE2/2352 asks for raw sectors of mode 2.
  std::string Cue(const std::string& mode = "MODE1/2048") {
    return Cue("TRACK 01 " + mode + "\nINDEX 01 00:00:00\n",
               mode.ends_with("2048") ? iso_ : test::ToRawSectors(iso_, mode[4] - '0'));
  }

  std::string Chd(const char* command, const std::string& input, const char* codec) {
    const std::string path = directory_ / "disc.chd";
    test::RunTool(GV2_CHDMAN, {command, "-f", "-np", "1", "-i", input, "-o", path, "-c", codec});
    return path;
  }

  // What the player would be told; empty for a good image.
  std::string Problem(const std::string& path) {
    DiscImage disc;
    std::string error;
    if (disc.Open(path, &error)) {
      CheckBootDisc(disc, "Z\\SLUS_299.06", Sha256HexDigest(executable_), &error);
    }
    return error;
  }

  void ExpectTheSameDisc(const std::string& path) {
    EXPECT_EQ(Problem(path), "");
    DiscImage disc;
    ASSERT_TRUE(disc.Open(path));
    std::vector<u8> sectors(u64{disc.SectorCount()} * kSectorSize);
    ASSERT_TRUE(ReadDiscSectors(disc, 0, disc.SectorCount(), sectors.data()));
    // Vectors of different lengths are unequal, so a wrong sector count fails here too.
    EXPECT_TRUE(sectors == iso_);
  }

  const test::ScratchDirectory directory_;
  const std::string iso_path_ = directory_ / "disc.iso";
  std::vector<u8> executable_;
  std::vector<u8> iso_;
};

TEST_F(RealImage, ReadsTheSameAsIsoAndAsCueWithBin) {
  ExpectTheSameDisc(iso_path_);
  for (const char* mode : {"MODE1/2048", "MODE1/2352", "MODE2/2352"}) {
    SCOPED_TRACE(mode);
    ExpectTheSameDisc(Cue(mode));
    ExpectTheSameDisc(Chd("createcd", Cue(mode), "cdzl"));
  }
}

TEST_F(RealImage, ReadsTheSameInEveryCodec) {
  for (const char* codec : {"cdlz", "cdzl", "cdzs", "cdfl", "none"}) {
    SCOPED_TRACE(codec);
    ExpectTheSameDisc(Chd("createcd", Cue("MODE2/2352"), codec));
  }
  for (const char* codec : {"lzma", "zlib", "zstd", "huff", "flac", "none"}) {
    SCOPED_TRACE(codec);
    ExpectTheSameDisc(Chd("createdvd", iso_path_, codec));
  }
}

TEST_F(RealImage, SkipsAPregapOnlyWhenItIsStored) {
  std::vector<u8> bin = test::ToRawSectors(iso_, 2);
  // PREGAP describes two seconds that the BIN does not hold, so the BIN already starts with sector
  // 0.
  const char* left_out = "TRACK 01 MODE2/2352\nPREGAP 00:02:00\nINDEX 01 00:00:00\n";
  ExpectTheSameDisc(Chd("createcd", Cue(left_out, bin), "cdzl"));

  // Two seconds of 75 sectors each make the 150 that now lie between INDEX 00 and INDEX 01. A
  // reader that failed to skip them would return 0xAA for sector 0.
  bin.insert(bin.begin(), 150 * kRawSectorSize, 0xAA);
  const char* stored = "TRACK 01 MODE2/2352\nINDEX 00 00:00:00\nINDEX 01 00:02:00\n";
  ExpectTheSameDisc(Chd("createcd", Cue(stored, bin), "cdzl"));
}

TEST_F(RealImage, ExplainsATruncatedDamagedOrForeignImage) {
  const auto cut = [this](std::vector<u8> bytes) {
    bytes.resize(bytes.size() / 2);
    return directory_.Write("cut.img", bytes);
  };
  const auto scratched = [this](std::vector<u8> bytes) {
    // An exclusive or changes the byte whatever its value. In the ISO the middle lies within the
    // boot file, which fills most of the image, so the checksum is what tells.
    bytes[bytes.size() / 2] ^= 0x10;
    return directory_.Write("scratched.img", bytes);
  };
  EXPECT_THAT(Problem(cut(iso_)), HasSubstr("damaged or incomplete: "));
  EXPECT_THAT(Problem(scratched(iso_)), HasSubstr("checksum mismatch"));

  const std::vector<u8> chd = test::ReadBytes(Chd("createdvd", iso_path_, "zlib"));
  EXPECT_EQ(Problem(cut(chd)), "the CHD is damaged or incomplete");
  EXPECT_THAT(Problem(scratched(chd)), HasSubstr("damaged or incomplete: "));
  // Stored as they are, the hunks follow the map, which a cut leaves whole.
  const std::vector<u8> plain = test::ReadBytes(Chd("createdvd", iso_path_, "none"));
  EXPECT_THAT(Problem(cut(plain)),
              testing::MatchesRegex("the CHD is damaged or incomplete: hunk [0-9]+ of [0-9]+ "
                                    "cannot be read"));

  const std::string music = Cue("TRACK 01 AUDIO\nINDEX 01 00:00:00\n", test::ToRawSectors(iso_, 1));
  EXPECT_EQ(Problem(Chd("createcd", music, "cdzl")), "the CHD's first track is not a data track");
}

TEST_F(RealImage, RefusesAChdMapWithAnImpossibleCode) {
  std::vector<u8> chd = test::ReadBytes(Chd("createdvd", iso_path_, "zlib"));
  // The header keeps the map's offset as eight big-endian bytes at 40. The code lengths start 16
  // bytes into the map.
  const u64 map_offset = ByteReader(chd).Seek(40).ReadBigEndian<u64>();
  // Only two codes can be one bit long, 0 and 1, so sixteen of them cannot form a decoder.
  std::fill_n(&chd[map_offset + 16], 16, 0x11);  // sixteen Huffman codes of one bit each
  EXPECT_THAT(Problem(directory_.Write("damaged.chd", chd)), HasSubstr("the CHD cannot be read"));
}

// The search for a CD's track, which a DVD lacks, went round such a chain for ever.
TEST_F(RealImage, RefusesAChdWhoseMetadataChainComesBack) {
  const std::vector<u8> sound = test::ReadBytes(Chd("createdvd", iso_path_, "zlib"));
  const u64 first = ByteReader(sound).Seek(48).ReadBigEndian<u64>();
  ASSERT_NE(first, 0u);
  // The first entry links to itself, then the same through an entry placed after the file's end.
  for (const u64 next : {first, u64{sound.size()}}) {
    std::vector<u8> chd = sound;
    // An entry keeps the next one's offset at its byte 8, big-endian, so i = 0 writes the top
    // byte.
    for (int i = 0; i < 8; ++i) chd[first + 8 + i] = static_cast<u8>(next >> (56 - 8 * i));
    if (next != first) {
      // Sixteen bytes are just enough for an entry's header, whose last eight will link back to
      // the first.
      chd.resize(chd.size() + 16);
      for (int i = 0; i < 8; ++i) chd[next + 8 + i] = static_cast<u8>(first >> (56 - 8 * i));
    }
    EXPECT_EQ(Problem(directory_.Write("looped.chd", chd)), "the CHD is damaged or incomplete");
  }
}

TEST_F(RealImage, SurvivesAnyDamagedByteOfAChdHeader) {
  for (const char* codec : {"cdzl", "none"}) {
    const std::vector<u8> sound = test::ReadBytes(Chd("createcd", Cue(), codec));
    for (size_t offset = 8; offset < 64; ++offset) {
      for (const u8 value : {0x00, 0x01, 0xFF}) {
        std::vector<u8> chd = sound;
        chd[offset] = value;
        const std::string problem = Problem(directory_.Write("damaged.chd", chd));
        // For a changed header any answer will do, as long as Problem returns. The image must pass
        // only when the value written was there already.
        if (chd == sound) {
          EXPECT_EQ(problem, "");
        }
      }
    }
  }
}

}  // namespace
}  // namespace ps2host
