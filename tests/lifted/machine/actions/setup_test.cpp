// A player's machine set up for a match over made-up specifications, with the routines of other
// modules stubbed.

#include "lifted/camera/fire_control/routines.h"
#include "lifted/machine/actions/routines.h"
#include "lifted/machine/input/routines.h"
#include "lifted/machine/movement/routines.h"
#include "lifted/machine/stats/routines.h"
#include "lifted/records/game_mode.h"
#include "lifted/records/mission.h"
#include "lifted/records/object.h"
#include "lifted/records/profile.h"
#include "lifted/render/animation/routines.h"
#include "lifted/system/machine_assets/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using testing::ElementsAreArray;

// Runs SetUpPlayerMachine for one player at a time and checks what it leaves in the machine
// record, in that player's object and in the calls to stubbed routines. The constructor plants
// what stays the same across runs, namely thirty parts for each object and two sound numbers. Run
// then supplies the specification through the stub of ComputeMachineStats, so a test shapes the
// machine by the `fill` it passes. Records keep their contents between runs in one test, and
// several tests use this to show that set-up overwrites old values.
class SetUp : public GameTest {
 protected:
  SetUp() {
    Stub(SetAnimationAllParts);
    Stub(EvaluateAnimationAllParts);
    // The port differs from the player number, so a call that receives the port can be told from
    // one that receives the player.
    Stub(GetPlayerPadPort, [](i32 player) { return player + 1; });
    // Set-up hands back the result of this routine; 77 is a marker that the first test looks for
    // in `result`.
    Stub(StepMachineState, [](Ptr<MachineRecord>) { return 77; });
    PadPlayerCount = 2;
    // Only entries 0 and 7 are filled, with different numbers, so each expected sound can be
    // traced to its entry.
    sound_ids[0] = 40, sound_ids[7] = 47;
    for (i32 p = 0; p < 4; ++p) {
      // With thirty parts the last index is 29, and the channel test can list every mask.
      MachineObjects[p]->part_count = 30;
      MachineObjects[p]->parts = New<ModelPart>(30);
    }
  }

  // Sets up `player` with the specification that `fill` writes.
  Ptr<MachineRecord> Run(i32 player, std::function<void(Ptr<MachineSpecification>)> fill = {}) {
    const Ptr<MachineRecord> machine = &PlayerRecords[player];
    CurrentMachine = machine;
    // The stub stays in place after Run returns, so it captures `fill` and the sound list by copy
    // and not by reference.
    Stub(ComputeMachineStats,
         [=, this](Ptr<MachineSpecification> spec, Ptr<AssemblyRecord>, Ptr<PlayerProfileRecord>) {
           spec->max_ap = 900;
           spec->starting_energy = 5000;
           spec->base_height = 10.0f;
           spec->sound_ids = sound_ids;
           // The test's changes come after the defaults and can replace them; an empty function is
           // skipped, because calling one would throw.
           if (fill) fill(spec);
           return 0;
         });
    StubPending();
    // Kept in a member because Run already returns the record.
    result = SetUpPlayerMachine(player);
    return machine;
  }

  const Ptr<i16> sound_ids = New<i16>(8);
  i32 result = 0;
};

// Kinds 1 and 2 share a table and a routine, and 3 has its own. Kind 7 gets the same as 0, which
// shows that a kind outside the known ones falls back to the first pair.
TEST_F(SetUp, TheKindPicksTheStateTableAndTheControlRoutine) {
  const std::tuple<u8, u32, u32> kinds[] = {{0, 0x448410, 0x14B358},
                                            {1, 0x4480C8, 0x14AC28},
                                            {2, 0x4480C8, 0x14AC28},
                                            {3, 0x448780, 0x14B808},
                                            {7, 0x448410, 0x14B358}};
  for (const auto& [kind, table, routine] : kinds) {
    const Ptr<MachineRecord> machine =
        Run(0, [&](Ptr<MachineSpecification> spec) { spec->movement_class = kind; });
    EXPECT_EQ(machine->state_table.Load().address, table) << int{kind};
    // The descriptor has the table's own address, so it is the first entry, that of state 0.
    EXPECT_EQ(machine->state_descriptor.Load().address, table);
    EXPECT_EQ(machine->control_routine.Load().pc, routine);
  }
}

