// The add-and-clamp family, the angle wrap, the sound slot, the vibration request and the events.

#include "lifted/library/support/routines.h"
#include "lifted/machine/stats/routines.h"
#include "lifted/system/pads/routines.h"
#include "lifted/system/sound/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using testing::IsEmpty;

// Checks the small helpers that add within bounds, wrap angles, stop sounds, drive pad vibration
// and post events. Each works on a value or record in guest memory, so the tests look both at what
// is returned and at what is left stored. Calls to the sound and pad systems are stubbed and
// recorded. Several tests make calls in a row on the same record, and there the order matters,
// because a later check counts bits or calls left by earlier ones.
class MachineHelpers : public GameTest {
 protected:
  Ptr<MachineRecord> machine = PlayerRecords[1];
};

// The result tells whether the sum had to be clamped; a sum equal to the bound is stored and gives
// 0. The addition wraps before the comparison: 0x7FFFFFFF + 1 becomes the lowest integer, which is
// under the maximum and is stored as it is.
TEST_F(MachineHelpers, IntegerClampsHoldTheSumWithinTheirBounds) {
  const Ptr<i32> value = New<i32>();
  struct Case {
    i32 start, step, bound;
    i32 stored, result;
  };
  for (const Case c : {Case{5, 5, 10, 10, 0}, Case{5, 6, 10, 10, 1},
                       Case{0x7FFFFFFF, 1, 0x7FFFFFFF, -0x7FFFFFFF - 1, 0}}) {
    *value = c.start;
    EXPECT_EQ(AddClampMaxInt(value, c.step, c.bound), c.result);
    EXPECT_EQ(*value, c.stored);
  }
  for (const Case c : {Case{5, -5, 0, 0, 0}, Case{5, -6, 0, 0, 1}}) {
    *value = c.start;
    EXPECT_EQ(AddClampMinInt(value, c.step, c.bound), c.result);
    EXPECT_EQ(*value, c.stored);
  }
  struct RangeCase {
    i32 start, step, minimum, maximum, stored, result;
  };
  // The range form gives 1 for a sum above the maximum and -1 for one below the minimum. With
  // minimum 10 and maximum 5, the sum 20 is first lowered to 5 and then raised to 10, so the
  // result is -1.
  for (const RangeCase c : {RangeCase{0, 5, 0, 10, 5, 0}, RangeCase{0, 11, 0, 10, 10, 1},
                            RangeCase{0, -1, 0, 10, 0, -1}, RangeCase{0, 20, 10, 5, 10, -1},
                            RangeCase{0, 10, 0, 10, 10, 0}}) {
    *value = c.start;
    EXPECT_EQ(AddClampRangeInt(value, c.step, c.minimum, c.maximum), c.result) << c.step;
    EXPECT_EQ(*value, c.stored);
  }
}

TEST_F(MachineHelpers, FloatClampsHoldTheSumWithinTheirBounds) {
  const Ptr<F32> value = New<F32>();
  // Stores the start value, runs the clamp on the same cell, and returns the stored float with the
  // clamp's result so that both are compared at once.
  const auto run = [&](double start, auto clamp) {
    *value = GuestFloat(start);
    const i32 result = clamp();
    return std::pair{HostFloat(*value), result};
  };
  const F32 one = GuestFloat(1), two = GuestFloat(2);
  // The next float above 2 tests the comparison at its edge: a sum one step over the bound is
  // clamped, while a sum of 2 under this bound is not.
  const F32 above_two = F32::FromBits(two.bits + 1);
  EXPECT_EQ(run(1, [&] { return AddClampMax(value, one, two); }), std::pair(2.0f, 0));
  EXPECT_EQ(run(1, [&] { return AddClampMax(value, above_two - one, two); }), std::pair(2.0f, 1));
  EXPECT_EQ(run(1, [&] { return AddClampMax(value, one, above_two); }), std::pair(2.0f, 0));
  EXPECT_EQ(run(1, [&] { return AddClampMin(value, -one, GuestFloat(0)); }), std::pair(0.0f, 0));
  EXPECT_EQ(run(1, [&] { return AddClampMin(value, -two, GuestFloat(0)); }), std::pair(0.0f, 1));
  EXPECT_EQ(run(1, [&] { return AddClampRange(value, one, GuestFloat(0), GuestFloat(4)); }),
            std::pair(2.0f, 0));
  EXPECT_EQ(run(1, [&] { return AddClampRange(value, two + two, GuestFloat(0), GuestFloat(4)); }),
            std::pair(4.0f, 1));
  EXPECT_EQ(run(1, [&] { return AddClampRange(value, -two, GuestFloat(0), GuestFloat(4)); }),
            std::pair(0.0f, -1));
  // A minimum above the maximum wins.
  EXPECT_EQ(run(1, [&] { return AddClampRange(value, one, GuestFloat(3), GuestFloat(1)); }),
            std::pair(3.0f, -1));
}

class AngleWrap : public MachineHelpers {
 protected:
  void SetUp() override {
    MachineHelpers::SetUp();
    // The downward loop uses the first bound and the period after it, the upward loop the second
    // pair.
    PlantFloats(Ptr<void>(0x4D71B4), {180, 360, -180, 360});  // U, P1, L, P2
  }
  float Wrap(double angle, double step) {
    return HostFloat(WrapAngle(GuestFloat(angle), GuestFloat(step)));
  }
};

