#include "platform/process.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "base/files.h"
#include "platform/environment.h"
#include "support/files/scratch.h"
#include "support/files/wall_clock.h"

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

#ifdef _WIN32
// How long a child may take to start, say something or end, under Wine on a busy machine: only a
// hang takes longer.
std::int64_t HangNs() {
  return std::chrono::nanoseconds(test::WallClockLimit(std::chrono::minutes(1))).count();
}

// A process that the child started keeps the child's end of the output open, as the host of a
// hidden child's console does under Wine when the child is killed while starting.
TEST(Process, OutputEndsWithTheChildThoughAProcessItStartedHoldsIt) {
  std::string error;
  const auto child = Process::Start(Child(), {"leaves"}, {.output = ChildOutput::kCapture}, error);
  ASSERT_TRUE(child) << error;
  std::string output;
  std::optional<std::string> piece;
  const std::int64_t deadline = MonotonicNs() + HangNs();
  while ((piece = child->Read(1'000'000'000)) && MonotonicNs() < deadline) output += *piece;
  const DWORD grandchild = std::strtoul(output.c_str(), nullptr, 10);
  if (const HANDLE hanging = OpenProcess(PROCESS_TERMINATE, FALSE, grandchild)) {
    TerminateProcess(hanging, 1);
    CloseHandle(hanging);
  }
  EXPECT_EQ(piece, std::nullopt) << "the output did not end with the child";
  EXPECT_NE(grandchild, 0u) << "the child's last output was lost: " << output;
  EXPECT_EQ(child->Wait(), 0);
}

// Under Wine a child killed while it starts leaves the host of its hidden console, which would hold
// our standard error, and so the test runner, for ever.
TEST(Process, AKillEndsWhatTheChildStarted) {
  std::string error;
  const auto child = Process::Start(Child(), {"starts"}, {.output = ChildOutput::kCapture}, error);
  ASSERT_TRUE(child) << error;
  std::string output;
  const std::int64_t deadline = MonotonicNs() + HangNs();
  while (output.empty() && MonotonicNs() < deadline) output += child->Read(1'000'000'000).value();
  const HANDLE grandchild = OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE,
                                        std::strtoul(output.c_str(), nullptr, 10));
  ASSERT_NE(grandchild, nullptr) << output;
  child->Kill();
  EXPECT_EQ(child->Wait(), 137);
  const bool ended =
      WaitForSingleObject(grandchild, static_cast<DWORD>(HangNs() / 1'000'000)) == WAIT_OBJECT_0;
  TerminateProcess(grandchild, 1);
  CloseHandle(grandchild);
  EXPECT_TRUE(ended) << "the child's own child outlived the kill";
}
#endif

// A child that inherited a handle on a file of ours, a log say, would keep it from being moved.
TEST(Process, AChildStartedWithoutInheritanceHoldsNoHandleOfOurs) {
  const test::ScratchDirectory scratch;
  std::FILE* file = std::fopen((scratch / "held").c_str(), "w");  // inheritable, as streams are
  ASSERT_NE(file, nullptr);
#ifdef _WIN32
  const auto handle = static_cast<unsigned long long>(_get_osfhandle(_fileno(file)));
#else
  const auto handle = static_cast<unsigned long long>(fileno(file));
#endif
  for (const bool inherit : {true, false}) {
    std::string error;
    const auto child = Process::Start(Child(), {"holds", std::to_string(handle)},
                                      {.inherit_handles = inherit}, error);
    ASSERT_TRUE(child) << error;
    EXPECT_EQ(child->Wait(), inherit ? 1 : 0) << inherit;
  }
  std::fclose(file);
}

TEST(Process, SaysWhyAProgramDoesNotStart) {
  std::string error;
  EXPECT_FALSE(Process::Start("no such program", {}, {}, error));
  EXPECT_NE(error, "");
}

#ifndef _WIN32
// Stands for the handlers that stop the parent's threads: in a child it tells the test it ran.
pid_t g_test_parent = 0;
int g_handler_ran_pipe = -1;
void ReportHandlerInChild() {
  if (getpid() == g_test_parent) return;
  const char ran = 'x';
  (void)!write(g_handler_ran_pipe, &ran, 1);
  _exit(0);
}

TEST(Process, AForkedChildEndingThroughExitSkipsTheParentsExitHandlers) {
  int pipe_ends[2];
  ASSERT_EQ(pipe(pipe_ends), 0);
  g_test_parent = getpid();
  g_handler_ran_pipe = pipe_ends[1];
  std::atexit(ReportHandlerInChild);
  EndForkedChildrenAtOnce();

  const pid_t child = fork();
  if (child == 0) std::exit(0);
  ASSERT_GT(child, 0);
  close(pipe_ends[1]);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  char ran = 0;
  EXPECT_EQ(read(pipe_ends[0], &ran, 1), 0) << "the parent's exit handler ran in the child";
  close(pipe_ends[0]);
}
#endif

#ifndef _WIN32
// A closed terminal or a display that went away must not end the process, but the programs that it
// starts expect the default: a shell cannot undo a signal that it was started ignoring.
TEST(Process, AWriteToAClosedPipeFailsAndAChildBeginsWithTheDefaultAgain) {
  IgnoreBrokenPipes();
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  close(ends[0]);
  errno = 0;
  EXPECT_EQ(write(ends[1], "x", 1), -1);
  EXPECT_EQ(errno, EPIPE);
  close(ends[1]);
  std::string error;
  const auto child = Process::Start("/bin/sh", {"-c", "kill -PIPE $$; exit 7"}, {}, error);
  ASSERT_TRUE(child) << error;
  EXPECT_EQ(child->Wait(), 128 + SIGPIPE);
}

// A file size limit is a full disk to the writer, in a death test's child so that the limit and
// the ignored signal stay there; the programs that it starts get the default back.
TEST(ProcessDeathTest, AWritePastTheFileSizeLimitFailsAndAChildBeginsWithTheDefaultAgain) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const test::ScratchDirectory scratch;
  const auto limited_writes = [path = scratch / "limited"] {
    FailWritesPastTheFileSizeLimit();
    const rlimit limit{4096, RLIM_INFINITY};
    setrlimit(RLIMIT_FSIZE, &limit);
    const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const std::string block(8192, 'x');
    errno = 0;
    const bool refused = write(file, block.data(), block.size()) == 4096 &&
                         write(file, block.data(), block.size()) == -1 && errno == EFBIG;
    std::string error;
    const auto child = Process::Start("/bin/sh", {"-c", "kill -XFSZ $$; exit 7"}, {}, error);
    std::_Exit(refused && child && child->Wait() == 128 + SIGXFSZ ? 42 : 1);
  };
  EXPECT_EXIT(limited_writes(), testing::ExitedWithCode(42), "");
}
#endif

// As when the display's library ends the process under a dialog, after a run that stopped with 2.
TEST(ProcessDeathTest, ALibrarysExitEndsWithTheChosenCode) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        ExitWithIfALibraryExits(5);
        ExitWithIfALibraryExits(2);
        std::exit(1);
      },
      testing::ExitedWithCode(2), "");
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
