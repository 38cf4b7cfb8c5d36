// The machine's continuous sounds and its pad's vibration.

#include <algorithm>

#include "lifted/machine/actions/routines.h"
#include "lifted/machine/input/records.h"
#include "lifted/machine/input/routines.h"
#include "lifted/machine/stats/routines.h"
#include "lifted/records/game_mode.h"
#include "lifted/records/machine.h"
#include "lifted/records/profile.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using testing::IsEmpty;

// Checks how a machine's continuous sounds follow its events and the ground, which pad port a
// player gets and when vibration is silenced. The fixture plants three loop descriptors that
// differ only in sound and slot, so the slot in a recorded call tells which descriptor was used.
// Volume and pitch calls are stubbed, and the tests read the recorded lists in call order. The
// loop levels live in the machine record and carry over from one update to the next.
class Sounds : public GameTest {
 protected:
  Sounds() {
    machine->object = body;
    CurrentMachine = machine;
    machine->spec->loop_sounds = descriptors;
    // A level divided by this gives its share of the way from the quiet to the full end, so here
    // the top level of 10000 gives exactly 1.
    PlantFloats(&LoopLevelDivisor, {10000});
    for (i32 i = 0; i < 3; ++i) Describe(i, 10 + i, 2 + i, 20, 120, -100, 400, 50, 30);
  }

  void Describe(i32 i, i16 sound, u8 slot, u8 quiet, u8 full, i16 quiet_pitch, i16 full_pitch,
                i16 rise, i16 fall) {
    const Ptr<MachineLoopSoundDesc> d = descriptors + i;
    d->sound = sound, d->slot = slot, d->quiet_volume = quiet, d->full_volume = full;
    d->quiet_pitch = quiet_pitch, d->full_pitch = full_pitch, d->rise = rise, d->fall = fall;
  }

  const Ptr<MachineRecord> machine = &PlayerRecords[0];
  const Ptr<ObjectRecord> body = New<ObjectRecord>();
  const Ptr<MachineLoopSoundDesc> descriptors = NewBytes(3 * 14).As<MachineLoopSoundDesc>();
  const Calls<Ptr<MachineRecord>, i32, i32>& volumes = Stub(SetMachineSoundVolumeDefaultRange);
  const Calls<Ptr<MachineRecord>, i32, i32>& pitches = Stub(SetMachineSoundPitch);
};

TEST_F(Sounds, ALevelRisesAndFallsWithinItsBoundsAndSetsVolumeAndPitchBetweenItsEnds) {
  struct Case {
    i32 level;
    u32 on;
    i32 after;
  };
  // The steps are 50 up and 30 down. 9990 + 50 passes the top and is held at 10000, 9950 + 50
  // meets it exactly; 20 - 30 would be -10 and is held at 0, as is a level that starts below 0.
  for (const Case c : {Case{9990, 1, 10000},
                       {9950, 1, 10000},
                       {5000, 1, 5050},
                       {20, 0, 0},
                       {30, 0, 0},
                       {5000, 0, 4970},
                       {-500, 0, 0}}) {
    EXPECT_EQ(RampMachineLoopSound(machine, c.level, descriptors, c.on), c.after) << c.level;
  }
  ASSERT_EQ(volumes.size(), 7u);
  // Level 10000 gives the full ends; 5050 lies 0.505 of the way.
  EXPECT_EQ(volumes[0], std::make_tuple(machine, 2, 120));
  EXPECT_EQ(pitches[0], std::make_tuple(machine, 2, 400));
  // Results are cut to whole numbers: 0.505 of the volume span 100 is 50.5 and adds 50, 0.505 of
  // the pitch span 500 is 252.5 and adds 252.
  EXPECT_EQ(volumes[2], std::make_tuple(machine, 2, 20 + 50));
  EXPECT_EQ(pitches[2], std::make_tuple(machine, 2, -100 + 252));
  EXPECT_EQ(volumes[3], std::make_tuple(machine, 2, 20));
  EXPECT_EQ(pitches[3], std::make_tuple(machine, 2, -100));
}

TEST_F(Sounds, ADescriptorWithoutSoundResetsItsLevelAndSetsNothing) {
  descriptors->sound = -1;
  // The request is on and the level is 4000, yet the result is 0 and not 4050, because a sound of
  // -1 overrides both.
  EXPECT_EQ(RampMachineLoopSound(machine, 4000, descriptors, 1), 0);
  EXPECT_THAT(volumes, IsEmpty());
  EXPECT_THAT(pitches, IsEmpty());
}

