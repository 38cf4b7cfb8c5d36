/*
 * Checks what a player is left with when the port crashes or freezes: the report on disk, the
 * hiding of the profile folder in its text, the wording and buttons of the dialogs, and the timing
 * of freeze detection. Dialogs are examined as returned data without being shown, and the detector
 * is fed made-up times, so no test has to wait for a real freeze. Tests that need files work in
 * scratch directories.
 */
#include <gmock/gmock.h>

#ifndef _WIN32
#include <pthread.h>
#endif

#include <cstdlib>

#include "base/files.h"
#include "port/crash/crash_dialog.h"
#include "port/crash/crash_handler.h"
#include "port/crash/freeze_watchdog.h"
#include "port/crash/report_archive.h"
#include "support/files/scratch.h"
#include "support/log/log_capture.h"

namespace ps2host {
namespace {

using testing::HasSubstr;

class CrashReport : public testing::Test {
 protected:
  // Returns the path of the new report, or an empty string on failure. The tests that call this do
  // not create a.log, so a report must be possible without its log.
  std::string Write() { return WriteCrashReport(data.path(), data / "a.log", ThisApp(), "a test"); }

  const test::ScratchDirectory data;
};

TEST_F(CrashReport, NeverReplacesAnEarlierOne) {
  // Five reports in quick succession, which a name made from the time in seconds alone could not
  // keep apart.
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(IsFile(Write()));
  EXPECT_EQ(test::ListDirectory(data / "crash reports").size(), 5u);
}

TEST_F(CrashReport, SaysWhenItCannotBeWrittenAndWhy) {
  // A plain file takes the folder's name, so the folder cannot be made and the message must give
  // that as the reason.
  data.Write("crash reports", "a file in the folder's place");
  test::LogCapture log;
  EXPECT_EQ(Write(), "");
  EXPECT_THAT(log.Take(),
              testing::AllOf(testing::StartsWith("[report] could not write "),
                             testing::EndsWith(" (a file is in the folder's place)\n")));
}

#ifndef _WIN32
// In a death test's child, where no thread can be made with a stack of the default size.
TEST(CrashHandlerDeathTest, AWatchdogThatCannotStartIsToldOfAndTheStartGoesOn) {
  // This style runs the test program afresh for the child, instead of only forking a process that
  // may already have threads.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const test::ScratchDirectory data;
  const auto out_of_threads = [&data] {
    pthread_attr_t unmakeable;
    pthread_attr_init(&unmakeable);
    pthread_attr_setstacksize(&unmakeable, size_t{1} << 62);  // more than any address space
    // Sets the default for threads made later without attributes of their own, so it has to come
    // before InstallCrashHandler starts the watchdog. It changes the whole process, which is why
    // it happens only in the child.
    pthread_setattr_default_np(&unmakeable);
    InstallCrashHandler(data.path(), "a.log", ThisApp(), true);
    // Reached only if InstallCrashHandler returned, so exit code 42 proves that the start went on.
    // _Exit skips the exit handlers and static destructors.
    std::_Exit(42);
  };
  EXPECT_EXIT(out_of_threads(), testing::ExitedWithCode(42),
              "\\[freeze\\] no watchdog: its thread cannot start \\(");
}
#endif

TEST_F(CrashReport, LeavesOutTheMiddleOfAVeryLongFile) {
  constexpr size_t kMiB = 1 << 20;
  // The kept parts are the first 8 MiB and the last 40 MiB. The file is one byte longer than both
  // together, so only the "!" between them is lost.
  const std::string start(8 * kMiB, 'a'), end(40 * kMiB, 'z');
  std::string read;
  ASSERT_TRUE(ReadFileForReport(data.Write("a.log", start + "!" + end), read));
  // Compared inside EXPECT_TRUE, because a failing EXPECT_EQ would print both strings of 48 MiB.
  EXPECT_TRUE(read == start + "\n\n[report] ... (the middle of the file left out) ...\n\n" + end);
  EXPECT_FALSE(ReadFileForReport(data / "absent", read));
}

TEST(HideUserProfile, FindsItInAnyCaseAndWithEitherSlash) {
  EXPECT_EQ(HideUserProfile(R"(C:\Users\Ann\x c:/users/ann/y)", R"(C:\Users\Ann)"),
            R"(%USERPROFILE%\x %USERPROFILE%/y)");
  EXPECT_EQ(HideUserProfile("/home/ann/x", "/home/ann"), "%USERPROFILE%/x");
  // A profile that is the root of a drive is not replaced, as it would match the start of every
  // path on that drive.
  EXPECT_EQ(HideUserProfile(R"(C:\x)", R"(C:\)"), R"(C:\x)");
}

TEST(CrashDialog, OffersOnlyWhatThereIs) {
  // Writes the buttons as one string, with R after the one that Return presses and E after the one
  // that Escape presses.
  const auto buttons = [](const platform::MessageDialog& dialog) {
    std::string text;
    for (const auto& button : dialog.buttons) {
      text += std::string("[") + button.text + (button.on_return ? " R" : "") +
              (button.on_escape ? " E]" : "]");
    }
    return text;
  };
  const AppInfo bare = {.executable = "port"};
  EXPECT_EQ(buttons(CrashDialog("a/b.zip", ThisApp(), true)),
            "[Open the folder R][Report on GitHub][Close E]");
  // Both keys choose to keep waiting, so a stray key press does not close a game that may still
  // recover.
  EXPECT_EQ(buttons(FreezeDialog("a/b.zip", bare, 10.2)),
            "[Open the folder][Keep waiting R E][Close the game]");
  // Without a report there is no folder to open, so that button goes.
  EXPECT_EQ(buttons(FreezeDialog("", ThisApp(), 10.2)), "[Keep waiting R E][Close the game]");
  EXPECT_THAT(FreezeDialog("a/b.zip", bare, 10.2).text, HasSubstr("beside the game:\nb.zip\n\n"));
  // With no title the text falls back to "PS2 port", and the log's name is made from the
  // executable's: port gives port.log.
  EXPECT_EQ(CrashDialog("", bare, false).text,
            "PS2 port stopped because of an error.\n\nNo crash report could be saved. What "
            "happened is in port.log, beside the game.");
  // The sibling build writes a log of its own name, which is where the player is sent.
  EXPECT_THAT(CrashDialog("", bare, true, {"C:/Games", true, "", "port-sse4"}).text,
              HasSubstr("What happened is in port-sse4.log, beside the game."));
  // False means that the log could not be opened at all. The later case, true with an error text,
  // is a log that was opened but whose writes fail.
  const RunLog nowhere = {"/full", false};
  EXPECT_THAT(CrashDialog("", bare, true, nowhere).text,
              HasSubstr("No crash report could be saved, and no log could be written either: "
                        "/full cannot be written to."));
  EXPECT_THAT(FreezeDialog("", bare, 10.2, nowhere).text,
              HasSubstr("No report could be saved, and no log could be written either: /full "));
  const RunLog full = {"/full", true, "No space left on device"};
  EXPECT_THAT(CrashDialog("", bare, false, full).text,
              HasSubstr("No crash report could be saved, and the log is incomplete: writes to "
                        "/full fail (No space left on device)."));
  EXPECT_THAT(CrashDialog("a/b.zip", bare, false, full).text,
              HasSubstr("b.zip\n\nPlease attach it to a report of the problem, with what you were "
                        "doing when it happened.\n\nIts log is incomplete: writes to /full fail "
                        "(No space left on device)."));
  EXPECT_THAT(FreezeDialog("a/b.zip", bare, 10.2, full).text,
              HasSubstr("happened.\n\nIts log is incomplete: writes to /full fail"));
}

TEST(CrashDialog, ADamagedDiscAsksForANewImageAndForNoReport) {
  // A repository is set, yet OK is the only button: a report could not help with a bad disc image.
  const AppInfo app = {.title = "Game", .repository = "a/b"};
  const platform::MessageDialog at_the_read = DamagedDiscDialog(app, "a read of sector 9", true);
  EXPECT_EQ(at_the_read.text,
            "Game stopped: its disc image is damaged or incomplete.\n\nThe game read what the "
            "image does not hold (a read of sector 9).\n\nPlease make the image again from your "
            "disc.");
  ASSERT_EQ(at_the_read.buttons.size(), 1u);
  EXPECT_EQ(at_the_read.buttons[0].text, std::string("OK"));
  EXPECT_THAT(DamagedDiscDialog(app, "a read of sector 9", false).text,
              testing::StartsWith("Game stopped because of an error. Its disc image is the likely "
                                  "cause: the image is damaged or incomplete.\n\n"));
}

TEST(FreezeDetector, ReportsEachSilenceOnceAndNotTheMachinesSleep) {
  constexpr u64 kSecond = 1'000'000'000;
  FreezeDetector detector(0);
  // Polls each second from `from` to `to`, and lists the changes.
  const auto poll = [&](u64 from, u64 to, u64 answered) {
    std::string changes;
    for (u64 now = from; now <= to; ++now) {
      const auto [kind, seconds] = detector.Poll(now * kSecond, answered * kSecond);
      if (kind == FreezeDetector::Change::kNone) continue;
      changes += (kind == FreezeDetector::Change::kFroze ? "froze " : "answers ") +
                 std::to_string(static_cast<int>(seconds));
    }
    return changes;
  };
  // An answer time of 0 means that nothing has answered yet, so 30 seconds of silence are not a
  // freeze.
  EXPECT_EQ(poll(1, 30, 0), "");  // no window yet
  EXPECT_EQ(poll(31, 39, 30), "");
  // The last answer came at 30 s, so the silence reaches the limit of 10 s at 40. The polls up to
  // 59 add nothing, as a silence is reported once.
  EXPECT_EQ(poll(40, 59, 30), "froze 10");
  // The answer at 60 ends a silence that began at 30, hence 30 seconds.
  EXPECT_EQ(poll(60, 61, 60), "answers 30");
  // The gap between the polls at 61 and 500 is taken for the machine's sleep and does not count as
  // silence. Ten seconds have to pass under polling again, from 500 to 510, before the freeze is
  // reported.
  EXPECT_EQ(poll(500, 509, 60), "");
  EXPECT_EQ(poll(510, 510, 60), "froze 10");
}

}  // namespace
}  // namespace ps2host
