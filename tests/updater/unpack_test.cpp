#include <gtest/gtest.h>

#include <filesystem>

#include "base/files.h"
#include "support/files/scratch.h"
#include "updater/leftovers.h"
#include "updater/package.h"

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
