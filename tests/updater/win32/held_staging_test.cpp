// The clean-up of the staging folder while another program holds a file in it, as a virus scanner
// or the search indexer holds a freshly unpacked file: open, letting others remove it, so that a
// removal only marks it for deletion and it stays listed until the holder lets go; or holds the
// folder itself, which then cannot be removed when all that it held has gone. And the tests' own
// scratch folder, removed while a process that a test started still holds a file in it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <memory>
#include <set>
#include <string>

#include "base/files.h"
#include "base/path.h"
#include "platform/process.h"
#include "support/files/scratch.h"
#include "support/files/wall_clock.h"
#include "updater/leftovers.h"

namespace gv2::updater {
namespace {

namespace fs = std::filesystem;

std::set<std::string> Listed(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    names.insert(entry.path().lexically_relative(folder).generic_string());
  }
  return names;
}

// Holds `path` open in a process of its own until the holder is killed.
std::unique_ptr<platform::Process> Hold(const fs::path& path) {
  const std::string holder =
      ps2host::JoinPath(ps2host::ParentDirectory(platform::ExecutablePath()), "updater_hold_file");
  std::string error;
  auto process = platform::Process::Start(holder, {ps2host::FromPath(path)},
                                          {.output = platform::ChildOutput::kCapture}, error);
  if (!process) throw std::runtime_error(error);
  const std::int64_t limit_ns =
      std::chrono::nanoseconds(test::WallClockLimit(std::chrono::minutes(1))).count();
  std::string said;
  while (said.find("held") == std::string::npos) {
    const std::optional<std::string> more = process->Read(limit_ns);
    if (!more || more->empty()) throw std::runtime_error("the holder never held: " + said);
    said += *more;
  }
  return process;
}

TEST(HeldStaging, TheCleanUpReturnsWhileAFileIsHeldAndTheNextStartRemovesTheRest) {
  const struct {
    const char* held;
    std::set<std::string> left;  // beside the mark, while it is held
  } cases[] = {
      {"new/data/deep/pack.bin", {"new", "new/data", "new/data/deep", "new/data/deep/pack.bin"}},
      {"new/gv2bh.exe", {"new", "new/gv2bh.exe"}},
      {"gv2bh-2.1.zip", {"gv2bh-2.1.zip"}},
      {"", {}},  // the folder itself, as a prompt or a file manager open in it holds it
      {kStagingMark, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.held);
    test::ScratchDirectory scratch;
    const fs::path install = ps2host::ToPath(scratch / "install");
    const fs::path staging = install / kStagingFolder;
    std::string error;
    ASSERT_TRUE(MakeStagingFolder(install, error)) << error;
    scratch.Write("install/update/gv2bh-2.1.zip", "the package");
    scratch.Write("install/update/new/gv2bh.exe", "new exe");
    scratch.Write("install/update/new/Core.Dll", "new core");
    scratch.Write("install/update/new/data/deep/pack.bin", "new data");
    scratch.Write("install/update/new/data/other.bin", "more data");
    const auto holder = Hold(*c.held ? staging / ps2host::ToPath(c.held) : staging);

    auto cleaned =
        std::async(std::launch::async, [&] { RemoveRecordedLeftovers(install, nullptr); });
    const bool returned = cleaned.wait_for(test::WallClockLimit(std::chrono::minutes(1))) ==
                          std::future_status::ready;
    if (!returned) holder->Kill();  // which ends the hold, and with it the tries
    cleaned.get();
    if (!returned) {
      ADD_FAILURE() << "the clean-up did not return while another program held the file";
      continue;
    }

    std::set<std::string> left = c.left;
    left.insert(kStagingMark);
    EXPECT_EQ(Listed(staging), left);

    holder->Kill();
    holder->Wait();
    RemoveRecordedLeftovers(install, nullptr);
    if (c.held == std::string(kStagingMark)) {
      // Gone with the hold, it leaves the folder empty: that is in the way of no update.
      EXPECT_TRUE(fs::is_empty(staging));
      EXPECT_TRUE(MakeStagingFolder(install, error)) << error;
    } else {
      EXPECT_FALSE(fs::exists(staging));
    }
  }
}

// The removal of a scratch folder at a test's end tries each entry a few times and returns, leaving
// the held file and the folders on its way, which it names; once the hold ends they can go.
TEST(HeldScratch, ItsRemovalReturnsWhileAFileIsHeldAndNamesWhatStays) {
  auto scratch = std::make_unique<test::ScratchDirectory>();
  const fs::path folder = ps2host::ToPath(scratch->path());
  scratch->Write("run/data/held.bin", "held");
  scratch->Write("run/data/other.bin", "other");
  scratch->Write("run/log/output.txt", "output");
  scratch->Write("top.bin", "top");
  const auto holder = Hold(folder / "run/data/held.bin");

  testing::internal::CaptureStderr();
  auto removed = std::async(std::launch::async, [&] { scratch.reset(); });
  const bool returned =
      removed.wait_for(test::WallClockLimit(std::chrono::minutes(1))) == std::future_status::ready;
  if (!returned) holder->Kill();  // which ends the hold, and with it the tries
  removed.get();
  const std::string said = testing::internal::GetCapturedStderr();
  ASSERT_TRUE(returned) << "the removal did not return while another program held the file";

  EXPECT_EQ(Listed(folder), (std::set<std::string>{"run", "run/data", "run/data/held.bin"}));
  EXPECT_THAT(said, testing::HasSubstr("the scratch folder " + ps2host::FromPath(folder) +
                                       " stays, as another process holds it or what it lists:"));
  EXPECT_THAT(said, testing::HasSubstr("held.bin"));

  holder->Kill();
  holder->Wait();
  fs::remove_all(folder);
  EXPECT_FALSE(fs::exists(folder));
}

}  // namespace
}  // namespace gv2::updater
