// The machine's state table: switching states, and the state's step of each frame.

#include "lifted/machine/actions/routines.h"
#include "lifted/machine/movement/routines.h"
#include "lifted/records/machine.h"

namespace lifted {

// The leave routine still sees the state being left, in `state` and `state_descriptor`. The id is
// not checked against the table's length, and leaving a state for itself runs its leave routine
// too.
Ptr<MachineStateDescriptor> SetMachineState::Body(Ptr<MachineRecord> machine, i32 state) {
  const Fn<void(Ptr<MachineRecord>, i32)> leave = machine->state_descriptor->exit_routine;
  if (leave) leave(machine, state);
  const Ptr<MachineStateDescriptor> table = machine->state_table;
  machine->state = static_cast<u16>(state);
  machine->next_state = 0;
  machine->phase = 0;
  machine->state_frames = 0;
  const Ptr<MachineStateDescriptor> descriptor = table + state;
  machine->state_descriptor = descriptor;
  machine->frame_routine = descriptor->routine.Load().As<void(Ptr<MachineRecord>, i32)>();
  machine->state_flags = descriptor->flags;
  return descriptor;
}

// A frame counts only when the frame routine changed neither the phase nor the routine. The
// handlers' result is what is left for the caller.
i32 StepMachineState::Body(Ptr<MachineRecord> machine) {
  const Fn<void(Ptr<MachineRecord>, i32)> routine = machine->frame_routine;
  const u16 phase = machine->phase;
  machine->control_enabled = 1;
  if (routine) {
    const i32 direction = ReadMoveDirection(machine);
    machine->frame_routine(machine, direction);
  }
  const i32 handled = RunStateHandlers(machine);
  if (machine->phase == phase && machine->frame_routine == routine) ++machine->state_frames;
  return handled;
}

// The action binding is served even in a frame whose routine turned the handlers off.
i32 RunStateHandlers::Body(Ptr<MachineRecord> machine) {
  MachineRoutine handler = nullptr;
  if (machine->spec->special_action_binding & machine->pressed_buttons) {
    if (TriggerObjectInFront(machine) == 0 && machine->control_enabled != 0) {
      handler = SelectSpecialActionRoutine(machine);
    }
  }
  if (machine->control_enabled != 0 && !handler) handler = SelectControlRoutine(machine);
  // An input handler's result is the routine's.
  if (handler) return handler.As<i32(Ptr<MachineRecord>)>()(machine);
  return 0;
}

// The codes make a pad of three by three: 0 to 2 with W, 5 to 7 with X, 3 and 4 with Y or Z
// alone, and 8 with nothing held. W wins over X, and Y over Z.
i32 ReadMoveDirection::Body(Ptr<MachineRecord> machine) {
  const u16 held = machine->held_buttons;
  const bool w = held & machine->spec->move_w_binding;
  const bool x = held & machine->spec->move_x_binding;
  const bool y = held & machine->spec->move_y_binding;
  const bool z = held & machine->spec->move_z_binding;
  if (w && y) return 1;
  if (w && z) return 2;
  if (x && y) return 6;
  if (x && z) return 7;
  if (x && w) return 0;
  if (x) return 5;
  if (w) return 0;
  if (y) return 3;
  if (z) return 4;
  return 8;
}

}  // namespace lifted
