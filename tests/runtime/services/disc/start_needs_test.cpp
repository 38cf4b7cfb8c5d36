// What the start's check asks of a disc beyond its boot file's name and checksum.
#include "runtime/services/disc/start_needs.h"

#include <gtest/gtest.h>

#include <random>

#include "base/sha256.h"
#include "base/text.h"
#include "runtime/services/disc/boot_check.h"
#include "support/disc/iso_builder.h"
#include "support/guest/elf_builder.h"

namespace ps2host {
namespace {

constexpr u32 kNameAddress = 0x2000;

class StartNeeds : public testing::Test {
 protected:
  StartNeeds() { DataArchiveNameAddress = kNameAddress; }
  ~StartNeeds() override { DataArchiveNameAddress = 0; }

  // A boot file whose data, loaded, holds `archive` at the name's address.
  static std::vector<u8> BootFile(std::string_view archive) {
    std::vector<u8> data = {archive.begin(), archive.end()};
    data.push_back(0);
    return test::BuildElf(
        0x1000, {{0x1000, {1, 2, 3, 4}, 4}, {kNameAddress, data, static_cast<u32>(data.size())}});
  }

  // The start's check of a disc that boots `executable` and holds the files named.
  static std::string Problem(std::span<const u8> executable,
                             std::initializer_list<const char*> files = {},
                             const std::string& digest = "") {
    test::IsoBuilder builder;
    builder.Boot("SLUS_299.06", executable);
    for (const char* file : files) builder.AddText(file, "archive");
    DiscImage disc;
    disc.OpenMemory(builder.Build());
    std::string error;
    const bool accepted = CheckBootDisc(disc, "SLUS_299.06", digest, &error);
    EXPECT_EQ(accepted, error.empty());
    return error;
  }
};

TEST_F(StartNeeds, TheDataArchiveMustBeWhereTheBootFileSaysTheGameLooks) {
  const std::string missing = "damaged or incomplete: the data archive DATA.BIN is not on the disc";
  const std::vector<u8> boot = BootFile("\\DATA.BIN;1");
  EXPECT_EQ(Problem(boot, {"DATA.BIN"}), "");
  EXPECT_EQ(Problem(boot, {"data.bin", "OTHER.BIN"}), "");
  EXPECT_EQ(Problem(boot, {}), missing);
  EXPECT_EQ(Problem(boot, {"DATA/DATA.BIN"}), missing);
  // The boot file's checksum does not stand in for the archive.
  EXPECT_EQ(Problem(boot, {}, Sha256HexDigest(boot)), missing);
  EXPECT_EQ(Problem(BootFile("\\PACK\\G.DAT;1"), {"PACK/G.DAT"}), "");
  EXPECT_EQ(Problem(BootFile("\\PACK\\G.DAT;1"), {"G.DAT"}),
            "damaged or incomplete: the data archive PACK\\G.DAT is not on the disc");

  // With no name at that address the game's search is for "", which finds the root directory.
  EXPECT_EQ(Problem(test::BuildElf(0x1000, {{0x1000, {1, 2, 3, 4}, 4}})), "");
  EXPECT_EQ(Problem(test::BuildElf(0x1000, {{kNameAddress, {}, 16}})), "");
  DataArchiveNameAddress = 0;  // a program whose port names no archive
  EXPECT_EQ(Problem(boot, {}), "");
}

TEST_F(StartNeeds, TheBootFileMustBeOneThatTheLoaderLoads) {
  std::vector<u8> noise(4096);
  std::mt19937 random(7);
  std::ranges::generate(noise, [&] { return static_cast<u8>(random()); });
  const std::vector<u8> boot = BootFile("\\DATA.BIN;1");
  const auto cut = [&](size_t size) { return std::vector(boot.begin(), boot.begin() + size); };

  const std::pair<std::vector<u8>, const char*> cases[] = {
      {noise, "SLUS_299.06 is not an ELF file"},
      {cut(40), "SLUS_299.06 is not an ELF file"},  // within the header
      {cut(52 + 10), "the program headers of SLUS_299.06 lie outside the file"},
      {cut(boot.size() - 1), "a segment of SLUS_299.06 lies outside the file"},
      {test::BuildElf(0, {{0x50000000, {1}, 1}}),
       "a segment of SLUS_299.06 lies outside guest memory"},
  };
  for (const auto& [file, reason] : cases) {
    EXPECT_EQ(Problem(file, {"DATA.BIN"}), std::string("damaged or incomplete: ") + reason)
        << reason;
  }
  // A boot file that the checksum shows to be the expected one is the game's own.
  EXPECT_EQ(Problem(noise, {}, Sha256HexDigest(noise)), "");
  EXPECT_EQ(Problem(noise, {}, std::string(64, '0')).substr(0, 29),
            "SLUS_299.06 checksum mismatch");
}

}  // namespace
}  // namespace ps2host
