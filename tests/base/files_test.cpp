/*
 * Replaces and reads whole files in scratch directories, and checks the folder around them as well
 * as the contents: a temporary file left behind would show up in the listings.
 */
#include "base/files.h"

#include <gmock/gmock.h>

#include "base/text.h"
#include "support/files/scratch.h"

namespace ps2host {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

TEST(Files, ReplacesAFileWithAJapaneseNameAndLeavesNothingBehind) {
  const test::ScratchDirectory scratch;
  const std::string path = scratch.Write("セーブ data/設定.ini", "the old, longer contents");
  std::string error;
  ASSERT_TRUE(ReplaceFileAtomically(path, AsBytes("new"), error)) << error;
  EXPECT_EQ(test::ReadText(path), "new");
  EXPECT_THAT(test::ListDirectory(ParentDirectory(path)), ElementsAre("設定.ini"));
}

TEST(Files, AFailedReplacementNamesTheFileAndCleansUp) {
  const test::ScratchDirectory scratch;
  scratch.Write("taken/by a directory", "");
  // The first path is a directory with a file in it, the second lies in a folder that does not
  // exist. The listing shows that the failure did not create that folder either.
  for (const std::string& path : {scratch / "taken", scratch / "missing/file"}) {
    std::string error;
    EXPECT_FALSE(ReplaceFileAtomically(path, AsBytes("new"), error));
    EXPECT_THAT(error, HasSubstr(path));
    EXPECT_THAT(test::ListDirectory(scratch.path()), ElementsAre("taken"));
  }
}

TEST(Files, RefusesWhatIsTooLargeOrNoFile) {
  const test::ScratchDirectory scratch;
  const std::string path = scratch.Write("five", "12345");
  std::string error;
  EXPECT_TRUE(ReadWholeFile(path, 5, error));
  EXPECT_FALSE(ReadWholeFile(path, 4, error));
  EXPECT_THAT(error, HasSubstr("larger than 4 bytes"));
  // The limit is generous here, so it is being a directory that fails the read, not the size.
  EXPECT_FALSE(ReadWholeFile(scratch.path(), 1 << 20, error));
}

}  // namespace
}  // namespace ps2host