TEST_F(SetUp, TheMachineStartsWholeAtRestInStateZeroAndRunsItsFirstFrame) {
  const auto& states = Stub(SetMachineState);
  const auto& sounds = Stub(PlayMachineSoundSlot);
  const auto& vibrations = Stub(InitVibrationRecord);
  PlayerRecords[1]->heat = 5.0f;  // left over from a match before
  const Ptr<MachineRecord> machine = Run(1);
  EXPECT_EQ(result, 77);
  EXPECT_EQ(machine->player, 1);
  EXPECT_EQ(machine->ap, 900);
  EXPECT_EQ(machine->energy, 5000);
  EXPECT_EQ(HostFloat(machine->heat), 0.0f);
  EXPECT_EQ(HostFloat(machine->height), 11.5f);
  // The height is kept in both the record and the object, and the two must agree.
  EXPECT_EQ(HostFloat(MachineObjects[1]->height), 11.5f);
  EXPECT_EQ(HostFloat(machine->radius), 7.0f);
  EXPECT_THAT(HostFloats(machine->position), ElementsAre(0, -300, 0, 1));
  EXPECT_THAT(HostFloats(machine->rotation), ElementsAre(0, 0, 0, 1));
  EXPECT_EQ(machine->object.Load(), &MachineObjects[1]);
  EXPECT_EQ(machine->parts.Load(), MachineObjects[1]->parts.Load());
  EXPECT_EQ(MachineObjects[1]->owner_machine.Load(), machine);
  EXPECT_EQ(MachineObjects[1]->event_routine.Load().pc, 0x143E08u);
  EXPECT_EQ(machine->control_enabled, 1);
  EXPECT_EQ(machine->input_delay, 3);
  EXPECT_EQ(machine->last_part, 29);
  EXPECT_EQ(machine->lock_on->shooter_kind, 2);
  EXPECT_EQ(machine->lock_on->shooter_index, 1);
  // The sound routine is a stub and fills no slot, so all eight show the 80 that set-up itself
  // writes.
  EXPECT_THAT(HostBytes(machine->sound_slots, 8), ElementsAre(80, 80, 80, 80, 80, 80, 80, 80));
  EXPECT_EQ(machine->part_action.As<PartActionRecord>()->type, kNoPartAction);
  // Player 1 has port 2 here, so the vibration record is opened by port and not by player.
  EXPECT_THAT(vibrations, ElementsAre(FieldsAre(Ptr<VibrationRecord>(machine->vibration), 2)));
  const F32 range = F32::FromBits(0);
  // Entry 0 of the planted list goes to slot 0 and entry 7 to slot 5; the 3 in slot 1 does not
  // come from the list.
  EXPECT_THAT(sounds, ElementsAre(FieldsAre(machine, 0, 40, 0, 0, range),
                                  FieldsAre(machine, 5, 47, 0, 0, range),
                                  FieldsAre(machine, 1, 3, 0, 0, range)));
  EXPECT_THAT(states, ElementsAre(FieldsAre(machine, 0)));
  const std::vector<std::string> names = StubCallNames();
  // The first state step has to come last, since it works on the record that the rest of set-up
  // fills.
  EXPECT_EQ(names.back(), "StepMachineState");
}

TEST_F(SetUp, PlayersTakeTheirObjectFlagsByNumberAndTheComputerFromTheMission) {
  const Ptr<WorkPoolRecord> pool = New<u8>(0x50).As<WorkPoolRecord>();
  const Ptr<MissionHeader> mission = New<u8>(0x40400).As<MissionHeader>();
  pool->mission = mission;
  WorkPool = pool;
  mission->entity_count = 5;
  // Player 3 is the second of the computer's machines: entry 5 + 3 - 2.
  Ptr<u16>(mission.address + 0x402CC + 6 * 0x80)[0] = 0x0060;
  // All three share 0x0800. Player 0 adds 1 and player 1 adds 4, while player 3 adds the mission's
  // 0x0060, giving 0x0860.
  const std::tuple<i32, u16> players[] = {{0, 0x0801}, {1, 0x0804}, {3, 0x0860}};
  for (const auto& [player, flags] : players) {
    const Ptr<MachineRecord> machine = Run(player, [](Ptr<MachineSpecification> spec) {
      spec->flags = 0x1000000;
      spec->trait_flags = 0x4;
    });
    EXPECT_EQ(MachineObjects[player]->unk8E, flags) << player;
    // The mask repeats the low three bits of the object's flags: 1, 4 and 0.
    EXPECT_EQ(machine->lock_on->exclusion_mask, flags & 7);
  }
  // With the other specification flag and no trait, 0x0400 stands in place of 0x0800, and the mask
  // becomes 0x200, which is not among the low three bits.
  const Ptr<MachineRecord> machine =
      Run(2, [](Ptr<MachineSpecification> spec) { spec->flags = 0x800000; });
  EXPECT_EQ(MachineObjects[2]->unk8E, 0x0400);
  EXPECT_EQ(machine->lock_on->exclusion_mask, 0x200);
}

