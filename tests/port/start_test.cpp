#include <gmock/gmock.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <tuple>

#include "base/files.h"
#include "base/game_identity.h"
#include "base/log.h"
#include "base/notes.h"
#include "base/path.h"
#include "base/text.h"
#include "platform/console.h"
#include "platform/environment.h"
#include "platform/file.h"
#include "port/startup/directories.h"
#include "port/startup/disc_choice.h"
#include "port/startup/port_options.h"
#include "port/startup/start_paths.h"
#include "support/disc/iso_builder.h"
#include "support/files/scratch.h"

namespace ps2host {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::EndsWith;
using testing::Not;
using Arguments = std::vector<std::string>;

TEST(PortOptions, DecideHowTheProcessStarts) {
  LauncherHook = [](GameIdentity&) { return true; };
  const auto path_of = [](const Arguments& arguments) {
    const PortOptions options = ParsePortOptions(arguments);
    return options.NamesAnEmptyPath()    ? "usage"
           : options.IsDeveloperMode()   ? "developer"
           : options.TakesLauncherPath() ? "launcher"
                                         : "direct";
  };
  const std::pair<Arguments, const char*> cases[] = {
      {{}, "launcher"},
      {{"--game="}, "usage"},
      {{"--game", ""}, "usage"},
      {{"--game=", "--game=x.iso"}, "usage"},
      {{"--data=", "--game=x.iso"}, "usage"},
      {{"--data", "", "--game=x.iso"}, "usage"},
      {{"--game", "", "--game", "x.iso"}, "usage"},
      {{"--data=", "--data=d", "--game=x.iso"}, "usage"},
      {{"--game", "x.iso"}, "direct"},
      {{"--no-launcher"}, "direct"},
      {{"--no-launcher", "--game=x.iso", "--launcher"}, "launcher"},
      {{"--disc", "x.iso"}, "developer"},
      {{"--game"}, "usage"},
      {{"--game", "x.iso", "--data"}, "usage"},
  };
  for (const auto& [arguments, path] : cases) EXPECT_STREQ(path_of(arguments), path);
  platform::SetEnv("PS2HOST_NO_LAUNCHER", "1");
  EXPECT_STREQ(path_of({}), "direct");

  // The first option without a path, as it was typed.
  const std::tuple<Arguments, std::string, std::string> mistakes[] = {
      {{"--game"}, "--game", ""},
      {{"--game="}, "--game=", ""},
      {{"--game", "", "--game="}, "--game", ""},
      {{"--game=x.iso", "--data"}, "", "--data"},
      {{"--data=", "--game", "--data"}, "", "--data="},
  };
  for (const auto& [arguments, game, data] : mistakes) {
    const PortOptions options = ParsePortOptions(arguments);
    EXPECT_EQ(options.game_without_image, game) << testing::PrintToString(arguments);
    EXPECT_EQ(options.data_without_directory, data) << testing::PrintToString(arguments);
  }

  const PortOptions options =
      ParsePortOptions(Arguments{"--limit", "--data=a", "3", "--data", "--launcher", "--database"});
  EXPECT_EQ(options.data, "--launcher");
  EXPECT_THAT(options.pass_through, ElementsAre("--limit", "3", "--database"));
}

// The notes of the start-up concern no player: they wait for the log and open it, in their order,
// while a line for the player reaches the console at once.
TEST(LogFile, NotesWrittenBeforeItOpenAreHeldForItInOrder) {
  const test::ScratchDirectory directory;
  const std::string console = directory / "console", log = directory / "game.log";
  ASSERT_TRUE(std::freopen(console.c_str(), "w", stderr));
  HoldDiagnostics();
  NoteOnce("test first", "first note");
  Log("[test] for the player");
  NoteOnce("test second", "second note");
  ASSERT_TRUE(OpenLogFile(log));
  NoteOnce("test third", "third note");
  Log("[test] in the log");
  const auto text_of = [](const std::string& path) {
    std::string text = test::ReadText(path);
    std::erase(text, '\r');
    return text;
  };
  EXPECT_EQ(text_of(console), "[test] for the player\n");
  EXPECT_EQ(text_of(log),
            "[host] first note\n[host] second note\n[host] third note\n[test] in the log\n");
}

// As a second copy of the game, started while this one runs, moves the log aside: this copy goes on
// writing into it under its new name.
TEST(LogFile, ASecondStartMovesTheLogAsideWhileItIsWritten) {
  const test::ScratchDirectory directory;
  const std::string log = directory / "game.log";
  ASSERT_TRUE(OpenLogFile(log));
  Log("[test] before");
  ASSERT_TRUE(platform::RenameOver(log, PreviousLogPath(log)));
  Log("[test] after");
  std::string text = test::ReadText(PreviousLogPath(log));
  std::erase(text, '\r');
  EXPECT_THAT(text, EndsWith("[test] before\n[test] after\n"));
  platform::ReturnOutputToConsole();  // as in DiscChoice
}

#ifndef _WIN32  // A Windows program under Wine makes no links; the executable's test covers it.
// The console is a file here. The log is a link to a device that is always full; a folder in the
// place of the previous log keeps the link where it is.
TEST(LogFile, AFullDiskIsToldOfOnceOnTheConsoleWhereTheOutputGoesOn) {
  const test::ScratchDirectory directory;
  const std::string console = directory / "console", log = directory / "full.log";
  ASSERT_TRUE(MakeDirectories(PreviousLogPath(log)));
  std::filesystem::create_symlink("/dev/full", ToPath(log));
  ASSERT_TRUE(std::freopen(console.c_str(), "w", stderr));
  ASSERT_TRUE(OpenLogFile(log));
  Log("[test] lost to the log");
  Log("[test] after it");
  std::string shown = test::ReadText(console);
  std::erase(shown, '\r');
  EXPECT_EQ(LogWriteFailure(), std::generic_category().message(ENOSPC));
  EXPECT_EQ(shown, "[port] the log in " + directory.path() + " cannot be written (" +
                       LogWriteFailure() + "): messages go to the console only\n" +
                       "[test] lost to the log\n[test] after it\n");
}
#endif

class DiscChoice : public testing::Test {
 protected:
  DiscChoice() {
    constexpr char kDigestOfAbc[] =
        "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";
    SetGameIdentity("Game", "1", "SLUS_299.06", kDigestOfAbc, "", "");
  }
  // The log that a start opens lies in the scratch folder: under Wine a file deleted while it is
  // open stays listed, and the folder's removal would wait for it.
  ~DiscChoice() override { platform::ReturnOutputToConsole(); }

