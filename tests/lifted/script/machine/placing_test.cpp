// The script player's machine: placed, driven by scripted buttons, its usage settled.
#include "lifted/flow/results/routines.h"
#include "lifted/machine/actions/routines.h"
#include "lifted/records/game_mode.h"
#include "lifted/records/machine.h"
#include "lifted/script/machine/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

// Tests commands that place the script player's machine, press its buttons and settle its usage
// costs. Each slot is returned to the caller instead of being kept in the fixture, so a test can
// call a command on the same slot frame after frame. The opcode starts nonzero and turns 0 when
// the command is done, while effects are read from player record 1 and the stubs.
class MachineCommands : public GameTest {
 public:
  MachineCommands() { ScriptPlayerIndex = 1; }
  Ptr<ScriptCommandSlot> Slot(const std::vector<u32>& values) {
    const Ptr<ScriptCommandSlot> slot = New<ScriptCommandSlot>();
    slot->opcode = 0xB0;
    for (size_t i = 0; i < values.size(); ++i) slot->operands[i32(i)]->value = values[i];
    return slot;
  }
  static u32 Bits(double value) { return GuestFloat(value).bits; }
  const Ptr<MachineRecord> machine = &PlayerRecords[1];
};

TEST_F(MachineCommands, PlacingPutsTheMachineAtThePointAndFacingStopsIt) {
  std::vector<std::vector<float>> vectors;
  // Both stubs append to one list, so it also proves the order: the facing command resets at its
  // point before it sets the rotation. Points carry a w of 1, the rotation a w of 0.
  const auto keep = [&](Ptr<MachineRecord>, Ptr<Vec4> v) { vectors.push_back(HostFloats(v)); };
  const auto& resets = Stub(ResetMachineMotion, keep);
  Stub(SetMachineRotation, keep);
  ScriptCmdPlaceMachine(Slot({Bits(1), Bits(2), Bits(3)}));
  machine->turn_rate = 5.0f;
  machine->velocity->Set(1.0f, 2.0f, 3.0f, 0.0f);
  const Ptr<ScriptCommandSlot> facing = Slot({Bits(4), Bits(5), Bits(6), Bits(0.5)});
  ScriptCmdPlaceMachineFacing(facing);
  EXPECT_EQ(facing->opcode, 0u);
  EXPECT_EQ(std::get<0>(resets[1]), machine);
  EXPECT_EQ(vectors, (std::vector<std::vector<float>>{{1, 2, 3, 1}, {4, 5, 6, 1}, {0, 0.5, 0, 0}}));
  EXPECT_EQ(HostFloat(machine->turn_rate), 0.0f);
  EXPECT_EQ(HostFloats(&machine->velocity), (std::vector<float>{0, 0, 0, 1}));
}

TEST_F(MachineCommands, ScriptedButtonsAreTheBindingsOfTheActionsForTheFrames) {
  const auto& clears = Stub(ClearMachineInput);
  // Each binding has its own low bit plus the shared bit 15, so a result shows which actions were
  // joined: 0x3 gives 0x8001 | 0x8002 = 0x8003.
  for (i32 i = 0; i < 14; ++i) machine->spec->control_bindings[i] = u16(1 << i | 0x8000);
  EXPECT_EQ(MapActionsToPadBits(machine, 0), 0u);
  EXPECT_EQ(MapActionsToPadBits(machine, 0x3), 0x8003u);
  // Bits 14 and 15 lie past the 14 bindings and add nothing.
  EXPECT_EQ(MapActionsToPadBits(machine, 0xC000), 0u);

  const Ptr<ScriptCommandSlot> slot = Slot({0x5, 3});
  i32 frames = 0;
  // The bound of 10 keeps the test from hanging if the command does not finish.
  while (slot->opcode != 0 && frames < 10) {
    // Clearing the buttons before each call shows that the command sets them anew each frame,
    // including the one on which it ends.
    machine->scripted_buttons = 0;
    ScriptCmdPressMachineButtons(slot), ++frames;
    EXPECT_EQ(machine->scripted_buttons, 0x8005);
  }
  EXPECT_EQ(frames, 3);
  EXPECT_EQ(GameModeFlags->input_locked, 1);
  EXPECT_THAT(clears, ElementsAre(FieldsAre(machine)));  // only while the control was free
  EXPECT_EQ(slot->state[0], 1u);
  // A count of 0 still takes one call, and the command ends on it.
  const Ptr<ScriptCommandSlot> once = Slot({0x1, 0});
  ScriptCmdPressMachineButtons(once);
  EXPECT_EQ(once->opcode, 0u);
}

TEST_F(MachineCommands, SettlingDeductsThenStartsTheCountsAgain) {
  std::vector<u16> seen;
  // The stub notes the ammunition at the time of the deduction. Seeing 3 and not 10 proves that
  // the costs are taken before the refill wipes out what was used.
  Stub(DeductUsageCosts,
       [&](Ptr<MachineRecord> m) { seen.push_back(m->spec->weapon_items[0]->ammunition); });
  machine->spec->weapon_slot_count = 2;
  for (i32 i = 0; i < 5; ++i) {
    machine->spec->weapon_items[i]->ammunition = 3;
    machine->spec->weapon_items[i]->full_load = u16(10 + i);
  }
  ScriptCmdSettleUsageCosts(Slot({}));
  EXPECT_EQ(seen, (std::vector<u16>{3}));
  // With two weapon slots, items 0 and 1 are refilled and item 2 is not. Item 4 is refilled
  // regardless of that count, to 10 + 4 = 14.
  EXPECT_EQ(machine->spec->weapon_items[1]->ammunition, 11);
  EXPECT_EQ(machine->spec->weapon_items[2]->ammunition, 3);
  EXPECT_EQ(machine->spec->weapon_items[4]->ammunition, 14);
  // A part_action_kind of 7 exempts item 4 from the refill, so it keeps its 3.
  machine->part_action_kind = 7;
  machine->spec->weapon_items[4]->ammunition = 3;
  ScriptCmdSettleUsageCosts(Slot({}));
  EXPECT_EQ(machine->spec->weapon_items[4]->ammunition, 3);
}

}  // namespace
}  // namespace lifted
