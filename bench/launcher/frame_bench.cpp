#include <vector>

#include "harness/figure.h"
#include "launcher/launcher.h"

namespace {

// One warm frame of the main page at 1920 x 1080, against the 16.7 ms of a 60 Hz frame.
const bench::Figure kFrameBudget("launcher.frame_budget", bench::AtMost(1), [] {
  gv2::launcher::LauncherConfig config{"", "", "", "Gorvath 2: Brineholt", "0.3", "SLUS_299.06",
                                       ""};
  gv2::launcher::LattorinLauncher launcher(&config);
  launcher.sounds_on = false;
  std::vector<u32> frame;
  launcher.DrawPage(frame, 1920, 1080, 0.25f, true);  // the backdrop, the glyphs and the images
  const double seconds = bench::Seconds([&] {
    launcher.DrawPage(frame, 1920, 1080, 0.25f, true);
    bench::DoNotOptimize(frame.data());
  });
  return seconds / (1.0 / 60);
});

}  // namespace