TEST_F(Sounds, TheEventBitsDriveTheLevelsAndTheFootfallSoundLivesOnlyWithItsBit) {
  const auto& stops = Stub(StopMachineSoundSlot);
  StubPending();
  machine->loop_level_a = 1000;
  machine->loop_level_b = 1000;
  struct Case {
    u16 events;
    i32 a, b, slot_a;
  };
  // Level A: descriptor 1 (slot 3) with bit 2, descriptor 2 (slot 4) with bit 4 whatever bit 2
  // says; level B: descriptor 0 (slot 2) with bit 1.
  for (const Case c : {Case{0x0002, 1050, 970, 3},
                       {0x0004, 1100, 940, 4},
                       {0x0001, 1070, 990, 3},
                       {0x0008, 1040, 960, 3}}) {
    // The levels are not set back between cases. Level A goes from 1000 to 1050 and 1100, then to
    // 1070 and 1040 once neither bit 2 nor bit 4 is set; level B falls by 30 except in the third
    // case, where bit 1 lifts 940 to 990.
    machine->motion_events = c.events;
    UpdateMachineLoopSounds(machine);
    EXPECT_EQ(machine->loop_level_a, c.a) << c.events;
    EXPECT_EQ(machine->loop_level_b, c.b) << c.events;
    // Each update sets A's volume before B's, so the last but one belongs to A. With neither of
    // its bits set, A fades through descriptor 1, hence slot 3.
    EXPECT_EQ(std::get<1>(volumes[volumes.size() - 2]), c.slot_a) << c.events;
  }
  // Slot 6 stops in every frame without bit 8, slot 7 in every frame here (no ground under it).
  EXPECT_THAT(stops, ElementsAre(FieldsAre(machine, 6, 1), FieldsAre(machine, 7, 1),
                                 FieldsAre(machine, 6, 1), FieldsAre(machine, 7, 1),
                                 FieldsAre(machine, 6, 1), FieldsAre(machine, 7, 1),
                                 FieldsAre(machine, 7, 1)));
}

class GroundSound : public Sounds {
 protected:
  GroundSound() {
    StubPending();
    Stub(GetGroundTypeEntry,
         [this](i32 type) { return type < 12 ? ground + type : Ptr<GroundTypeEntry>(nullptr); });
    PlantFloats(&GroundSoundMargin, {1});
    machine->height = GuestFloat(10.0);
    PlantFloats(&machine->position->y, {0});
    machine->ground_y = GuestFloat(-5.0);  // between 1 and 10 less than the machine's
    GroundSoundVolume = 100;
    GroundSoundPitch = -30;
    GroundSoundRange = 500;
    machine->spec->speed_limit = GuestFloat(8.0);
    body->contact_ground_type = 2;
    ground[2]->held_sound = 91;
  }

  const Ptr<GroundTypeEntry> ground = New<GroundTypeEntry>(12);
  const Calls<Ptr<MachineRecord>, i32, i32, i32, i32, F32>& plays = Stub(PlayMachineSoundSlot);
  const Calls<Ptr<MachineRecord>, i32, i32>& stops = Stub(StopMachineSoundSlot);
};

TEST_F(GroundSound, TheGroundSoundPlaysWhileTheTerrainIsBetweenTheMarginAndTheClearance) {
  // Both ends are excluded: -1 is exactly the margin away and -10 exactly the machine's height
  // away, while 3 lies on the other side of the machine. Each of these three stops slot 7 instead.
  for (const double terrain : {-5.0, -1.0, -10.0, 3.0}) {  // only the first lies between
    machine->ground_y = GuestFloat(terrain);
    machine->ground_speed = GuestFloat(2.0);
    UpdateMachineLoopSounds(machine);
  }
  // The volume is the full 100 times the ground speed over the speed limit, 100 * 2 / 8 = 25.
  EXPECT_THAT(plays, ElementsAre(FieldsAre(machine, 7, 91, 25, -30, GuestFloat(500))));
  EXPECT_EQ(std::ranges::count(stops, std::make_tuple(machine, 7, 1)), 3);
}

TEST_F(GroundSound, ItsVolumeFollowsTheGroundSpeedUpToTheReference) {
  // 16 / 8 is 2 and is held at the full volume 100; 0.3 / 8 of 100 is 3.75 and is cut to 3. The
  // event bit set after the loop raises the volume at that same speed to 4.
  for (const double speed : {16.0, 0.0, 0.3}) {
    machine->ground_speed = GuestFloat(speed);
    UpdateMachineLoopSounds(machine);
  }
  machine->action_events = 0x0800;
  UpdateMachineLoopSounds(machine);
  machine->spec->speed_limit = GuestFloat(0.0);  // the division gives the largest float
  UpdateMachineLoopSounds(machine);
  std::vector<i32> levels;
  for (const auto& play : plays) levels.push_back(std::get<3>(play));
  EXPECT_THAT(levels, ElementsAre(100, 0, 3, 4, 100));
}

