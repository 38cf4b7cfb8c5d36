#include "platform/file.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "base/text.h"
#include "support/files/scratch.h"

namespace platform {
namespace {

TEST(File, UpdatesInPlaceAndReadsShortAtTheEnd) {
  const test::ScratchDirectory scratch;
  std::string error;
  const auto file = File::Open(scratch.Write("file", "abcd"), OpenMode::kUpdate, error);
  ASSERT_TRUE(file) << error;
  ASSERT_TRUE(file->WriteAt(3, ps2host::AsBytes("XY")));
  EXPECT_EQ(file->Size(), 5u);

  std::uint8_t buffer[8];
  ASSERT_EQ(file->ReadAt(2, buffer), 3u);
  EXPECT_EQ(ps2host::AsText(std::span(buffer, 3)), "cXY");
  EXPECT_EQ(file->ReadAt(std::uint64_t{1} << 32, buffer), 0u);  // Not offset 0 in 32 bits.
}

TEST(File, ModesProtectWhatIsThere) {
  const test::ScratchDirectory scratch;
  const std::string path = scratch.Write("file", "kept");
  std::string error;
  EXPECT_FALSE(File::Open(path, OpenMode::kCreateNew, error));
  EXPECT_FALSE(File::Open(scratch / "absent", OpenMode::kUpdate, error));
  EXPECT_FALSE(File::Open(path, OpenMode::kRead, error)->WriteAt(0, ps2host::AsBytes("lost")));
  EXPECT_EQ(test::ReadText(path), "kept");
}

#ifndef _WIN32
// Opening a pipe for reading would wait for a writer that never comes.
TEST(File, RefusesAPipeAtOnceInEveryMode) {
  const test::ScratchDirectory scratch;
  const std::string path = scratch / "pipe";
  ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
  for (const OpenMode mode : {OpenMode::kRead, OpenMode::kUpdate, OpenMode::kOverwrite}) {
    std::string error;
    EXPECT_FALSE(File::Open(path, mode, error));
    EXPECT_EQ(error, kNotAFile);
  }
  // A disc drive is a block device, whose size the system gives as 0: it is no file to read.
  const std::string drive = scratch.BlockDevice("drive");
  for (const std::string& device : {std::string("/dev/null"), drive}) {
    if (device.empty()) continue;
    SCOPED_TRACE(device);
    std::string error;
    EXPECT_FALSE(File::Open(device, OpenMode::kRead, error));
    EXPECT_EQ(error, kNotAFile);
  }
}
#endif

}  // namespace
}  // namespace platform
