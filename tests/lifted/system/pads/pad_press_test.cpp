// The layer against the host's pad service, with a press from the host's script.
#include "lifted/records/pad.h"
#include "lifted/sdk/gs/routines.h"
#include "lifted/system/pads/routines.h"
#include "support/runtime/runtime_test.h"

namespace lifted {
namespace {

using PadPress = RuntimeTest;

TEST_F(PadPress, AScriptedPressReachesThePadRecords) {
  options.presses.push_back({.button = "cross", .from = 8, .to = 9});
  std::vector<std::tuple<u32, u32, u32>> words;  // held, pressed, the mode
  Run([&] {
    ASSERT_EQ(PadSystemInit(0), 1);
    EXPECT_EQ(PadOpen(0, 0), 1);
    EXPECT_EQ(PadOpen(1, 0), 1);
    while (Frame() < 12) {
      GsWaitVerticalBlank(0);
      PadPoll();
      words.emplace_back(PadGetButtons(0, 0), PadGetPressed(0, 0), PadGetSetupState(0, 0));
    }
  });
  std::vector<u32> held, pressed;
  for (const auto& [h, p, mode] : words) {
    held.push_back(h);
    pressed.push_back(p);
  }
  EXPECT_EQ(std::count(held.begin(), held.end(), kButtonCross), 2);
  EXPECT_EQ(std::count(pressed.begin(), pressed.end(), kButtonCross), 1);
  EXPECT_EQ(std::get<2>(words.back()), 1u);     // the controller is analog and ready
  EXPECT_EQ(PadRecords[4]->phase, kPadDetect);  // nothing in port 1
}

}  // namespace
}  // namespace lifted