TEST_F(GroundSound, GroundWithoutASoundStopsIt) {
  ground[2]->held_sound = 0;
  UpdateMachineLoopSounds(machine);
  // Type 12 is the first one past the planted table, so the lookup gives null, which must act like
  // an entry whose sound is 0.
  body->contact_ground_type = 12;
  UpdateMachineLoopSounds(machine);
  EXPECT_THAT(plays, IsEmpty());
  EXPECT_EQ(std::ranges::count(stops, std::make_tuple(machine, 7, 1)), 2);
}

TEST_F(Sounds, ThePadPortFollowsTheRuleThatTheModesTableNames) {
  PadPortRules[0] = 0x1415B0;  // first player only
  PadPortRules[1] = 0x1415BC;  // the local player
  PadPortRules[2] = 0x1415D4;  // one each
  PadPortRules[3] = 0x1415DC;  // none
  GameModeFlags->local_player = 1;
  struct Case {
    i8 mode;
    i32 player, port;
  };
  for (const Case c : {Case{0, 0, 0},
                       {0, 1, -1},
                       {1, 1, 0},
                       {1, 0, -1},
                       {2, 1, 1},
                       {3, 0, -1},
                       {6, 0, -1},
                       {-1, 0, -1},
                       {-128, 1, -1}}) {
    GameModeFlags->mode = static_cast<GameMode>(c.mode);
    EXPECT_EQ(GetPlayerPadPort(c.player), c.port) << +c.mode << " " << c.player;
  }
}

TEST_F(Sounds, AnUnknownRuleOfTheTableIsARoutineToCall) {
  PadPortRules[4] = BrakeWithIdleAnimation.pc;
  // A table entry that matches none of the four rule addresses is called with the player, and its
  // result becomes the port: 1 + 40 = 41.
  const auto& calls =
      Stub(Fn<i32(i32)>(BrakeWithIdleAnimation.pc), [](i32 player) { return player + 40; });
  GameModeFlags->mode = GameMode::kSplitWithResults;
  EXPECT_EQ(GetPlayerPadPort(1), 41);
  EXPECT_THAT(calls, ElementsAre(FieldsAre(1)));
}

TEST_F(Sounds, VibrationIsSilencedByTheReplayTheOptionOrAnotherConsolesPlayer) {
  const auto& starts = Stub(StartPadVibration);
  const auto& steps = Stub(UpdatePadVibration, [](Ptr<VibrationRecord>) { return 5; });
  machine->player = 1;
  PlayerProfiles[1]->options->vibration = 1;
  GameModeFlags->local_player = 0;
  struct Case {
    i8 replay;
    u8 option;
    GameMode mode;
    i32 local;
    bool silenced;
  };
  // One reason is enough. The local player does not matter in every mode: player 1 with local
  // player 0 keeps vibrating in kMission but is silenced in kLinkVersus.
  for (const Case c : {Case{0, 1, GameMode::kMission, 0, false},
                       {1, 1, GameMode::kMission, 1, true},
                       {0, 0, GameMode::kSplitVersus, 1, true},
                       {0, 1, GameMode::kLinkVersus, 0, true},
                       {0, 1, GameMode::kNetworkVersus, 1, false},
                       {0, 1, GameMode::kLinkVersus, 1, false}}) {
    GameModeFlags->replay = c.replay;
    PlayerProfiles[1]->options->vibration = c.option;
    GameModeFlags->mode = c.mode;
    GameModeFlags->local_player = c.local;
    const size_t before = starts.size();
    // The step runs and supplies the result in silenced cases too, hence six steps in all;
    // silencing only adds a StartPadVibration call with two zeros.
    EXPECT_EQ(UpdateMachineVibration(machine, machine->vibration), 5);
    EXPECT_EQ(starts.size() - before, c.silenced ? 1u : 0u) << +c.replay << " " << +c.option;
  }
  EXPECT_THAT(starts[0], FieldsAre(machine->vibration.As<VibrationRecord>(), 0, 0));
  EXPECT_EQ(steps.size(), 6u);
}

}  // namespace
}  // namespace lifted
