/*
 * Checks that a file lock has one holder at a time, first within one process by a nested scope,
 * then across two, where the platform_child program takes the lock, reports it on its output and
 * is killed.
 */
#include "platform/file_lock.h"

#include <gtest/gtest.h>

#include "base/files.h"
#include "platform/process.h"
#include "support/files/scratch.h"

namespace platform {
namespace {

TEST(FileLock, IsHeldByOneOpenAtATimeAndGoesWithItsFile) {
  const test::ScratchDirectory scratch;
  const std::string path = scratch / "lock";
  std::string error;
  {
    const auto held = FileLock::TryTake(path, error);
    ASSERT_TRUE(held) << error;
    EXPECT_FALSE(FileLock::TryTake(path, error));
    EXPECT_EQ(error, kLockHeld);
  }
  EXPECT_FALSE(ps2host::IsFile(path));
  EXPECT_TRUE(FileLock::TryTake(path, error)) << error;
  // The text may still be kLockHeld from the refusal above.
  error.clear();
  EXPECT_FALSE(FileLock::TryTake(scratch / "missing/lock", error));
  EXPECT_NE(error, kLockHeld);
  EXPECT_FALSE(error.empty());
}

// The child takes the lock and is killed, so it never lets go of it itself.
TEST(FileLock, IsLetGoWhenItsHolderIsKilled) {
  const test::ScratchDirectory scratch;
  const std::string path = scratch / "lock";
  std::string error;
  const auto child = Process::Start(
      ps2host::JoinPath(ps2host::ParentDirectory(ExecutablePath()), "platform_child"),
      {"locks", path}, {.output = ChildOutput::kCapture}, error);
  ASSERT_TRUE(child) << error;
  std::string output;
  // Output may come in pieces, and only the whole word shows that the child has the lock.
  while (output != "locked") {
    const std::optional<std::string> piece = child->Read();
    ASSERT_TRUE(piece) << "the child ended: " << output;
    output += *piece;
  }
  EXPECT_FALSE(FileLock::TryTake(path, error));
  EXPECT_EQ(error, kLockHeld);
  child->Kill();
  // Until the child has ended, its lock may still be held.
  child->Wait();
  EXPECT_TRUE(FileLock::TryTake(path, error)) << error;
}

}  // namespace
}  // namespace platform
