// An install cut short, by a kill or a power cut, and the start that follows it: whatever the
// moment, that start finds the release before or the new one whole, and nothing of the install left
// over.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <string>

#include "base/files.h"
#include "platform/process.h"
#include "platform/wait.h"
#include "support/files/scratch.h"
#include "updater/leftovers.h"
#include "updater/package.h"

namespace gv2::updater {
namespace {

namespace fs = std::filesystem;

// A large file is shown by its size and hash, so that a failure prints a line and not megabytes.
std::string Describe(const std::string& contents) {
  if (contents.size() <= 64) return contents;
  return std::to_string(contents.size()) + " bytes, hash " +
         std::to_string(std::hash<std::string>()(contents));
}

using Tree = std::map<std::string, std::string>;

Tree TreeOf(const std::string& folder) {
  Tree files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    const std::string name = entry.path().lexically_relative(folder).generic_string();
    files[name] = entry.is_directory() ? "/" : Describe(test::ReadText(entry.path().string()));
  }
  return files;
}

std::string Noise(std::size_t size, u32 seed) {
  std::mt19937 random(seed);
  std::string bytes(size, '\0');
  for (char& byte : bytes) byte = static_cast<char>(random());
  return bytes;
}

struct Killed {};

class InterruptedInstall : public testing::Test {
 protected:
  // The executable is large enough that a kill at a random moment may find its copy under way.
  void Stage(std::size_t executable_size) {
    old_executable = Noise(executable_size, 1);
    new_executable = Noise(executable_size, 2);
    scratch.Write("staged/gv2bh.exe", new_executable);
    scratch.Write("staged/Core.Dll", "new core");
    scratch.Write("staged/readme.txt", "new readme");
    scratch.Write("staged/tools/new.dll", "new tool");
    before = {
        {"gv2bh.exe", Describe(old_executable)},
        {"Core.Dll", "old core"},
        {"readme.txt", "old readme"},
        {"pc_settings.ini", "aspect=16:9"},
        {"cards", "/"},
        {"cards/card0.ps2", "card"},
        {"notes.old", "mine"},
        {"backup.old", "/"},
    };
    after = before;
    after["gv2bh.exe"] = Describe(new_executable);
    after["Core.Dll"] = "new core";
    after["readme.txt"] = "new readme";
    after["tools"] = "/";
    after["tools/new.dll"] = "new tool";
  }

  // The release before, with the aside file of the update before that, which the next start
  // removes in either case.
  void MakeInstallation() {
    fs::remove_all(install);
    scratch.Write("install/gv2bh.exe", old_executable);
    scratch.Write("install/gv2bh.exe.old", "older exe");
    ASSERT_TRUE(RecordLeftovers(install, {"gv2bh.exe.old"}));
    scratch.Write("install/Core.Dll", "old core");
    scratch.Write("install/readme.txt", "old readme");
    scratch.Write("install/pc_settings.ini", "aspect=16:9");
    scratch.Write("install/cards/card0.ps2", "card");
    scratch.Write("install/notes.old", "mine");
    fs::create_directories(scratch / "install/backup.old");
  }

  // The next start's clean-up, and which release it leaves: 'o' the one before, 'n' the new one.
  char StartAgain() {
    RemoveRecordedLeftovers(install, nullptr);
    const Tree found = TreeOf(install);
    if (found == before) return 'o';
    if (found == after) return 'n';
    ADD_FAILURE() << "the installation is neither release:\n"
                  << testing::PrintToString(found) << "\nbefore:\n"
                  << testing::PrintToString(before) << "\nafter:\n"
                  << testing::PrintToString(after);
    return '?';
  }