// Part 11 fills place 0 with sub-model 3, and part 9 fills places 2 and 3 with sub-models 5 and 4,
// in that order. The places whose part number is zero must be null.
TEST_F(SetUp, OnlyTheObjectsWhosePartsThereAreAreAttached) {
  const Ptr<MachineRecord> machine = Run(2, [](Ptr<MachineSpecification> spec) {
    spec->part_ids[11] = 4;  // the first attached object's
    spec->part_ids[9] = 6;   // the action part's two
  });
  // The table is indexed by sub-model first and player second; the 2 is the player set up above.
  const auto sub_model = [](i32 k) {
    return Ptr<ModelRecord>(&MachineSubModels[k][2]).As<ObjectRecord>();
  };
  EXPECT_THAT(
      std::vector<Ptr<ObjectRecord>>({machine->attached_objects[0], machine->attached_objects[1],
                                      machine->attached_objects[2], machine->attached_objects[3],
                                      machine->attached_objects[4], machine->attached_objects[5]}),
      ElementsAre(sub_model(3), nullptr, sub_model(5), sub_model(4), nullptr, nullptr));
}

TEST_F(SetUp, TheAssemblyAndTheKindChooseTheChannelsOfTheParts) {
  Assemblies[0]->slot2_type = 1;
  Run(0, [](Ptr<MachineSpecification> spec) { spec->movement_class = 1; });
  std::vector<int> masks;
  for (i32 i = 0; i < 30; ++i) masks.push_back(MachineObjects[0]->parts.Load()[i]->channel_mask);
  // 3 and 12 are 3, 4-7 16, 13-20 32 for this assembly, 23-28 0x80; the rest keep the 1 of the
  // animation reset.
  EXPECT_THAT(masks,
              ElementsAreArray({1,  1,  1,  3,  16, 16, 16, 16, 1,   1,   1,   1,   3,   32,  32,
                                32, 32, 32, 32, 32, 32, 1,  1,  128, 128, 128, 128, 128, 128, 1}));
  Assemblies[0]->slot2_type = 0;
  // The second run works on the same parts, so masks left by the first must not survive it: part
  // 23 goes from 128 back to 1. Parts 13 and 17, which shared 32 before, now differ.
  Run(0, [](Ptr<MachineSpecification> spec) { spec->movement_class = 0; });
  EXPECT_EQ(MachineObjects[0]->parts.Load()[13]->channel_mask, 9);
  EXPECT_EQ(MachineObjects[0]->parts.Load()[17]->channel_mask, 5);
  EXPECT_EQ(MachineObjects[0]->parts.Load()[23]->channel_mask, 1);
}

// Player 0 has nobody before it, yet in this mode it gets a fixed address and not null, so a null
// test does not single out the first player.
TEST_F(SetUp, InAMatchAgainstOthersTheRecordPointsAtThePreviousPlayers) {
  GameModeFlags->mode = GameMode::kSplitVersus;
  EXPECT_EQ(Run(0)->previous_player.Load().address, 0x3032A0u);
  EXPECT_EQ(Run(2)->previous_player.Load(), &PlayerRecords[1]);
  GameModeFlags->mode = GameMode::kMission;
  // The run before left a pointer in this same record, so null here means that set-up clears it.
  EXPECT_EQ(Run(2)->previous_player.Load(), nullptr);
}

// The ranges are squares: of 9 and 25 the larger is 25, and its root 5 is the reach. For -4 and 0
// the larger is 0, so no root of a negative number is taken.
TEST_F(SetUp, TheObjectsReachIsTheRootOfTheLargerAutomaticFireRange) {
  const std::tuple<double, double, float> ranges[] = {{16, 4, 4}, {9, 25, 5}, {-4, 0, 0}};
  for (const auto& [a, b, reach] : ranges) {
    Run(0, [&](Ptr<MachineSpecification> spec) {
      spec->auto_fire_range_a = GuestFloat(a);
      spec->auto_fire_range_b = GuestFloat(b);
    });
    EXPECT_EQ(HostFloat(MachineObjects[0]->reach), reach);
  }
}

}  // namespace
}  // namespace lifted
