/*
 * Builds and shows the messages for a crash, an error stop, a freeze and a damaged disc image. The
 * functions that return a MessageDialog only compose text and buttons; the Show functions display
 * them. Crash and freeze dialogs go through Ask, which acts on the folder and report buttons and
 * hands the answer back. An empty archive path switches the text from where the report is to where
 * the log is, and drops the buttons that need an archive.
 */
#include "port/crash/crash_dialog.h"

#include "base/files.h"
#include "base/switches.h"
#include "base/text.h"

namespace ps2host {
namespace {

using platform::DialogButton;
using platform::MessageDialog;

// Also the start of each message's text, so the fallback has to read well as the subject of a
// sentence.
std::string TitleOf(const AppInfo& app) { return app.title.empty() ? "PS2 port" : app.title; }

// `saved` names the folder; then come the archive's name and what to do with it.
std::string WhereTheArchiveIs(const char* saved, const std::string& archive) {
  return saved + FileName(archive) +
         "\n\nPlease attach it to a report of the problem, with what you were doing when it "
         "happened.";
}

std::string WhyTheLogFailed(const RunLog& log) {
  return "writes to " + log.folder + " fail (" + log.failure + ").";
}

// Follows "No crash report could be saved" or the like.
std::string WhereTheLogIs(const AppInfo& app, const RunLog& log) {
  // The worst case is tested first: no log at all, then a log cut short, and only a whole log is
  // pointed to without a warning. An empty stem with the executable name "game" gives "game.log,
  // beside the game."
  if (!log.written) {
    return ", and no log could be written either: " + log.folder + " cannot be written to.";
  }
  if (!log.failure.empty()) return ", and the log is incomplete: " + WhyTheLogFailed(log);
  return ". What happened is in " + (log.stem.empty() ? app.executable : log.stem) +
         ".log, beside the game.";
}

// Follows the archive's sentences.
std::string WhetherTheLogIsWhole(const RunLog& log) {
  return log.failure.empty() ? "" : "\n\nIts log is incomplete: " + WhyTheLogFailed(log);
}

std::vector<DialogButton> ArchiveButtons(const AppInfo& app) {
  // The folder button must stay first, because CrashDialog makes the front button the one for
  // Return.
  std::vector<DialogButton> buttons = {{kOpenFolder, "Open the folder"}};
  // Without a repository there is no page to open, so the button is left out and Ask never gets
  // its answer.
  if (!app.repository.empty()) buttons.push_back({kReportIssue, "Report on GitHub"});
  return buttons;
}

// Carries out the archive's buttons, and returns the answer.
int Ask(const MessageDialog& dialog, const std::string& archive, const AppInfo& app) {
  // Has to come before the dialog is shown, since that call blocks until it is closed.
  platform::BringWindowToFront(dialog.title);
  // A dialog that gives no answer counts as dismissed, so a freeze dialog that fails to show does
  // not close the game.
  const int answer = platform::ShowMessageDialog(dialog).value_or(kDismiss);
  if (answer == kOpenFolder) platform::ShowInFolder(archive);
  if (answer == kReportIssue) {
    platform::OpenWebPage("https://github.com/" + app.repository + "/issues/new");
  }
  return answer;
}

}  // namespace

MessageDialog CrashDialog(const std::string& archive, const AppInfo& app, bool crashed,
                          const RunLog& log) {
  // The text starts as the title, and the sentence added next begins with a space to continue it.
  MessageDialog dialog = {MessageDialog::kError, TitleOf(app), TitleOf(app)};
  dialog.text += crashed ? " crashed." : " stopped because of an error.";
  if (archive.empty()) {
    dialog.text += "\n\nNo crash report could be saved" + WhereTheLogIs(app, log);
    // The only button, so it takes both Return and Escape.
    dialog.buttons = {{kDismiss, "OK", true, true}};
  } else {
    dialog.text += WhereTheArchiveIs(
        "\n\nA crash report was saved in the \"crash reports\" folder beside the game:\n", archive);
    dialog.text += WhetherTheLogIsWhole(log);
    dialog.buttons = ArchiveButtons(app);
    dialog.buttons.front().on_return = true;
    dialog.buttons.push_back({.id = kDismiss, .text = "Close", .on_escape = true});
  }
  return dialog;
}

MessageDialog FreezeDialog(const std::string& archive, const AppInfo& app, double seconds,
                           const RunLog& log) {
  MessageDialog dialog = {MessageDialog::kWarning, TitleOf(app), TitleOf(app), {}};
  // Rounded to whole seconds: 12.4 is shown as 12.
  dialog.text += Format(" has not responded for %.0f seconds.", seconds);
  if (archive.empty()) {
    dialog.text += "\n\nNo report could be saved" + WhereTheLogIs(app, log);
  } else {
    dialog.text += WhereTheArchiveIs(
        "\n\nA report was saved in the \"crash reports\" folder beside the game:\n", archive);
    dialog.text += WhetherTheLogIsWhole(log);
    dialog.buttons = ArchiveButtons(app);
  }
  dialog.text += "\n\nYou can wait to see whether it comes back, or close it.";
  // Return and Escape both keep waiting, unlike in the crash dialog, where Return opens the
  // folder. Closing a game that might still recover takes a choice of its own button.
  dialog.buttons.push_back({kDismiss, "Keep waiting", true, true});
  dialog.buttons.push_back({kCloseGame, "Close the game"});
  return dialog;
}

MessageDialog DamagedDiscDialog(const AppInfo& app, const std::string& reason, bool at_the_read) {
  MessageDialog dialog = {MessageDialog::kWarning, TitleOf(app), TitleOf(app)};
  // Only a stop at the failed read itself makes the image the stated cause; after a later stop it
  // is called the likely one.
  dialog.text += at_the_read ? " stopped: its disc image is damaged or incomplete."
                             : " stopped because of an error. Its disc image is the likely cause: "
                               "the image is damaged or incomplete.";
  dialog.text += "\n\nThe game read what the image does not hold (" + reason +
                 ").\n\nPlease make the image again from your disc.";
  dialog.buttons = {{kDismiss, "OK", true, true}};
  return dialog;
}

void ShowCrashDialog(const std::string& archive, const AppInfo& app, bool crashed,
                     const RunLog& log) {
  // Skipping Ask as a whole also keeps an unattended run from blocking on a dialog or opening a
  // folder.
  if (!SwitchPresent("PS2HOST_TEST_CRASH")) {
    Ask(CrashDialog(archive, app, crashed, log), archive, app);
  }
}

void ShowDamagedDiscDialog(const AppInfo& app, const std::string& reason, bool at_the_read) {
  const MessageDialog dialog = DamagedDiscDialog(app, reason, at_the_read);
  platform::BringWindowToFront(dialog.title);
  // Ask is not needed here: there is no archive, and the single OK button leaves no answer to act
  // on.
  platform::ShowMessageDialog(dialog);
}

bool ShowFreezeDialog(const std::string& archive, const AppInfo& app, double seconds,
                      const RunLog& log) {
  if (SwitchPresent("PS2HOST_TEST_HANG")) return false;
  // Opening the folder or the report page also ends the dialog, but returns false, so the game is
  // left running as if the player had chosen to wait.
  return Ask(FreezeDialog(archive, app, seconds, log), archive, app) == kCloseGame;
}

}  // namespace ps2host