  std::string Disc(const char* name, const char* boots, std::string_view code = "abc") {
    return directory.Write(name, test::IsoBuilder().Boot(boots, AsBytes(code)).Build());
  }

  const test::ScratchDirectory directory;
};

TEST_F(DiscChoice, TheSearchTakesOnlyValidImagesAndPrefersTheDataDirectory) {
  Disc("data/other.iso", "SLUS_000.00");
  Disc("data/damaged.iso", "SLUS_299.06", "abd");
  Disc("data/game.img", "SLUS_299.06");
  Disc("exe/GAME.ISO", "SLUS_299.06");
  EXPECT_EQ(FindDiscImage(directory / "data", directory / "absent"), "");
  EXPECT_THAT(FindDiscImage(directory / "data", directory / "exe"), EndsWith("GAME.ISO"));
  Disc("data/ゲーム.bin", "SLUS_299.06");
  EXPECT_THAT(FindDiscImage(directory / "data", directory / "exe"), EndsWith("ゲーム.bin"));
}

TEST_F(DiscChoice, ThePlayerIsAskedUntilAnImageIsValid) {
  const std::string wrong = Disc("wrong.iso", "SLUS_000.00");
  const std::string right = Disc("right.iso", "SLUS_299.06");
  std::vector<std::optional<std::string>> answers = {std::nullopt, right, wrong};
  std::vector<std::string> warnings;
  const DiscPrompts prompts = {[&](const std::string& text) { warnings.push_back(text); },
                               [&] {
                                 const auto answer = answers.back();
                                 answers.pop_back();
                                 return answer;
                               }};
  EXPECT_EQ(AskUntilValid(directory / "absent.iso", prompts), right);
  EXPECT_EQ(AskUntilValid("", prompts), std::nullopt);
  EXPECT_THAT(warnings, ElementsAre("This disc image cannot be used for Gorvath 2: Brineholt "
                                    "(SLUS-29906) (SLUS_299.06):\nboots SLUS_000.00 instead of "
                                    "SLUS_299.06\n\n" +
                                    wrong));
}

// The launcher's start reads no image before its window opens, where one whose read hangs would
// keep the window shut: a named image goes on unchecked, even one that is not there, and an image
// that merely lies in the folders is left to the window's own search.
TEST_F(DiscChoice, TheLauncherPathReadsNoImage) {
  Disc("data/game.iso", "SLUS_299.06");
  const Directories directories{directory / "exe/gv2bh", directory / "exe", directory / "data"};
  EXPECT_THAT(StartWithLauncher(directories, "").host_options, Not(Contains("--disc")));
  const std::string named = directory / "absent.iso";
  EXPECT_THAT(
      StartWithLauncher(directories, named).host_options,
      ElementsAre("--launcher", "--memcard", JoinPath(directory / "data", "memcard"), "--window",
                  "--gpu", "--audio", "--timeout", "31536000", "--disc", named));
}

}  // namespace
}  // namespace ps2host
