// Switching a machine's states through a made-up state table, and the state step of a frame.

#include "lifted/machine/actions/routines.h"
#include "lifted/machine/movement/routines.h"
#include "lifted/records/machine.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using FrameRoutine = Fn<void(Ptr<MachineRecord>, i32)>;
using Handler = Fn<i32(Ptr<MachineRecord>)>;

class StateMachine : public GameTest {
 public:
  StateMachine() {
    machine->state_table = table;
    machine->state_descriptor = table;
  }

  // Takes a written routine's entry for a made-up state routine.
  template <class R, class... A>
  Fn<void(Ptr<MachineRecord>, i32)> FrameRoutineAt(
      Routine<R(A...)> routine, std::function<void(Ptr<MachineRecord>, i32)> body) {
    // Only the entry address is borrowed. The stub takes over that address with the frame
    // routine's signature, so the borrowed routine's own parameters do not matter.
    const FrameRoutine at(routine.pc);
    frame_calls.push_back(&Stub(at, body));
    return at;
  }

  Ptr<MachineRecord> machine = PlayerRecords[0];
  Ptr<MachineStateDescriptor> table = New<MachineStateDescriptor>(20);
  std::vector<const Calls<Ptr<MachineRecord>, i32>*> frame_calls;
};

TEST_F(StateMachine, ASwitchLeavesTheOldStateThenTakesTheNewDescriptor) {
  machine->state = 3;
  // The number and the descriptor are set together, since the exit routine is found through the
  // descriptor.
  machine->state_descriptor = &table[3];
  machine->phase = 2;
  machine->next_state = 9;
  machine->state_frames = 40;
  std::vector<std::pair<u16, u32>> seen;
  // Notes what the machine looks like while it is being left: still state 3 with the old
  // descriptor. The number of the coming state arrives only as the argument, 7.
  table[3]->exit_routine = FrameRoutineAt(EnterMachineState4, [&](Ptr<MachineRecord> m, i32) {
    seen.emplace_back(m->state, m->state_descriptor.Load().address);
  });
  table[7]->flags = 0x8001;
  table[7]->routine = MachineRoutine(0x123450);

  EXPECT_EQ(SetMachineState(machine, 7), &table[7]);
  EXPECT_THAT(*frame_calls[0], ElementsAre(FieldsAre(machine, 7)));
  EXPECT_THAT(seen, ElementsAre(std::pair<u16, u32>{3, (table + 3).address}));
  EXPECT_EQ(machine->state, 7);
  EXPECT_EQ(machine->state_descriptor, &table[7]);
  EXPECT_EQ(machine->frame_routine, FrameRoutine(0x123450));
  EXPECT_EQ(machine->state_flags, 0x8001);
  EXPECT_EQ(machine->phase, 0);
  EXPECT_EQ(machine->next_state, 0);
  EXPECT_EQ(machine->state_frames, 0);

  // Into the same state: it is left and entered again.
  machine->phase = 1;
  machine->state_frames = 5;
  // Sharing the exit routine puts the second leave in the same call list, again with 7 as the
  // argument.
  table[7]->exit_routine = table[3]->exit_routine;
  SetMachineState(machine, 7);
  EXPECT_THAT(*frame_calls[0], ElementsAre(FieldsAre(machine, 7), FieldsAre(machine, 7)));
  EXPECT_EQ(machine->phase, 0);
  EXPECT_EQ(machine->state_frames, 0);
}

TEST_F(StateMachine, TheStateStepCountsOnlyFramesThatKeepStateAndPhase) {
  Stub(TriggerObjectInFront);
  Stub(SelectSpecialActionRoutine);
  const auto& control = Stub(SelectControlRoutine);

  // No frame routine: no direction is read, the handlers still run.
  machine->state_frames = 6;
  const auto& directions = Stub(ReadMoveDirection, [](Ptr<MachineRecord>) { return 5; });
  StepMachineState(machine);
  EXPECT_TRUE(directions.empty());
  EXPECT_EQ(control.size(), 1u);
  EXPECT_EQ(machine->state_frames, 7);
  EXPECT_EQ(machine->control_enabled, 1);

  // A routine that raises the phase.
  machine->frame_routine =
      FrameRoutineAt(EnterMachineState3, [](Ptr<MachineRecord> m, i32) { m->phase = 1; });
  StepMachineState(machine);
  EXPECT_THAT(*frame_calls[0], ElementsAre(FieldsAre(machine, 5)));
  // The phase went from 0 to 1 during the step, so the count stays at 7.
  EXPECT_EQ(machine->state_frames, 7);

  // A routine that switches to a state of another routine: the new state's count stays 0.
  table[4]->routine = MachineRoutine(0x123450);
  machine->frame_routine = EnterMachineState4.As<void(Ptr<MachineRecord>, i32)>();
  StepMachineState(machine);
  EXPECT_EQ(machine->state, 4);
  EXPECT_EQ(machine->state_frames, 0);

  // A switch made at phase 0 to a state of the same routine: the new state ends the frame at 1.
  machine->state_frames = 9;
  // A switch resets the phase to 0, so starting from 0 leaves no difference in phase for the step
  // to notice.
  machine->phase = 0;
  machine->frame_routine = FrameRoutineAt(SuspendSlotEnterState2, [&](Ptr<MachineRecord> m, i32) {
    if (m->state != 2) SetMachineState(m, 2);
  });
  // State 2 gets the routine that is already running. The step compares routine and phase, not the
  // state number, so this switch passes unnoticed: the count is reset to 0 and then raised to 1.
  table[2]->routine = machine->frame_routine.Load().As<void(Ptr<MachineRecord>)>();
  StepMachineState(machine);
  EXPECT_EQ(machine->state, 2);
  EXPECT_EQ(machine->state_frames, 1);
}

