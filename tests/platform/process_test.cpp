#include "platform/process.h"

#include <gtest/gtest.h>

#include "base/files.h"
#include "platform/environment.h"
#include "support/files/scratch.h"

namespace platform {
namespace {

std::string Child() {
  return ps2host::JoinPath(ps2host::ParentDirectory(ExecutablePath()), "platform_child");
}

TEST(Process, PassesAwkwardArgumentsUnchanged) {
  const test::RunResult result =
      test::Run(Child(), {"", "two words", R"(say "hi")", R"(C:\a b\)", R"(\\")", "$HOME;%PATH%"});
  EXPECT_EQ(result.output, R"([][two words][say "hi"][C:\a b\][\\"][$HOME;%PATH%])");
  EXPECT_EQ(result.exit_code, 6);
}

TEST(Process, TimesOutOnAHungChildAndKillsIt) {
  std::string error;
  const auto child = Process::Start(Child(), {"hang"}, {.output = ChildOutput::kCapture}, error);
  ASSERT_TRUE(child) << error;
  EXPECT_EQ(child->Read(5'000'000), "");
  EXPECT_EQ(child->Wait(5'000'000), std::nullopt);
  child->Kill();
  EXPECT_EQ(child->Wait(), 137);
  EXPECT_EQ(child->Read(), std::nullopt);
}

TEST(Process, SaysWhyAProgramDoesNotStart) {
  std::string error;
  EXPECT_FALSE(Process::Start("no such program", {}, {}, error));
  EXPECT_NE(error, "");
}

TEST(Environment, KeepsUtf8AndTellsEmptyFromAbsent) {
  for (const char* value : {"設定", ""}) {
    SetEnv("GV2_TEST_VARIABLE", value);
    EXPECT_EQ(GetEnv("GV2_TEST_VARIABLE"), value);
  }
  UnsetEnv("GV2_TEST_VARIABLE");
  EXPECT_EQ(GetEnv("GV2_TEST_VARIABLE"), std::nullopt);
}

}  // namespace
}  // namespace platform
