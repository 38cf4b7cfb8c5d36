// A press on the host's pad, through the game's pad layer, into the machine's button words.
#include "lifted/records/pad.h"
#include "lifted/camera/fire_control/routines.h"
#include "lifted/machine/input/routines.h"
#include "lifted/machine/movement/routines.h"
#include "lifted/records/machine.h"
#include "lifted/render/objects/routines.h"
#include "lifted/sdk/gs/routines.h"
#include "lifted/system/pads/routines.h"
#include "support/runtime/runtime_test.h"

namespace lifted {
namespace {

using PadToMachine = RuntimeTest;

// Follows one scripted press from the pad layer to `held_buttons` and compares the two words frame
// by frame, so both the delay and the length of the press are checked.
TEST_F(PadToMachine, APressOfThePadReachesTheMachineAfterItsInputDelay) {
  options.presses.push_back({.button = "cross", .from = 8, .to = 9});
  // These routines are replaced so that the input mapping can run on a machine that has little
  // more than an object and its armor points set.
  for (const auto routine :
       {TrackCarrierMotion.pc, ExchangeMachineHeat.pc, UpdateAimPitch.pc, DispatchMachineControl.pc,
        UpdateGroundSpeed.pc, UpdatePlayerCamera.pc}) {
    Stub(Fn<void(i32)>(routine));
  }
  const Ptr<MachineRecord> machine = &PlayerRecords[0];
  machine->ap = 100;
  machine->input_delay = 3;
  machine->object = New<ObjectRecord>();
  std::vector<std::pair<u32, u16>> frames;  // the pad's word, the machine's
  Run([&] {
    ASSERT_EQ(PadSystemInit(0), 1);
    EXPECT_EQ(PadOpen(0, 0), 1);
    // The poll must follow the blank and precede the read, or the word would belong to an earlier
    // frame. Sixteen frames leave room for the press at 8 to come out three frames later and end.
    while (Frame() < 16) {
      GsWaitVerticalBlank(0);
      PadPoll();
      const u32 pad = PadGetButtons(0, 0);
      MapPlayerInput(0, pad);
      frames.emplace_back(pad, machine->held_buttons);
    }
  });
  // The list's size stands for "not found", which the assertion below rules out for the pad before
  // the delay is compared.
  size_t pressed = frames.size(), held = frames.size();
  for (size_t i = 0; i < frames.size(); ++i) {
    if (pressed == frames.size() && frames[i].first == kButtonCross) pressed = i;
    if (held == frames.size() && frames[i].second == kButtonCross) held = i;
  }
  ASSERT_LT(pressed, frames.size());
  EXPECT_EQ(held, pressed + 3);
  // Equal counts show that the delay shifts the press without stretching or shortening it.
  EXPECT_EQ(std::count_if(frames.begin(), frames.end(),
                          [](const auto& frame) { return frame.second == kButtonCross; }),
            std::count_if(frames.begin(), frames.end(),
                          [](const auto& frame) { return frame.first == kButtonCross; }));
}

}  // namespace
}  // namespace lifted