TEST_F(StateMachine, TheActionBindingIsServedEvenWhenTheFrameRoutineTurnedTheHandlersOff) {
  machine->spec->special_action_binding = 0x0800;
  // The extra bit 0x0001 shows that the binding is tested as a bit and not by equality.
  machine->pressed_buttons = 0x0801;
  i32 triggered = 0;
  const auto& trigger = Stub(TriggerObjectInFront, [&](Ptr<MachineRecord>) { return triggered; });
  // Two borrowed entries serve as handlers; their results, 0x31 and 0x42, tell which one ran.
  const Handler special(EnterMachineState3.pc), control(EnterMachineState4.pc);
  const auto& specials = Stub(SelectSpecialActionRoutine, [&](Ptr<MachineRecord>) {
    return special.As<void(Ptr<MachineRecord>)>();
  });
  Handler chosen_control = control;
  const auto& controls = Stub(SelectControlRoutine, [&](Ptr<MachineRecord>) {
    return chosen_control.As<void(Ptr<MachineRecord>)>();
  });
  const auto& special_runs = Stub(special, [](Ptr<MachineRecord>) { return 0x31; });
  const auto& control_runs = Stub(control, [](Ptr<MachineRecord>) { return 0x42; });

  machine->control_enabled = 1;
  // Nothing in front took the press, so the special handler runs, its result is returned and no
  // control routine is even selected.
  EXPECT_EQ(RunStateHandlers(machine), 0x31);
  EXPECT_EQ(controls.size(), 0u);

  // Something in front took the press.
  triggered = 2;
  // The special handler is passed over, but the control handler still gets its turn in the same
  // frame.
  EXPECT_EQ(RunStateHandlers(machine), 0x42);
  EXPECT_EQ(specials.size(), 1u);

  // Handlers off: only the object in front is tried.
  machine->control_enabled = 0;
  EXPECT_EQ(RunStateHandlers(machine), 0);
  EXPECT_EQ(trigger.size(), 3u);
  EXPECT_EQ(specials.size(), 1u);
  EXPECT_EQ(controls.size(), 1u);

  // No press, and a state without a handler.
  machine->control_enabled = 1;
  // Without the binding's bit the object in front is not tried either, so the trigger count stays
  // at 3.
  machine->pressed_buttons = 0x0001;
  chosen_control = nullptr;
  EXPECT_EQ(RunStateHandlers(machine), 0);
  EXPECT_EQ(trigger.size(), 3u);
  EXPECT_EQ(special_runs.size(), 1u);
  EXPECT_EQ(control_runs.size(), 1u);
}

TEST_F(StateMachine, TheHeldBindingsMakeAPadOfNineDirections) {
  machine->spec->move_w_binding = 0x0010;
  machine->spec->move_x_binding = 0x0040;
  machine->spec->move_y_binding = 0x0080;
  machine->spec->move_z_binding = 0x0020;
  constexpr u16 w = 0x10, x = 0x40, y = 0x80, z = 0x20;
  // Of two opposed directions one wins: w over x and y over z. So x with w reads as w alone, 0,
  // and x, y and z together read as x with y, 6. The buttons in 0x0F belong to no binding and give
  // 8, as does holding nothing.
  const std::vector<std::pair<u16, i32>> cases = {
      {w | y, 1}, {w | z, 2}, {x | y, 6}, {x | z, 7},     {x | w, 0},     {x, 5},     {w, 0},
      {y, 3},     {z, 4},     {0, 8},     {w | x | y, 1}, {x | y | z, 6}, {y | z, 3}, {0x0F, 8}};
  for (const auto& [held, code] : cases) {
    machine->held_buttons = held;
    EXPECT_EQ(ReadMoveDirection(machine), code) << held;
  }
}

}  // namespace
}  // namespace lifted
