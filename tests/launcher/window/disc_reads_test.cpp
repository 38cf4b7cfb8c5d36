// The player's choices of disc image on the launcher's ASSEMBLY page, in a real window: what cannot
// be read is named for what it is, and the checks of images chosen one after another while each is
// slow to read stop at their next read, the last one alone reading on.

#include <SDL3/SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/settings.h"
#include "gpu/display/window/window.h"
#include "launcher/launcher.h"
#include "launcher/slow_disc.h"
#include "launcher/unusable_paths.h"
#include "launcher/window/click_at.h"
#include "support/disc/iso_builder.h"
#include "support/display/window_process.h"
#include "support/files/scratch.h"

namespace gv2::launcher {
namespace {

// SHA-256 of "abc", the boot file of the images below.
constexpr const char* kAbcDigest =
    "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";

TEST(LauncherWindow, NamesWhyAChosenPathCannotBeReadAndStopsTheChecksLetGo) {
  test::PrepareForWindows();
  const test::ScratchDirectory directory;
  ps2host::Settings::Load(directory / "pc_settings.ini");
  ps2host::Settings::SetUnsaved("update_check", "off");
  const UnusablePaths unusable(directory);
  // A drive holding the disc, as the player would choose it; a device of another kind where the
  // test cannot make one.
  const UnusablePath& drive = unusable.drive.path.empty() ? unusable.device : unusable.drive;
  SlowDiscs slow;
  const std::vector<u8> abc = {'a', 'b', 'c'};
  std::vector<std::string> images;
  for (const char* name : {"chosen/first.iso", "chosen/second.iso", "chosen/last.iso"}) {
    images.push_back(
        slow.Add(directory.Write(name, test::IsoBuilder().Boot("SLUS_299.06", abc).Build())));
  }
  GetLauncherHooks().open_disc_image = slow.Opener();
  std::string pick;  // Written before BROWSE is clicked, read by the dialog's worker.
  GetLauncherHooks().choose_disc_file = [&pick](const std::string&) { return pick; };

  LauncherConfig config{directory.path(), directory.path(), "", "", "", "SLUS_299.06", kAbcDigest};
  ps2host::GetWindowState().windowClosed = false;  // A window that an earlier test closed.
  ASSERT_TRUE(ps2host::OpenWindow("launcher", 1280, 720));
  {
    LattorinLauncher launcher(&config);
    PrepareLauncher(launcher);
    launcher.sounds_on = false;
    std::optional<AsAnotherUser> other_user;
    const ps2gpu::MouseLook browse = ClickAt(1050, 157);
    const auto choose = [&](const std::string& path) {
      pick = path;
      return browse;
    };
    // What the page shows of a path that it could not use.
    const auto refused = [&](const UnusablePath& c) {
      if (launcher.disc.path != c.path || launcher.disc.state == Checking) return false;
      EXPECT_EQ(launcher.disc.state, Unreadable) << c.path;
      EXPECT_EQ(launcher.disc.message,
                "This file isn't a disc image the launcher can read. Cannot read " + c.path + ": " +
                    c.reason + ".");
      return true;
    };
    // Each step waits for its condition; then it gives the pointer of its frame, or none.
    struct Step {
      const char* what;
      std::function<bool()> ready;
      std::function<std::optional<ps2gpu::MouseLook>()> then;
    };
    const std::vector<Step> steps = {
        {"first frame", [&] { return launcher.frame >= 2 && launcher.disc.state != Checking; },
         [] { return ClickAt(240, 242); }},  // ASSEMBLY
        {"ASSEMBLY", [&] { return launcher.page == 1; },
         [&] { return choose(unusable.pipe.path); }},
        {"pipe", [&] { return refused(unusable.pipe); }, [&] { return choose(drive.path); }},
        {"drive", [&] { return refused(drive); }, [&] { return choose(unusable.self_link.path); }},
        {"self-link", [&] { return refused(unusable.self_link); },
         [&] {
           other_user.emplace();  // for the dialog's worker and the check's, started from here
           return choose(unusable.locked.path);
         }},
        {"locked folder", [&] { return refused(unusable.locked); },
         [&] {
           other_user.reset();
           return choose(images[0]);
         }},
        {"first image read", [&] { return slow.Held(images[0]); },
         [&] { return choose(images[1]); }},
        {"second image read", [&] { return slow.Held(images[1]); },
         [&] { return choose(images[2]); }},
        {"last image read", [&] { return slow.Held(images[2]); },
         [&]() -> std::optional<ps2gpu::MouseLook> {
           slow.OpenGate();
           return std::nullopt;
         }},
        {"last image verified",
         [&] { return launcher.disc.state == Verified && launcher.disc.path == images[2]; },
         [] { return ClickAt(1150, 565); }},  // SORTIE
    };
    size_t step = 0;
    u64 seen_frame = 0, step_frame = 0;
    // Called once a frame, after the buttons and before the page acts on them.
    ps2host::GetWindowHooks().scripted_mouse = [&](ps2gpu::MouseLook& look) {
      if (launcher.frame == seen_frame || step == steps.size()) return false;
      seen_frame = launcher.frame;
      if (launcher.frame - step_frame > 3600) {
        ADD_FAILURE() << "step \"" << steps[step].what << "\" did not come about in 3600 frames";
        SDL_Event close{.type = SDL_EVENT_WINDOW_CLOSE_REQUESTED};
        SDL_PushEvent(&close);
        step = steps.size();
        return false;
      }
      if (!steps[step].ready()) return false;
      const std::optional<ps2gpu::MouseLook> click = steps[step].then();
      ++step;
      step_frame = launcher.frame;
      if (click) look = *click;
      return click.has_value();
    };
    EXPECT_TRUE(LauncherMain(launcher));
    EXPECT_EQ(step, steps.size());
    EXPECT_EQ(config.disc_path, images[2]);
  }
  // The checks let go of have ended after the one read that each had begun; the last read on.
  slow.OpenGate();
  slow.AwaitClosed(images[0]);
  slow.AwaitClosed(images[1]);
  EXPECT_EQ(slow.Reads(images[0]), 1);
  EXPECT_EQ(slow.Reads(images[1]), 1);
  EXPECT_GT(slow.Reads(images[2]), 1);
  ps2host::GetWindowHooks().scripted_mouse = nullptr;
  ps2host::GetWindowState().currentDisplay.reset();
  GetLauncherHooks() = {};
}

}  // namespace
}  // namespace gv2::launcher
