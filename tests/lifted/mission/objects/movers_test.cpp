// The movers of the emitter pool over a made-up record, definition and object: the whole cycle,
// the turn-backs, the lock gate and the sounds, frame by frame.
#include <string>
#include <tuple>
#include <vector>

#include "lifted/hud/message_box/records.h"
#include "lifted/hud/message_box/routines.h"
#include "lifted/mission/objects/routines.h"
#include "lifted/records/emitter.h"
#include "lifted/records/machine.h"
#include "lifted/render/objects/routines.h"
#include "lifted/system/sound/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using testing::IsEmpty;

using Mover = Fn<void(Ptr<EmitterRecord>)>;

// Fixture shared by the mover tests. Its stubs log steps and sound calls as plain values, and the
// two step stubs also apply the step, so a test can check both the calls and the place they lead
// to. The constructor fills one record and one definition that the tests then adjust. Left as they
// are, they give two frames out, a step of 4 along z and a clear radius of 10.
struct Movers : GameTest {
  Movers() {
    // The object's own axes are the world's here: a step moves it by itself.
    Stub(MoveObjectLocal, [this](Ptr<ObjectRecord> moved, Ptr<Vec4> step) {
      // The address is logged next to the amount because a linked mover steps two objects through
      // this same stub. The fixture's step has no x or y part, so z is enough.
      moves.emplace_back(moved.address, HostFloat(step->z));
      moved->position->z = moved->position->z + step->z;
      return 0;
    });
    Stub(RotateObject, [this](Ptr<ObjectRecord> turned, Ptr<Vec4> step) {
      // Turns go into the same log as slides, here with the y component, so a test compares one
      // list whichever mover it runs.
      moves.emplace_back(turned.address, HostFloat(step->y));
      turned->angles->y = turned->angles->y + step->y;
      return 0;
    });
    Stub(StopSoundSlot, [this](i32 slot, i32 fade) {
      sounds.push_back("stop " + std::to_string(slot) + " " + std::to_string(fade));
    });
    // Both play routines share this body and differ in the word logged before the sound id. The
    // expected parameter is the definition's 7 in the low half under 0x3C in the high half, and
    // the distance is the definition's 0xFFFF as a float.
    const auto play = [this](std::string how) {
      return [this, how](i32 id, i32 parameter, Ptr<Vec4> at, F32 distance) {
        EXPECT_EQ(parameter, 0x3C0007);
        EXPECT_EQ(at, Ptr<Vec4>(object->position));
        EXPECT_EQ(HostFloat(distance), 65535.0f);
        sounds.push_back(how + " " + std::to_string(id));
        return next_slot;
      };
    };
    Stub(PlaySoundEffectAt, play("once"));
    Stub(PlaySoundEffectAtHeld, play("held"));
    // The call list stays live after this, so tests read it once the mover has run.
    messages = &Stub(MessageBoxOpen);

    definition->step_frames = 2;
    definition->step->Set(0.0f, 0.0f, 4.0f, 1.0f);
    definition->turn_step->Set(0.0f, 0.5f, 0.0f, 1.0f);
    // This is compared with a squared distance, so the radius is 10: a machine 10 away gives 100
    // and is still inside, one 10.5 away gives 110.25 and is clear.
    definition->clear_radius_squared = 100.0f;
    definition->sound_kind = 1;
    definition->sound_parameter = 7;
    definition->sound_distance = 0xFFFF;
    record->in_use = 1;
    record->object = object;
    record->definition = definition;
    record->sound_slot = EmitterRecord::kNoSound;
    object->position->Set(0.0f, 0.0f, 50.0f, 1.0f);
    record->home_position->Set(0.0f, 0.0f, 50.0f, 1.0f);
  }

  // Puts machine i at a distance from home whose square is `squared` (exact for these values).
  void PlaceMachine(i32 i, double distance) {
    // y and z equal those of the home position, so the distance from home is the x value alone and
    // its sign does not matter.
    MachineObjects[i]->position->Set(GuestFloat(distance), 0.0f, 50.0f, 1.0f);
  }

  // The record as it is returning with `frames` counted and the object that many half steps in.
  void Returning(i32 step_frames, i32 frames) {
    // The object itself is not moved here, so tests that start this way check steps, phase and
    // counter rather than a final position.
    definition->step_frames = static_cast<u16>(step_frames);
    record->phase = EmitterRecord::kReturning;
    record->phase_frames = frames;
  }

