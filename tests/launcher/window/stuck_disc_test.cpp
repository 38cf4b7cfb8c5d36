// The launcher in a real window while a disc check never ends: it opens, answers and starts the
// game with another image all the same.

#include <SDL3/SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "base/settings.h"
#include "gpu/display/window/window.h"
#include "launcher/launcher.h"
#include "launcher/stuck_disc.h"
#include "launcher/window/click_at.h"
#include "support/display/window_process.h"
#include "support/files/scratch.h"

namespace gv2::launcher {
namespace {

TEST(LauncherWindow, OpensAnswersAndStartsAnotherImageWhileADiscCheckHangs) {
  test::PrepareForWindows();
  const test::ScratchDirectory directory;
  ps2host::Settings::Load(directory / "pc_settings.ini");
  ps2host::Settings::SetUnsaved("update_check", "off");
  // The data folder holds an image whose check never ends; the player's image lies elsewhere.
  const StuckDisc stuck(directory.Write("stuck.iso", "a read of this never returns"));
  const std::string right = directory.Write("elsewhere/right.iso", "verified by the stand-in");
  GetLauncherHooks().verify_disc = [inner = stuck.Verifier(), right](
                                       const std::string& path, const std::string& boot_file,
                                       const std::string& digest, const std::atomic<bool>* stop) {
    if (path != right) return inner(path, boot_file, digest, stop);
    DiscCheckResult result;
    result.path = path;
    result.state = Verified;
    result.message = "Verified: SLUS_299.06 (NTSC-U).";
    return result;
  };
  GetLauncherHooks().choose_disc_file = [right](const std::string&) { return right; };

  LauncherConfig config{directory.path(), directory.path(), "", "", "", "", ""};
  ps2host::GetWindowState().windowClosed = false;  // A window that an earlier test closed.
  ASSERT_TRUE(ps2host::OpenWindow("launcher", 1280, 720));
  {
    LattorinLauncher launcher(&config);
    PrepareLauncher(launcher);
    launcher.sounds_on = false;
    enum { kFirstFrame, kOnAssembly, kAwaitImage, kSortie } step = kFirstFrame;
    u64 seen_frame = 0, step_frame = 0;
    // Called once a frame, after the buttons and before the page acts on them.
    ps2host::GetWindowHooks().scripted_mouse = [&](ps2gpu::MouseLook& look) {
      if (launcher.frame == seen_frame) return false;
      seen_frame = launcher.frame;
      if (launcher.frame - step_frame > 3600) {
        ADD_FAILURE() << "step " << step << " did not come about in 3600 frames";
        SDL_Event close{.type = SDL_EVENT_WINDOW_CLOSE_REQUESTED};
        SDL_PushEvent(&close);
        step_frame = launcher.frame;
        return false;
      }
      const auto next = [&](auto then, ps2gpu::MouseLook click) {
        step = then;
        step_frame = launcher.frame;
        look = click;
        return true;
      };
      switch (step) {
        case kFirstFrame: {
          // Frame 1 has been drawn and shown, and the search is inside its stuck check.
          if (launcher.frame < 2 || stuck.Entered() == 0) return false;
          std::string text;
          bool error = true;
          launcher.StatusText(text, error);
          EXPECT_EQ(text, "Checking your disc image...");
          EXPECT_EQ(launcher.disc.state, Checking);
          return next(kOnAssembly, ClickAt(240, 242));  // ASSEMBLY
        }
        case kOnAssembly:
          if (launcher.page != 1) return false;
          EXPECT_EQ(launcher.disc.state, Checking);
          return next(kAwaitImage, ClickAt(1050, 157));  // BROWSE
        case kAwaitImage:
          if (launcher.disc.state != Verified) return false;
          EXPECT_EQ(launcher.disc.path, right);
          return next(kSortie, ClickAt(1150, 565));  // SORTIE
        case kSortie: return false;
      }
      return false;
    };
    EXPECT_TRUE(LauncherMain(launcher));
    EXPECT_EQ(step, kSortie);
    EXPECT_EQ(config.disc_path, right);
  }
  // The launcher has ended, and its first check is still stuck.
  EXPECT_EQ(stuck.Inside(), 1);
  ps2host::GetWindowHooks().scripted_mouse = nullptr;
  ps2host::GetWindowState().currentDisplay.reset();
  GetLauncherHooks() = {};
}

}  // namespace
}  // namespace gv2::launcher