TEST_F(AngleWrap, AnAngleIsBroughtIntoRangeByWholePeriods) {
  EXPECT_EQ(Wrap(170, 10), 180.0f);  // the bounds themselves stay
  EXPECT_EQ(Wrap(-170, -10), -180.0f);
  // The sum 910 goes to 550, then 190, then -170, since 190 is still above 180.
  EXPECT_EQ(Wrap(900, 10), 190.0f - 360.0f);  // two periods down
  EXPECT_EQ(Wrap(-900, 0), -180.0f);          // two periods up, onto the bound
  EXPECT_EQ(Wrap(5, 10), 15.0f);
  // A downward period that overshoots the range is made good by the upward one.
  PlantFloats(Ptr<void>(0x4D71B8), {720});
  EXPECT_EQ(Wrap(200, 0), 200.0f - 720.0f + 360.0f);
}

// The game's loops never ended when the period did not move the angle.
TEST_F(AngleWrap, APeriodThatCannotMoveTheAngleEndsTheLoop) {
  // A downward period of 0 leaves 500 where it is, and an upward one of -1 would lead -500 further
  // away. In both cases the angle comes back unchanged.
  PlantFloats(Ptr<void>(0x4D71B4), {180, 0, -180, -1});
  EXPECT_EQ(Wrap(500, 0), 500.0f);
  EXPECT_EQ(Wrap(-500, 0), -500.0f);
  PlantFloats(Ptr<void>(0x4D71B4), {180, 360, -180, 360});
  EXPECT_EQ(Wrap(1e30, 0), 1e30f);  // 360 is lost in the rounding of 1e30
}

TEST_F(MachineHelpers, AStoppedSoundSlotIsForgotten) {
  const auto& stops = Stub(StopSoundSlot);
  machine->sound_slots[4] = 0;
  machine->sound_slots[3] = 80;
  machine->sound_slots[2] = 255;
  machine->sound_slots[6] = 12;
  // Sound 0 is a real one and is stopped; the flag 2 is passed on as 1. The slot then holds 80,
  // which is also the result.
  EXPECT_EQ(StopMachineSoundSlot(machine, 4, 2), 80);
  // Slots holding 80 or 255 give 0, make no stop call and keep their value.
  EXPECT_EQ(StopMachineSoundSlot(machine, 3, 1), 0);
  EXPECT_EQ(StopMachineSoundSlot(machine, 2, 1), 0);
  EXPECT_EQ(StopMachineSoundSlot(machine, 6, 0), 80);
  EXPECT_THAT(stops, ElementsAre(FieldsAre(0, 1), FieldsAre(12, 0)));
  EXPECT_THAT(HostBytes(machine->sound_slots, 8), ElementsAre(0, 0, 255, 80, 80, 0, 80, 0));
}

TEST_F(MachineHelpers, AVibrationRequestReachesThePadForItsFramesThenZero) {
  const auto& sent = Stub(PadSetVibration);
  const Ptr<VibrationRecord> vibration = machine->vibration;
  // The fill makes the clearing visible: the 28 bytes from offset 4 on must be zeroed, and the
  // port set from the argument.
  FillBlock(vibration, 0xCC, SizeOf<VibrationRecord>());
  InitVibrationRecord(vibration, 1);
  EXPECT_THAT(HostBytes(vibration.As<u8>(4), 28), testing::Each(0));
  EXPECT_EQ(vibration->pad_port, 1);

  // Only the low byte of the level and the low half of the frame count are used: 0x1C8 gives 0xC8
  // = 200, and 0x10003 gives 3.
  StartPadVibration(vibration, 0x1C8, 0x10003);  // level 200, 3 frames
  std::vector<u32> levels;
  for (i32 frame = 0; frame < 4; ++frame) levels.push_back(UpdatePadVibration(vibration));
  EXPECT_THAT(levels, ElementsAre(200, 200, 200, 0));
  // The update after the last frame sends 0 once and clears the level, while the position stays at
  // the frame count.
  EXPECT_EQ(vibration->level, 0);
  EXPECT_EQ(vibration->position, 3);
  EXPECT_THAT(sent, ElementsAre(FieldsAre(1, 0, 200u), FieldsAre(1, 0, 200u), FieldsAre(1, 0, 200u),
                                FieldsAre(1, 0, 0u)));

  StartPadVibration(vibration, 50, 0);  // no frames: 0 at once, the level kept
  EXPECT_EQ(UpdatePadVibration(vibration), 0u);
  EXPECT_EQ(vibration->level, 50);

  vibration->pad_port = -1;
  StartPadVibration(vibration, 50, 5);
  EXPECT_EQ(UpdatePadVibration(vibration), 0u);
  // Four calls came from the first request and one from the request without frames.
  EXPECT_EQ(sent.size(), 5u);  // no call for a record without a pad
}

TEST_F(MachineHelpers, EventsRaiseTheirBitsAndTheSideRecordTakesItsValue) {
  // The high bit is set beforehand to show that posting adds bits and does not replace the word.
  machine->action_events = 0x8000;
  EXPECT_EQ(PostMachineEvent1(machine), 0x8001u);
  EXPECT_EQ(PostMachineEvent2(machine), 0x8003u);
  EXPECT_EQ(machine->action_event_kind, 2);
  // The result is the address of the side's record, 0x80 bytes per side. Side 1 raises 0x10 and
  // side 0 raises 0x8.
  EXPECT_EQ(PostSideEvent(machine, 1, -7), machine.address + 0x80);
  EXPECT_EQ(machine->action_events, 0x8013);
  EXPECT_EQ(machine->side_words[1][0], -7);
  EXPECT_EQ(PostSideEvent(machine, 0, 9), machine.address);
  EXPECT_EQ(machine->side_words[0][0], 9);
  // There is no side 2: the result is 1 and no bit is added, so the word stays 0x8013 | 0x8 =
  // 0x801B.
  EXPECT_EQ(PostSideEvent(machine, 2, 5), 1u);
  EXPECT_EQ(machine->action_events, 0x801B);
}

}  // namespace
}  // namespace lifted