  std::vector<std::pair<u32, float>> moves;
  std::vector<std::string> sounds;
  const Calls<i32>* messages = nullptr;
  // Slot number returned by the play stubs. It is what later turns up in the stop entries and in
  // sound_slot.
  i32 next_slot = 12;
  const Ptr<EmitterRecord> record = &EmitterPool[5];
  const Ptr<EmitterDefinition> definition = New<EmitterDefinition>();
  const Ptr<ObjectRecord> object = New<ObjectRecord>();
};

// Two steps of 4 take z from 50 to 58, and the return needs twice as many calls at 2 each. The
// expected tuples are phase, frame counter and z after each call; in this run the counter goes
// back to 0 at each change of phase.
TEST_F(Movers, ASlideMoverGoesOutHoldsComesBackAtHalfSpeedAndEndsExactlyHome) {
  MachineCount = 1;
  PlaceMachine(0, 5.0);  // inside: it holds
  std::vector<std::tuple<i32, i32, float>> frames;
  for (i32 call = 0; call < 8; ++call) {
    if (call == 4) PlaceMachine(0, 10.5);                              // gone
    // The extra 0.25 carries through the return as 56.25, 54.25 and 52.25, and would leave the
    // object at 50.25 after the fourth half step. The exact 50.0 checked below therefore shows
    // that the ending writes the home position instead of relying on the sum.
    if (call == 5) object->position->z = object->position->z + 0.25f;  // drift
    UpdateSlideMover(record);
    frames.emplace_back(record->phase, record->phase_frames, HostFloat(object->position->z));
  }

  EXPECT_THAT(frames, ElementsAre(std::tuple(0, 1, 54.0f), std::tuple(1, 0, 58.0f),
                                  std::tuple(1, 1, 58.0f), std::tuple(1, 2, 58.0f),
                                  std::tuple(2, 0, 58.0f), std::tuple(2, 1, 56.25f),
                                  std::tuple(2, 2, 54.25f), std::tuple(2, 3, 52.25f)));
  EXPECT_EQ(record->in_use, 1);

  // The fourth half step ends the cycle in this ninth call. The record is released, its object
  // pointer is cleared, and the phase reads 1 afterwards, not 2.
  UpdateSlideMover(record);
  EXPECT_EQ(record->phase, 1);
  EXPECT_EQ(record->phase_frames, 0);
  EXPECT_EQ(HostFloat(object->position->z), 50.0f);
  EXPECT_EQ(record->in_use, 0);
  EXPECT_EQ(record->object, nullptr);
  // Held while moving, closed when holding; held again on the way back, stopped at the end.
  EXPECT_THAT(sounds, ElementsAre("held 3002", "stop 12 0", "once 3005", "held 3002", "stop 12 0",
                                  "once 3005"));
  // The ending stops slot 12 but leaves its number in the record. The change to holding resets the
  // slot to -1 instead, which lets the return start a new sound.
  EXPECT_EQ(record->sound_slot, 12);
  EXPECT_THAT(*messages, IsEmpty());
}

// A count of 0 still means one step, because the step comes before the end of the phase is
// decided. Call one moves to 54 and holds, call two finds no machines and turns to returning
// without a move, and call three takes one half step to 52 and ends, which puts the object at 50.
TEST_F(Movers, WithNoStepFramesAMoverStepsOnceAndTheFirstHalfStepBackEndsIt) {
  definition->step_frames = 0;
  MachineCount = 0;
  definition->sound_kind = 4;  // silent
  for (i32 call = 0; call < 3; ++call) UpdateReopeningSlideMover(record);

  EXPECT_THAT(moves,
              ElementsAre(std::pair(object.address, 4.0f), std::pair(object.address, -2.0f)));
  EXPECT_EQ(HostFloat(object->position->z), 50.0f);
  EXPECT_EQ(record->in_use, 0);
  EXPECT_THAT(sounds, IsEmpty());
}

// What a machine coming near does to a returning mover, by member: the moves of that call and
// the counter and phase after it.
struct TurnBackCase {
  const char* what;
  Mover mover;
  // The counted value is the return counter before the call. The call's own half step is added
  // first, so 6 becomes 7 and makes the odd case.
  i32 step_frames, counted, machines_inside;
  std::vector<float> moves;
  // Outbound counter after the call: step_frames less the whole steps already taken back. With 10
  // and 5 the call makes 6 half steps, or 3 steps, and 10 - 3 = 7 leaves just those 3 to go.
  i32 frames_after;
};

