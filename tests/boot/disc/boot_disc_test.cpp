// The made-up boot disc, read back by the disc reader, and its CHD checked by the format's own
// tool.
#include <gmock/gmock.h>

#include <algorithm>
#include <cstring>

#include "base/sha256.h"
#include "base/text.h"
#include "lifted/system/files/routines.h"
#include "runtime/services/disc/boot_check.h"
#include "runtime/services/disc/disc_image.h"
#include "runtime/services/disc/iso9660.h"
#include "runtime/services/disc/start_needs.h"
#include "support/boot_disc/boot_disc.h"
#include "support/boot_disc/mission.h"
#include "support/boot_disc/movies.h"
#include "support/disc/chd_writer.h"
#include "support/disc/sha1.h"
#include "support/files/scratch.h"
#include "support/video/streams.h"

namespace ps2host {
namespace {

using testing::HasSubstr;

std::vector<u8> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

std::string Hex(std::span<const u8> digest) {
  std::string text;
  for (const u8 byte : digest) text += Format("%02x", byte);
  return text;
}

TEST(Sha1, MatchesTheStandardsExamples) {
  EXPECT_EQ(Hex(test::Sha1({})), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
  EXPECT_EQ(Hex(test::Sha1(Bytes("abc"))), "a9993e364706816aba3e25717850c26c9cd0d89d");
  // Two blocks of padding.
  EXPECT_EQ(Hex(test::Sha1(Bytes("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"))),
            "84983e441c3bd26ebaae4aa1f95129e5e54670f1");
}

class BootDisc : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    iso_ = new std::vector<u8>(test::MakeBootDisc());
    // The start's check asks for the archive that the game looks for, as in the game's port.
    DataArchiveNameAddress = (&lifted::DataArchiveName).address;
  }
  static void TearDownTestSuite() {
    delete iso_;
    DataArchiveNameAddress = 0;
  }

  // Opens the disc from a file of the given name and reads every sector.
  std::vector<u8> ReadBack(const std::string& name, std::span<const u8> contents) {
    DiscImage disc;
    std::string error;
    EXPECT_TRUE(disc.Open(directory_.Write(name, contents), &error)) << error;
    EXPECT_TRUE(CheckBootDisc(disc, test::kBootExecutableName, "", &error)) << error;
    std::vector<u8> sectors(u64{disc.SectorCount()} * kSectorSize);
    EXPECT_TRUE(ReadDiscSectors(disc, 0, disc.SectorCount(), sectors.data()));
    return sectors;
  }

