// The launcher in a real window, worked by a controller: SDL's virtual gamepad.

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/settings.h"
#include "gpu/display/window/window.h"
#include "launcher/launcher.h"
#include "support/display/virtual_pad.h"
#include "support/display/window_process.h"
#include "support/files/scratch.h"
#include "ui/settings/buttons.h"

namespace gv2::launcher {
namespace {

// One press of a button, or a push of the left stick, and what must hold once it was taken.
struct Step {
  std::optional<SDL_GamepadButton> button;
  i16 stick_y = 0;
  std::function<bool(const LattorinLauncher&)> then;
  const char* what;
};

class LauncherPad : public testing::Test {
 protected:
  LauncherPad() {
    test::PrepareForWindows();
    ps2host::Settings::Load(directory_ / "pc_settings.ini");
    ps2host::Settings::SetUnsaved("update_check", "off");
    config_.data_dir = directory_.path();
    config_.install_dir = directory_.path();
    config_.boot_file = "SLUS_299.06";
  }
  ~LauncherPad() override {
    ps2host::GetWindowHooks().scripted_mouse = nullptr;
    ps2host::GetWindowState().currentDisplay.reset();
  }

  // Runs the launcher until the steps are done, one step every few frames: the button goes down
  // after one frame's input, up once the launcher has seen it down, and the step's check follows
  // in the frame where the launcher has seen it up.
  void Play(std::vector<Step> steps) {
    ASSERT_TRUE(ps2host::OpenWindow("launcher", 1280, 720));
    LattorinLauncher launcher(&config_);
    launcher.sounds_on = false;
    launcher.main_focus = 1;
    test::VirtualPad pad("Pad");
    size_t next = 0;
    int phase = 0;
    u64 seen_frame = 0, waited = 0;
    // Once a frame, after the launcher has read the buttons and before it acts on them.
    const auto take_frame = [&] {
      pages_.insert(launcher.page);
      if (launcher.page == 3) tabs_.insert(launcher.settings_overlay.tab);
      // The window settles first, and the steps wait for the pad to be open and for the window to
      // have the focus that a pad's input needs, which a loaded machine can give late.
      if (launcher.frame < 30 || !ReadyForThePad()) {
        if (launcher.frame == kSettlingFrames) {
          ADD_FAILURE() << "the pad or the window's focus did not come in " << kSettlingFrames
                        << " frames";
          SDL_Event close{.type = SDL_EVENT_WINDOW_CLOSE_REQUESTED};
          SDL_PushEvent(&close);
        }
        return;
      }
      if (next == steps.size()) {
        SDL_Event close{.type = SDL_EVENT_WINDOW_CLOSE_REQUESTED};
        SDL_PushEvent(&close);
        return;
      }
      const Step& step = steps[next];
      if (phase == 0) {
        if (step.button) pad.Press(*step.button);
        if (step.stick_y != 0) pad.Move(SDL_GAMEPAD_AXIS_LEFTY, step.stick_y);
        phase = 1;
        return;
      }
      // The launcher read the pad earlier in this frame, as SDL last took it from the pad, which
      // it does only when the window's events are pumped. A press is let go once the launcher has
      // seen it with the focus, and the step's check waits until it has seen it let go: a loaded
      // machine may deliver either late, and no press is then lost or held until it repeats.
      const bool down = phase == 1;
      const bool shown =
          step.button ? pad.Shows(*step.button) : pad.Shows(SDL_GAMEPAD_AXIS_LEFTY) != 0;
      if (shown != down || (down && !ui::MenuInputWanted())) {
        if (++waited == kSettlingFrames) {
          ADD_FAILURE() << "the launcher did not see step " << next << " "
                        << (down ? "pressed" : "let go") << " in " << kSettlingFrames << " frames";
          SDL_Event close{.type = SDL_EVENT_WINDOW_CLOSE_REQUESTED};
          SDL_PushEvent(&close);
        }
        return;
      }
      if (waited != 0) {
        std::printf("step %zu: seen %s %llu frames late\n", next, down ? "pressed" : "let go",
                    static_cast<unsigned long long>(waited));
        waited = 0;
      }
      if (down) {
        if (step.button) pad.Press(*step.button, false);
        pad.Move(SDL_GAMEPAD_AXIS_LEFTY, 0);
        phase = 2;
      } else {
        EXPECT_TRUE(step.then(launcher)) << "after step " << next << ": " << step.what;
        ++next;
        phase = 0;
      }
    };
    // The launcher reads the mouse there, and the test answers for it with no pointer in the
    // window, so that the pad alone works the launcher. The screen's real pointer would otherwise
    // take part: whenever it moves or enters the window over an item, in whatever frame its event
    // comes, the focus goes to that item, also in the frame in which the launcher takes a press.
    ps2host::GetWindowHooks().scripted_mouse = [&](ps2gpu::MouseLook& look) {
      if (launcher.frame != seen_frame) {
        seen_frame = launcher.frame;
        take_frame();
      }
      look = {};
      return true;
    };
    EXPECT_FALSE(LauncherMain(launcher));
    EXPECT_EQ(next, steps.size()) << "the window closed before the steps were done";
  }