TEST_F(Movers, AMachineComingNearSendsAReopeningMoverOutAgainFromWhereItIs) {
  // The turn-back is applied once per machine inside, so two machines convert the counter twice.
  // With 30 and 9, the first turns 10 half steps into 30 - 5 = 25; the second finds 25 odd, makes
  // it 26 and gets 30 - 13 = 17. The linked and turn movers round an odd count up in the same way,
  // 11 to 12 and so 30 - 6 = 24, but log no extra step for it.
  const std::vector<TurnBackCase> cases{
      // Odd: one more half step back, so 8 half steps in all: 4 steps out remain.
      {"slide, odd", UpdateReopeningSlideMover, 10, 6, 1, {-2, -2}, 6},
      {"slide, even", UpdateReopeningSlideMover, 10, 5, 1, {-2}, 7},
      {"slide, two machines", UpdateReopeningSlideMover, 30, 9, 2, {-2, -2}, 17},
      {"linked, odd", UpdateLinkedReopeningSlideMover, 30, 10, 1, {-2}, 24},
      {"linked, two machines", UpdateLinkedReopeningSlideMover, 30, 9, 2, {-2}, 17},
      {"turn, odd", UpdateReopeningTurnMover, 30, 10, 1, {-0.25}, 24},
      {"turn, even", UpdateReopeningTurnMover, 30, 9, 1, {-0.25}, 25},
  };
  for (const TurnBackCase& c : cases) {
    SCOPED_TRACE(c.what);
    moves.clear();
    Returning(c.step_frames, c.counted);
    MachineCount = 3;
    PlaceMachine(0, 20.0);
    PlaceMachine(1, 10.0);  // on the radius is inside
    // At 3 this is the second machine inside; at 11 the square is 121, outside.
    PlaceMachine(2, c.machines_inside == 2 ? 3.0 : 11.0);

    c.mover(record);

    std::vector<float> steps;
    for (const auto& [who, step] : moves) steps.push_back(step);
    EXPECT_EQ(steps, c.moves);
    EXPECT_EQ(record->phase, EmitterRecord::kOutbound);
    EXPECT_EQ(record->phase_frames, c.frames_after);
  }
}

// With no machines the seven calls are two out, one holding and four back. The linked object
// returns to 10 by the sum alone, 10 + 8 - 8; the record's home position, z 50, is not written to
// it.
TEST_F(Movers, TheLinkedObjectTakesEveryStepButIsNotPutHome) {
  const Ptr<ObjectRecord> linked = New<ObjectRecord>();
  linked->position->z = 10.0f;
  record->linked_object = linked;
  MachineCount = 0;
  for (i32 call = 0; call < 7; ++call) UpdateLinkedReopeningSlideMover(record);

  EXPECT_EQ(moves.size(), 12u);  // two out, four back, for each
  EXPECT_EQ(moves[1], std::pair(linked.address, 4.0f));
  EXPECT_EQ(HostFloat(object->position->z), 50.0f);
  EXPECT_EQ(HostFloat(linked->position->z), 10.0f);
  EXPECT_EQ(record->in_use, 0);
}

TEST_F(Movers, WithoutTheTurnBackAReturningMoverAlwaysCompletes) {
  // A machine at distance 0 would turn a reopening mover around, but these three count on from 4
  // to 5. A full return takes 20 half steps here, so this call is not near the end of the cycle.
  for (const Mover mover : {UpdateSlideMover, UpdateTurnMover, UpdateTimedSlideMover60}) {
    Returning(10, 4);
    MachineCount = 1;
    PlaceMachine(0, 0.0);
    mover(record);
    EXPECT_EQ(record->phase, EmitterRecord::kReturning);
    EXPECT_EQ(record->phase_frames, 5);
  }
}

// One turn out and two half turns back give 1.0 + 0.5 - 0.25 - 0.25 = 1.0 again. The position
// starts off its home at z 70, and as no slide is logged, finding 50 at the end shows that the
// ending wrote it.
TEST_F(Movers, ATurnMoverTurnsByItsTurnStepAndPutsOnlyItsPositionHome) {
  definition->step_frames = 1;
  MachineCount = 0;
  object->angles->y = 1.0f;
  object->position->z = 70.0f;
  for (i32 call = 0; call < 4; ++call) UpdateTurnMover(record);

  EXPECT_THAT(moves, ElementsAre(std::pair(object.address, 0.5f), std::pair(object.address, -0.25f),
                                 std::pair(object.address, -0.25f)));
  EXPECT_EQ(HostFloat(object->angles->y), 1.0f);
  EXPECT_EQ(HostFloat(object->position->z), 50.0f);
  EXPECT_EQ(record->in_use, 0);
}

