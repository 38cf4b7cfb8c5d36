#include <gtest/gtest.h>

#include <filesystem>

#include "base/files.h"
#include "support/files/scratch.h"
#include "updater/leftovers.h"
#include "updater/package.h"
#include "updater/release_service.h"

namespace gv2::updater {
namespace {

namespace fs = std::filesystem;

TEST(ListedSize, AddsTheFifthFieldOfEachLine) {
  EXPECT_EQ(ListedSize("drwxr-xr-x  0 0      0           0 Dec 29 05:24 d/\n"
                       "-rw-r--r--  0 ann    staff       6 Dec 29 05:24 d/a b.txt\r\n"
                       "-rw-r--r--  0 0      0      100000 Dec 29 05:24 d/big\n"),
            100006u);
  EXPECT_EQ(ListedSize(""), 0u);
  for (const char* unreadable : {"-rw-r--r--  0 0 0 many Dec 29 05:24 x\n", "d/a.txt\n",
                                 "- 0 0 0 18446744073709551615 x\n- 0 0 0 1 y\n"}) {
    EXPECT_EQ(ListedSize(unreadable), std::nullopt) << unreadable;
  }
}

// What came out of the archive is looked at before anything is installed: a link to a folder
// refuses the package also where the system shows it as that folder, as Windows does (and Wine, for
// its host's links). This tar lists one file and unpacks nothing: the tree is laid beforehand.
TEST(UnpackPackage, RefusesALinkToAFolderAmongWhatCameOut) {
  const test::ScratchDirectory scratch;
  const std::string listed = "GV2BH-PC-0.4/gv2bh.exe";
#ifdef _WIN32
  const std::string tar = scratch.Write(
      "tar.cmd", "@echo off\r\nif \"%~1\"==\"-tvf\" echo -rw-r--r-- 0 0 0 7 Dec 29 05:24 " +
                     listed + "\r\nif \"%~1\"==\"-tf\" echo " + listed + "\r\n");
#else
  const std::string tar =
      scratch.Write("tar", "#!/bin/sh\ncase $1 in -tvf) echo '-rw-r--r-- 0 0 0 7 Dec 29 05:24 " +
                               listed + "';; -tf) echo " + listed + ";; esac\n");
  fs::permissions(PathFromUtf8(tar), fs::perms::owner_all);
#endif
  scratch.Write("staging/new/" + listed, "new exe");
  scratch.Write("cards/card0.ps2", "card");
  test::MakeHostLink(test::ToolPath(scratch / "cards"), scratch / "staging/new/GV2BH-PC-0.4/cards");

  const UnpackResult result =
      UnpackPackage(PathFromUtf8(scratch / "staging"), PathFromUtf8(scratch / "p.zip"), "gv2bh.exe",
                    tar, Voice::kStartUp, 1 << 20);
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.error, "the download holds an unsafe path");
  test::RemoveOnHost(scratch / "staging/new/GV2BH-PC-0.4/cards");
}

#ifndef _WIN32
// Zeros pack small and unpack large: the archive is refused before anything comes out of it.
TEST(UnpackPackage, RefusesAnArchiveThatWouldUnpackPastTheLimit) {
  const test::ScratchDirectory scratch;
  const fs::path root = PathFromUtf8(scratch.path());
  fs::create_directories(root / "files");
  fs::resize_file(PathFromUtf8(scratch.Write("files/gv2bh", "")), 1 << 20);
  const std::string zip = ps2host::JoinPath(scratch.path(), "p.zip");
  ASSERT_EQ(std::system(("cd '" + scratch.path() + "/files' && bsdtar -a -cf '" + zip +
                         "' gv2bh >/dev/null 2>&1")
                            .c_str()),
            0)
      << "bsdtar makes the archive";
  ASSERT_LT(fs::file_size(PathFromUtf8(zip)), 64u << 10);

  const UnpackResult refused = UnpackPackage(root / "staging", PathFromUtf8(zip), "gv2bh", "bsdtar",
                                             Voice::kStartUp, 1 << 19);
  EXPECT_FALSE(refused.ok);
  EXPECT_EQ(refused.error, "the download would unpack to 1048576 bytes, more than 524288");
  EXPECT_TRUE(fs::is_empty(root / "staging" / "new"));

  EXPECT_TRUE(UnpackPackage(root / "staging", PathFromUtf8(zip), "gv2bh", "bsdtar", Voice::kStartUp,
                            1 << 20)
                  .ok);
}
#endif

}  // namespace
}  // namespace gv2::updater