  static std::vector<u8>* iso_;
  const test::ScratchDirectory directory_;
};
std::vector<u8>* BootDisc::iso_ = nullptr;

TEST_F(BootDisc, BootsItsExecutableAndHoldsTheArchive) {
  DiscImage disc;
  ASSERT_TRUE(disc.Open(directory_.Write("boot.iso", *iso_)));
  EXPECT_EQ(BootFileName(ParseSystemCnf(disc)), test::kBootExecutableName);

  std::vector<u8> file;
  ASSERT_TRUE(ReadDiscFile(disc, "\\DATA.BIN;1", file));
  EXPECT_TRUE(file == test::MakeDataArchive());
  ASSERT_TRUE(ReadDiscFile(disc, ParseSystemCnf(disc), file));
  EXPECT_EQ(Sha256HexDigest(file), Sha256HexDigest(test::MakeBootExecutable()));
  ASSERT_TRUE(ReadDiscFile(disc, "\\M\\CORE00.IRX;1", file));
}

TEST_F(BootDisc, ItsChdReadsAsTheSameSectors) {
  const std::vector<u8> chd = test::ToChd(*iso_);
  EXPECT_TRUE(ReadBack("boot.chd", chd) == *iso_);

  // The format's own tool takes it too: it reads the track back through the metadata and the
  // hunks, and the checksums that it works out for a compressed copy are the ones we wrote.
  test::RunTool(GV2_CHDMAN, {"extractcd", "-f", "-i", directory_ / "boot.chd", "-o",
                             directory_ / "out.cue", "-ob", directory_ / "out.bin"});
  EXPECT_TRUE(test::ReadBytes(directory_ / "out.bin") == *iso_);
  test::RunTool(GV2_CHDMAN, {"copy", "-f", "-i", directory_ / "boot.chd", "-o",
                             directory_ / "copy.chd", "-c", "cdzl"});
  const auto checksums = [&](const char* name) {
    std::string lines;
    const std::string info = test::RunTool(GV2_CHDMAN, {"info", "-i", directory_ / name});
    for (const std::string_view line : Split(info, '\n')) {
      if (line.find("SHA1:") != line.npos) lines += std::string(line) + "\n";
    }
    return lines;
  };
  EXPECT_THAT(checksums("boot.chd"), HasSubstr("Data SHA1:"));
  EXPECT_EQ(checksums("boot.chd"), checksums("copy.chd"));
}

TEST_F(BootDisc, ADiscOfAnOddNumberOfSectorsFillsItsLastHunk) {
  // Not a multiple of the four frames that a track is rounded to, nor of a hunk's eight.
  std::vector<u8> image(*iso_);
  const u64 sectors = (image.size() / kSectorSize + 8) / 8 * 8 + 5;
  image.resize(sectors * kSectorSize, 0x5A);
  EXPECT_TRUE(ReadBack("odd.chd", test::ToChd(image)) == image);
}

// What the start-up reads of the executable, at the guest addresses of its segments.
u32 WordAt(std::span<const u8> elf, u32 address) {
  u32 segments = 0, offset = 0, word = 0;
  std::memcpy(&segments, &elf[28], 4);
  for (u32 i = 0; i < elf[44]; ++i) {
    u32 header[6];
    std::memcpy(header, &elf[segments + 32 * i], sizeof header);
    if (address >= header[2] && address < header[2] + header[4])
      offset = header[1] + address - header[2];
  }
  std::memcpy(&word, &elf[offset], 4);
  return word;
}

std::string TextAt(std::span<const u8> elf, u32 address) {
  std::string text;
  for (u32 at = address;; ++at) {
    const char character = static_cast<char>(WordAt(elf, at) & 0xFF);
    if (character == 0) return text;
    text += character;
  }
}

TEST_F(BootDisc, TheExecutableHoldsWhatTheStartUpReads) {
  const std::vector<u8> elf = test::MakeBootExecutable();
  EXPECT_EQ(TextAt(elf, 0x4C8F38), "\\DATA.BIN;1");
  EXPECT_EQ(TextAt(elf, 0x4C8F20), "cdrom0:\\IOPRP00.IMG;1");
  EXPECT_EQ(TextAt(elf, 0x4C9228), "cdrom0:\\M\\CORE10.IRX;1");
  EXPECT_EQ(TextAt(elf, 0x4C9248), "CORE10 did not load\n");
  EXPECT_EQ(WordAt(elf, 0x4C8EC0 + 4 * 5), 0x1002DCu);
  EXPECT_EQ(WordAt(elf, 0x4C9620 + 4 * 2), 0x10644Cu);
  EXPECT_EQ(WordAt(elf, 0x4D6A90), 0x43200000u);  // 160.0
  // The 2D packet buffers: two 4096-byte halves in the scratchpad, clear of the staging words at
  // its start and of each other. Left zero, the drawers write their packets to the bottom of main
  // memory and the GIF reads the scratchpad's staging words as packets.
  const u32 half0 = WordAt(elf, 0x4D93E8), half1 = WordAt(elf, 0x4D93EC);
  for (const u32 half : {half0, half1}) {
    EXPECT_EQ(half & 0xF, 0u) << std::hex << half;
    EXPECT_GE(half, 0x70000100u) << std::hex << half;
    EXPECT_LE(half + 0x1000, 0x70004000u) << std::hex << half;
  }
  EXPECT_GE(half0 > half1 ? half0 - half1 : half1 - half0, 0x1000u);
}

// Image 7's directory entry and the fixed places of images 0 to 6, as the boot sequence reads them.
TEST_F(BootDisc, TheSplashesLieWhereTheBootSequenceLooks) {
  const std::vector<u8> archive = test::MakeDataArchive();
  u32 first_sector = 0, boot_images = 0, image7 = 0;
  std::memcpy(&first_sector, &archive[0], 4);
  boot_images = (first_sector + 32) * 2048;
  std::memcpy(&image7, &archive[boot_images + 0x80], 4);
  EXPECT_EQ(image7, 0x2804D0u + 5 * 0x4420);  // behind the start menu's five rows

  const std::vector<u32> first = test::SplashPicture(1), second = test::SplashPicture(2);
  const auto shown = [&](u32 pixels, u32 clut, u32 x, u32 y) {
    const u8 index = archive[boot_images + pixels + y * 1024 + x];
    const u32 stored = (index & ~0x18u) | (index & 0x08) << 1 | (index & 0x10) >> 1;
    u32 colour = 0;
    std::memcpy(&colour, &archive[boot_images + clut + 4 * stored], 4);
    return colour;
  };
  for (const auto [x, y] : {std::pair{0u, 0u}, {639u, 511u}, {333u, 257u}, {40u, 31u}}) {
    EXPECT_EQ(shown(image7 + 0x20, image7 + 0x20 + 0x80000, x, y), first[y * 640 + x]);
    EXPECT_EQ(shown(0xB0, 0x800B0, x, y), second[y * 640 + x]);
  }
  EXPECT_NE(first[0], first[40]);
  EXPECT_NE(second[0], second[8]);
}

// Item 0 of each of the menus' fourteen classes, by the executable's file bases: a file of the
// archive whose kind list names two 32 KB model blocks, each a single node without a pose of its
// own, a child or a sibling, which screen I's previews walk and hang on its machines; then the
// part's record, which the menus' start and the garage read, with its armour in the four main
// slots.
TEST_F(BootDisc, EachMenuClassesFirstFileHoldsTwoModelsOfOneNodeAndThePartsRecord) {
  const std::vector<u8> elf = test::MakeBootExecutable();
  const std::vector<u8> archive = test::MakeDataArchive();
  const auto word = [&](size_t at) {
    u32 value = 0;
    if (at + 4 <= archive.size()) std::memcpy(&value, &archive[at], 4);
    return value;
  };
  for (u32 c = 0; c < 14; ++c) {
    const u32 file = WordAt(elf, 0x45EDA0 + 4 * c);
    ASSERT_LT(file, 8192u) << c;
    const size_t start = (word(8 * file) + 32) * 2048;
    ASSERT_GE(word(8 * file + 4) * 2048, 0x60u + 2 * 0x8000) << c;
    EXPECT_EQ(archive[start + 6], 2) << c;
    EXPECT_EQ(archive[start + 7], 2) << c;
    EXPECT_EQ(archive[start + 8], 3) << c;
    EXPECT_EQ(archive[start + 9], 0xFF) << c;
    for (u32 section = 0; section < 2; ++section) {
      EXPECT_EQ(word(start + 0x14 + 4 * section), 0x8000u) << c;
      const size_t node = start + word(start + 0x34 + 4 * section) + 0x10;
      EXPECT_EQ(word(node + 4) & 0xFFFF, 0xFFFFu) << c;
      EXPECT_EQ(word(node + 0x38), 0u) << c;
      EXPECT_EQ(word(node + 0x3C), 0u) << c;
    }
    const std::vector<u8> record = test::boot_disc::PartRecord(c);
    ASSERT_EQ(word(start + 0x1C), record.size()) << c;
    const size_t at = start + word(start + 0x3C);
    ASSERT_LE(at + record.size(), archive.size()) << c;
    EXPECT_TRUE(std::equal(record.begin(), record.end(), archive.begin() + at)) << c;
    const u16 armour = static_cast<u16>(archive[at + 0x80] | archive[at + 0x81] << 8);
    EXPECT_EQ(armour, c < 4 ? test::boot_disc::kPartArmour : 0) << c;
  }
}

// The boot sequence's movies as the disc holds them, and their video as the decoder gives it back:
// every picture, each macroblock in its one colour, the bands a macroblock further each picture.
TEST_F(BootDisc, TheMoviesDecodeToTheirMovingBands) {
  DiscImage disc;
  ASSERT_TRUE(disc.Open(directory_.Write("boot.iso", *iso_)));
  for (const auto& [path, shape] : {std::pair{"\\MOV\\A.PSS;1", test::boot_disc::kFirstMovie},
                                    {"\\MOV\\B.PSS;1", test::boot_disc::kSecondMovie}}) {
    SCOPED_TRACE(path);
    std::vector<u8> file;
    ASSERT_TRUE(ReadDiscFile(disc, path, file));
    EXPECT_TRUE(file == test::boot_disc::MakeMovie(shape));
    const std::vector<test::Picture> pictures =
        test::DecodeInChunks(test::boot_disc::MakeMovieVideo(shape), {2000});
    ASSERT_EQ(pictures.size(), shape.pictures);
    for (const u32 n : {0u, 1u, shape.pictures - 1}) {
      const test::Picture& picture = pictures[n];
      ASSERT_EQ(picture.width, 640u);
      ASSERT_EQ(picture.height, 448u);
      for (const auto [x, y] : {std::pair{0u, 0u}, {639u, 447u}, {17u, 35u}, {330u, 200u}}) {
        const test::boot_disc::MovieColour colour =
            test::boot_disc::MovieMacroblock(shape, n, x / 16, y / 16);
        EXPECT_EQ(picture.y[y * 640 + x], colour.y) << n << " " << x << "," << y;
        EXPECT_EQ(picture.cb[y / 2 * 320 + x / 2], colour.cb);
        EXPECT_EQ(picture.cr[y / 2 * 320 + x / 2], colour.cr);
      }
    }
    // From one picture to the next the bands move on by a macroblock, right or down.
    const auto luma = [&](u32 n, u32 along, u32 across) {
      return shape.bands_across ? pictures[n].y[across * 640 + along]
                                : pictures[n].y[along * 640 + across];
    };
    for (const u32 at : {8u, 40u, 200u}) {
      EXPECT_EQ(luma(1, at + 16, 100), luma(0, at, 100)) << at;
      EXPECT_NE(luma(1, at, 100), luma(0, at, 100)) << at;
    }
  }
}

}  // namespace
}  // namespace ps2host