  test::ScratchDirectory scratch;
  const std::string staged = scratch / "staged", install = scratch / "install";
  std::string old_executable, new_executable;
  Tree before, after;
};

// Stops the install before each of its changes in turn, as a kill would: no step undone, no
// destructor but those of the stack. The start after it undoes an install that had not yet made
// every new file whole beside its target, and finishes one that had.
TEST_F(InterruptedInstall, TheNextStartUndoesOrFinishesAnInstallCutShortAtAnyStep) {
  Stage(4096);
  for (const Voice voice : {Voice::kLauncher, Voice::kStartUp}) {
    MakeInstallation();
    int steps = 0;
    std::string error;
    const std::function<bool()> count = [&] { return ++steps, false; };
    ASSERT_TRUE(InstallStagedFiles(staged, install, error, voice, count)) << error;
    // Nothing of the install but the aside files that the running program may hold, and their
    // record.
    Tree installed = after;
    installed["gv2bh.exe.old"] = Describe(old_executable);
    installed["Core.Dll.old"] = "old core";
    installed[kLeftoversRecord] = "gv2bh.exe.old\nCore.Dll.old\n";
    Tree found = TreeOf(install);
    std::erase(found[kLeftoversRecord], '\r');  // a text file, with Windows's line ends there
    EXPECT_EQ(found, installed);
    EXPECT_EQ(StartAgain(), 'n');

    std::string outcomes;
    for (int stop = 0; stop < steps; ++stop) {
      SCOPED_TRACE("stopped before step " + std::to_string(stop));
      MakeInstallation();
      int step = 0;
      const std::function<bool()> kill = [&] {
        if (step++ == stop) throw Killed();
        return false;
      };
      EXPECT_THROW(InstallStagedFiles(staged, install, error, voice, kill), Killed);
      outcomes += StartAgain();
      EXPECT_EQ(StartAgain(), outcomes.back()) << "a second start changed it";
    }
    // The release before, up to the moment that the new one is whole beside it; the new one after.
    const std::size_t first_new = outcomes.find('n');
    EXPECT_NE(outcomes.find('o'), std::string::npos) << outcomes;
    ASSERT_NE(first_new, std::string::npos) << outcomes;
    EXPECT_EQ(outcomes.find_first_not_of('o'), first_new) << outcomes;
    EXPECT_EQ(outcomes.find_first_not_of('n', first_new), std::string::npos) << outcomes;
  }
}

std::string InstallChild() {
  return ps2host::JoinPath(ps2host::ParentDirectory(platform::ExecutablePath()),
                           "updater_install_child");
}

// Kills a real install process at random moments. The delays only spread the kill points, from
// before the install begins to after it ends: no outcome depends on how fast the machine is. They
// follow the fastest whole install yet: on a machine busy with other writes one install's flushes
// may take many times as long as the next one's, and an install that ends before its kill ends
// the wait.
TEST_F(InterruptedInstall, FiftyKillsAtRandomMomentsEachLeaveOneWholeRelease) {
  Stage(8 << 20);
  std::string error;
  MakeInstallation();
  const std::int64_t started = platform::MonotonicNs();
  auto whole = platform::Process::Start(InstallChild(), {staged, install}, {}, error);
  ASSERT_TRUE(whole) << error;
  ASSERT_EQ(whole->Wait(), 0);
  std::int64_t duration = platform::MonotonicNs() - started;
  ASSERT_EQ(StartAgain(), 'n');

  const u32 seed = static_cast<u32>(platform::MonotonicNs());
  std::printf("seed %u; an uninterrupted install took %lld ms\n", seed,
              static_cast<long long>(duration / 1'000'000));
  std::mt19937 random(seed);
  int finished = 0;
  std::string outcomes;
  for (int kill = 0; kill < 50; ++kill) {
    SCOPED_TRACE("kill " + std::to_string(kill) + ", seed " + std::to_string(seed));
    MakeInstallation();
    const std::int64_t start = platform::MonotonicNs();
    auto child = platform::Process::Start(InstallChild(), {staged, install}, {}, error);
    ASSERT_TRUE(child) << error;
    std::uniform_int_distribution<std::int64_t> delay(0, duration + duration / 4);
    std::optional<int> code = child->Wait(delay(random));
    if (!code) {
      child->Kill();
      code = child->Wait();
    } else if (code == 0) {
      duration = std::min(duration, platform::MonotonicNs() - start);
    }
    if (code == 0) ++finished;
    outcomes += StartAgain();
  }
  std::printf("outcomes %s; %d of 50 installs ended before their kill, the fastest in %lld ms\n",
              outcomes.c_str(), finished, static_cast<long long>(duration / 1'000'000));
}

}  // namespace
}  // namespace gv2::updater
