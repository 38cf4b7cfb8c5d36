// Merges the keyboard, every controller and the input script into the one pad that the game
// reads. EE thread only.
#pragma once

#include <array>
#include <vector>

#include "base/types.h"
#include "runtime/services/pad/input_devices.h"
#include "runtime/services/pad/input_script.h"
#include "runtime/services/pad/input_tape.h"

namespace ps2host {

class PadComposer {
 public:
  // With `script_is_controller`, presses that name no pad act as a controller, not as keys.
  PadComposer(InputDevices& devices, const InputScript& script, InputTape& tape,
              bool script_is_controller);

  // Only port 0 has a pad; on any other nothing is ever pressed.
  PadReport Compose(u32 port, u64 frame);

 private:
  // What the player holds, kept from one report to the next to tell what is new.
  struct Activity {
    u16 keys = 0;
    u16 buttons = 0;
    bool stick_moved = false;
  };

  u16 ReadKeyboard(u64 frame);
  std::vector<ControllerState> ReadControllers(u64 frame);
  ControllerState ScriptedController(u32 pad, u64 frame) const;
  void TrackInputSource(const Activity& now, u64 frame);

  InputDevices& devices_;
  const InputScript& script_;
  InputTape& tape_;
  bool script_is_controller_;
  Activity previous_;
};

// The run's own devices, script and tape, at the present frame.
void ComposePadReport(u32 port, PadReport& report);

}  // namespace ps2host