  static constexpr u64 kSettlingFrames = 3600;

  static bool ReadyForThePad() {
    const ps2gpu::Display* display = ps2host::CurrentDisplay();
    return display && display->HasFocus() && !display->ListControllers().empty();
  }

  const test::ScratchDirectory directory_;
  LauncherConfig config_;
  std::set<i32> pages_, tabs_;
};

Step Press(SDL_GamepadButton button, const char* what,
           std::function<bool(const LattorinLauncher&)> then) {
  return {button, 0, std::move(then), what};
}

TEST_F(LauncherPad, ReachesEveryPageAndEveryTabAndChangesAndResetsASetting) {
  using L = const LattorinLauncher&;
  const auto focus = [](i32 item) {
    return [item](L l) { return l.page == 0 && l.main_focus == item; };
  };
  const auto page = [](i32 shown) { return [shown](L l) { return l.page == shown; }; };
  const auto tab = [](i32 shown) {
    return [shown](L l) { return l.settings_overlay.tab == shown; };
  };
  std::vector<Step> steps = {
      Press(SDL_GAMEPAD_BUTTON_DPAD_DOWN, "down to PARTS", focus(2)),
      {std::nullopt, 32767, focus(3), "the stick down to SYSTEM"},
      Press(SDL_GAMEPAD_BUTTON_SOUTH, "SYSTEM opens", page(3)),
  };
  for (i32 t = 1; t < 6; ++t) {
    steps.push_back(Press(SDL_GAMEPAD_BUTTON_RIGHT_SHOULDER, "next tab", tab(t)));
  }
  steps.insert(steps.end(),
               {
                   // The last tab is SYSTEM; its first row is the pictures-a-second counter.
                   Press(SDL_GAMEPAD_BUTTON_DPAD_RIGHT, "the counter on",
                         [](L) { return ps2host::Settings::Get("fps_counter", "") == "on"; }),
                   Press(SDL_GAMEPAD_BUTTON_NORTH, "the counter reset",
                         [](L) { return !ps2host::Settings::Has("fps_counter"); }),
                   Press(SDL_GAMEPAD_BUTTON_DPAD_RIGHT, "the counter on again",
                         [](L) { return ps2host::Settings::Get("fps_counter", "") == "on"; }),
                   Press(SDL_GAMEPAD_BUTTON_LEFT_SHOULDER, "previous tab", tab(4)),
                   Press(SDL_GAMEPAD_BUTTON_EAST, "back to the main page", focus(3)),
                   Press(SDL_GAMEPAD_BUTTON_DPAD_UP, "up to PARTS", focus(2)),
                   Press(SDL_GAMEPAD_BUTTON_SOUTH, "PARTS opens", page(2)),
                   Press(SDL_GAMEPAD_BUTTON_EAST, "back", focus(2)),
                   Press(SDL_GAMEPAD_BUTTON_DPAD_UP, "up to ASSEMBLY", focus(1)),
                   Press(SDL_GAMEPAD_BUTTON_SOUTH, "ASSEMBLY opens", page(1)),
                   Press(SDL_GAMEPAD_BUTTON_EAST, "back", focus(1)),
                   Press(SDL_GAMEPAD_BUTTON_DPAD_UP, "up to SORTIE", focus(0)),
                   Press(SDL_GAMEPAD_BUTTON_SOUTH, "SORTIE refuses without a disc", page(0)),
                   Press(SDL_GAMEPAD_BUTTON_DPAD_UP, "round to EXIT", focus(5)),
                   Press(SDL_GAMEPAD_BUTTON_DPAD_UP, "up to UPDATES", focus(4)),
                   Press(SDL_GAMEPAD_BUTTON_SOUTH, "UPDATES opens", page(4)),
                   Press(SDL_GAMEPAD_BUTTON_EAST, "back", focus(4)),
               });
  Play(steps);
  EXPECT_EQ(pages_, (std::set<i32>{0, 1, 2, 3, 4}));
  EXPECT_EQ(tabs_, (std::set<i32>{0, 1, 2, 3, 4, 5}));
  const std::string file = test::ReadText(directory_ / "pc_settings.ini");
  EXPECT_NE(file.find("fps_counter=on"), std::string::npos) << file;
}

}  // namespace
}  // namespace gv2::launcher