TEST_F(Movers, ATimedMoverHoldsForItsFramesWhateverTheMachinesDo) {
  for (const auto& [mover, hold] :
       {std::pair(UpdateTimedSlideMover120, 120), std::pair(UpdateTimedSlideMover60, 60)}) {
    record->phase = EmitterRecord::kHolding;
    record->phase_frames = 0;
    MachineCount = 1;
    // A machine standing on the home position keeps the movers that wait for a clear radius
    // holding, so leaving after the set number of frames shows that the timer decides.
    PlaceMachine(0, 0.0);
    for (i32 call = 1; call < hold; ++call) mover(record);
    EXPECT_EQ(record->phase, EmitterRecord::kHolding);
    EXPECT_EQ(record->phase_frames, hold - 1);
    mover(record);
    EXPECT_EQ(record->phase, EmitterRecord::kReturning);
    EXPECT_EQ(record->phase_frames, 0);
    EXPECT_EQ(record->clear_count, 0);
  }
}

TEST_F(Movers, AHoldingMoverWaitsUntilEveryMachineIsBeyondTheRadius) {
  record->phase = EmitterRecord::kHolding;
  MachineCount = 2;
  PlaceMachine(0, 30.0);
  PlaceMachine(1, 10.0);  // exactly on the radius
  UpdateReopeningSlideMover(record);
  EXPECT_EQ(record->phase, EmitterRecord::kHolding);
  EXPECT_EQ(record->clear_count, 1);
  // One clear machine of two is not enough to leave, but the frame counter still advances.
  EXPECT_EQ(record->phase_frames, 1);

  PlaceMachine(1, -10.5);
  UpdateReopeningSlideMover(record);
  EXPECT_EQ(record->phase, EmitterRecord::kReturning);
  // The count is 2 and not 3, so it is taken afresh in each call. The mover leaves once it equals
  // MachineCount.
  EXPECT_EQ(record->clear_count, 2);
  EXPECT_EQ(record->phase_frames, 0);
}

TEST_F(Movers, ALockedMoverShowsItsMessageOnceAndEndsWhereItStandsAfter240LockedFrames) {
  definition->required_level = 3;
  // Level 2 against a requirement of 3 keeps the gate shut.
  PlayerRecords[0]->spec->trait7A5 = 2;
  for (i32 call = 0; call < 239; ++call) UpdateSlideMover(record);
  EXPECT_THAT(*messages, ElementsAre(std::tuple(6)));
  EXPECT_THAT(moves, IsEmpty());
  EXPECT_EQ(MoverLockedFlag, 1);
  EXPECT_EQ(record->in_use, 1);
  // The motion sound starts before the gate.
  EXPECT_THAT(sounds, ElementsAre("held 3002"));

  // The 240th locked call releases the record with the same stop and closing sound as a finished
  // cycle. No step was ever taken, so z is still 50.
  UpdateSlideMover(record);
  EXPECT_EQ(record->locked_frames, 240);
  EXPECT_EQ(record->in_use, 0);
  EXPECT_EQ(HostFloat(object->position->z), 50.0f);
  EXPECT_THAT(sounds, ElementsAre("held 3002", "stop 12 0", "once 3005"));

  // Unlocked frames between locked ones do not reset the count.
  record->in_use = 1;
  // The release cleared both in_use and the object pointer, so both are set again before the
  // record runs once more.
  record->object = object;
  record->locked_frames = 5;
  // A level equal to the requirement passes. This call therefore clears the flag and leaves the
  // count of 5 alone.
  PlayerRecords[0]->spec->trait7A5 = 3;
  UpdateSlideMover(record);
  EXPECT_EQ(record->locked_frames, 5);
  EXPECT_EQ(MoverLockedFlag, 0);
}

// The values are picked so that a wrong reading would shut the gate. Read as a signed byte, 200
// would be -56, below both -1 and 127; read as an unsigned byte, -1 would be 255, above 200. With
// the right readings both calls pass and take a step.
TEST_F(Movers, TheLevelIsComparedUnsignedAgainstASignedRequirement) {
  definition->required_level = -1;
  PlayerRecords[0]->spec->trait7A5 = 200;
  UpdateSlideMover(record);
  EXPECT_EQ(record->locked_frames, 0);
  EXPECT_EQ(moves.size(), 1u);

  definition->required_level = 127;
  UpdateSlideMover(record);
  EXPECT_EQ(record->locked_frames, 0);
  EXPECT_EQ(moves.size(), 2u);
}

