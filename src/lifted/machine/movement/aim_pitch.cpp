// The machine's aim pitch: a rate that the two pitch bindings drive and that decays without them,
// and the pitch that follows it between two limits.

#include "lifted/machine/movement/routines.h"
#include "lifted/machine/movement/tuning.h"
#include "lifted/machine/stats/routines.h"
#include "lifted/records/machine.h"

namespace lifted {

void ResetAimPitch::Body(Ptr<MachineRecord> machine, u32 mode) {
  machine->aim_mode = static_cast<i32>(mode);
  machine->aim_rate->w = 1.0f;
  machine->aim_hold_off = 0;
  machine->aim->x = 0.0f;
  machine->aim->y = 0.0f;
  machine->aim->z = 0.0f;
  machine->aim->w = 1.0f;
  machine->aim_rate->x = 0.0f;
  machine->aim_rate->y = 0.0f;
  machine->aim_rate->z = 0.0f;
}

// Both bindings together recentre the pitch and then hold it for a while; a fresh press of
// either ends the hold at once.
void UpdateAimPitch::Body(Ptr<MachineRecord> machine) {
  const u16 pressed = machine->pressed_buttons;
  if ((pressed & machine->spec->look_down_binding) || (pressed & machine->spec->look_up_binding)) {
    machine->aim_hold_off = 0;
  }
  const i32 hold_off = machine->aim_hold_off;
  if (hold_off >= 1) {
    machine->aim_hold_off = hold_off - 1;
    return;
  }
  const u16 held = machine->held_buttons;
  const bool up = held & machine->spec->look_up_binding;
  const bool down = held & machine->spec->look_down_binding;
  const Ptr<F32> rate = &machine->aim_rate->x;
  if (up && down) {
    machine->aim->x = 0.0f;
    *rate = 0.0f;
    machine->aim_hold_off = Trunc(AimHoldOffFrames);
  } else if (up) {
    AddClampMax(rate, AimRateStep, AimRateLimit);
  } else if (down) {
    AddClampMin(rate, -AimRateStep, -AimRateLimit);
  } else {
    const i32 stopped = *rate > 0.0f ? AddClampMin(rate, -AimRateDecay, 0.0f)
                                     : AddClampMax(rate, AimRateDecay, 0.0f);
    if (stopped) *rate = 0.0f;
  }
  if (AddClampRange(&machine->aim->x, *rate, LowestAimPitch, HighestAimPitch) != 0) {
    *rate = 0.0f;
  }
}

}  // namespace lifted