struct SoundCase {
  u8 kind;
  i32 slot, phase;
  std::vector<std::string> sounds;
  i32 slot_after;
};

TEST_F(Movers, TheMotionSoundFollowsThePhaseByKind) {
  // Kinds 0 and 1 hold a sound while moving and play a closing one at phase 1, kind 2 plays once
  // with no closing sound, and kinds 3 and 4 start nothing. A sound starts from slot -1 alone, so
  // slot 9 is not started twice, and -2 blocks both the start and the closing sound.
  const std::vector<SoundCase> cases{
      {0, -1, 0, {"held 3003"}, 12},
      {1, -1, 2, {"held 3002"}, 12},
      {2, -1, 0, {"once 3004"}, 12},
      {3, -1, 0, {}, -1},
      {1, 9, 0, {}, 9},
      {0, 9, 1, {"stop 9 0", "once 3006"}, -1},
      {1, 9, 1, {"stop 9 0", "once 3005"}, -1},
      {2, 9, 1, {}, -1},  // the one-shot is only forgotten
      {0, -1, 1, {}, -1},
      {4, -1, 0, {}, -1},
      {4, 9, 1, {}, 9},
      {0, -2, 0, {}, -2},
      {1, -2, 1, {}, -2},
      {1, -1, 3, {}, -1},
  };
  for (const SoundCase& c : cases) {
    // The kind is a byte and would print as a character, so it is widened for the trace.
    SCOPED_TRACE(testing::Message()
                 << "kind " << i32{c.kind} << " slot " << c.slot << " phase " << c.phase);
    sounds.clear();
    definition->sound_kind = c.kind;
    record->sound_slot = c.slot;
    record->phase = c.phase;
    UpdateMoverSound(record);
    EXPECT_EQ(sounds, c.sounds);
    EXPECT_EQ(record->sound_slot, c.slot_after);
  }
}

TEST_F(Movers, TheEndSoundsOnlyWhatTheSlotAndKindAllow) {
  // With slot -1 there is nothing to stop, yet the closing sound still plays; with -2 neither
  // happens. A kind 2 sound is stopped here, whereas the change to holding leaves it running and
  // just resets the slot.
  const std::vector<std::tuple<u8, i32, std::vector<std::string>>> cases{
      {0, -1, {"once 3006"}},
      {1, 4, {"stop 4 0", "once 3005"}},
      {2, 4, {"stop 4 0"}},
      {1, -2, {}},
  };
  for (const auto& [kind, slot, expected] : cases) {
    sounds.clear();
    definition->sound_kind = kind;
    record->in_use = 6;
    record->object = object;
    record->sound_slot = slot;
    record->phase = EmitterRecord::kHolding;
    // A box that is already showing a message makes the emitter release its record in this one
    // call, so each case reaches the ending directly.
    MessageBox->mode = MessageBoxState::kShowing;
    UpdateMessageEmitter(record);
    EXPECT_EQ(sounds, expected);
    EXPECT_EQ(record->in_use, 0);
    EXPECT_EQ(record->object, nullptr);
    EXPECT_EQ(record->sound_slot, slot);
  }
}

TEST_F(Movers, TheMessageEmitterShowsItsMessageOnceTheBoxIsFreeAndEndsAfterItsFrames) {
  definition->step_frames = 3;
  definition->sound_kind = 4;  // silent
  UpdateMessageEmitter(record);
  EXPECT_THAT(*messages, ElementsAre(std::tuple(6)));
  EXPECT_EQ(record->phase, 1);
  EXPECT_EQ(record->phase_frames, 1);

  UpdateMessageEmitter(record);
  UpdateMessageEmitter(record);
  EXPECT_EQ(record->in_use, 1);
  // The first call already counted 1, and the release comes when the counter passes step_frames:
  // at 3 the record is still in use, at 4 it ends.
  UpdateMessageEmitter(record);
  EXPECT_EQ(record->in_use, 0);
  EXPECT_EQ(record->phase_frames, 4);
  EXPECT_EQ(messages->size(), 1u);

  // Busy at the first call: released at once, the message never shown, nothing counted.
  record->in_use = 1;
  record->phase = 0;
  record->phase_frames = 0;
  // Opening counts as busy, just as showing does in the test above.
  MessageBox->mode = MessageBoxState::kOpening;
  UpdateMessageEmitter(record);
  EXPECT_EQ(record->in_use, 0);
  EXPECT_EQ(record->phase_frames, 0);
  EXPECT_EQ(messages->size(), 1u);
}

}  // namespace
}  // namespace lifted
