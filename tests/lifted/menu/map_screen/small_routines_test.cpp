// Screen F's lay-outs of work-area slot 0, its approach steps, and how its final and quit
// routines end it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "lifted/menu/machine_view/routines.h"
#include "lifted/menu/map_screen/records.h"
#include "lifted/menu/map_screen/routines.h"
#include "lifted/menu/memory/routines.h"
#include "lifted/menu/widgets/records.h"
#include "lifted/records/menu.h"
#include "lifted/records/profile.h"
#include "lifted/system/pads/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

// Checks three groups of routines by the memory they leave behind. The lay-out tests plant a slot
// address and a work base, then read back the pointers written at fixed addresses. The approach
// tests compare the step vectors in the screen's state bit by bit. The ending tests plant a
// running screen in slot 5 and see what its final and quit routines clear, and what they must
// leave.
constexpr u32 kSlotBase = 0x1000000;
constexpr u32 kWorkBase = 0x800000;

class MapScreenLayouts : public GameTest {
 protected:
  // RoundUpMultiple stays real because the lay-outs depend on it to align the slot's start.
  MapScreenLayouts() {
    MenuWorkBase = Ptr<u8>(kWorkBase);
    StubAllBut(LayoutWorkAreaSlot0Full, LayoutWorkAreaSlot0, RoundUpMultiple);
  }
  static u32 At(u32 word) { return Ptr<u32>(word)[0]; }
};

TEST_F(MapScreenLayouts, TheFullLayOutPlacesEveryBufferAtItsOffsetFromAnAlignedSlot) {
  MenuWorkAreaTable[0] = Ptr<u8>(kSlotBase);
  Ptr<u32>(0x1D08F2C)[0] = 0xDEADBEEF;  // after table D's last word
  LayoutWorkAreaSlot0Full();
  const u32 a = kSlotBase;
  EXPECT_EQ(At(0x4D9978), a);
  EXPECT_EQ(At(0x1D08D40), a + 0x1430);
  // This word is 63 pointers after 0x1D08D40, and 0x5B10 - 0x1430 = 63 * 0x120, which fits a table
  // of 64 pointers to records 0x120 bytes apart.
  EXPECT_EQ(At(0x1D08E3C), a + 0x5B10);
  EXPECT_EQ(At(0x1D08E40), a + 0x5C30);
  EXPECT_EQ(At(0x1D08E90), a + 0x7530);
  EXPECT_EQ(At(0x1D08EE0), a + 0x8E30);
  // 18 pointers after 0x1D08EE0, with 0xA4B0 - 0x8E30 = 18 * 0x140, so this table ends at its 19th
  // pointer. The marker in the next word would show a loop that ran one too far.
  EXPECT_EQ(At(0x1D08F28), a + 0xA4B0);
  EXPECT_EQ(At(0x1D08F2C), 0xDEADBEEFu);
  EXPECT_EQ(At(0x4DA108), a + 0xA5F0);
  EXPECT_EQ(At(0x4DA10C), a + 0xA730);
  EXPECT_EQ(At(0x4D997C), a + 0xACD0);
  EXPECT_EQ(At(0x4DA104), a + 0xB040);
  // These last two pointers lie inside the first buffer, which spans 0x1430 bytes from the aligned
  // start.
  EXPECT_EQ(At(a + 0x13FC), a + 0xB120);
  EXPECT_EQ(At(a + 0x13F8), kWorkBase + 0x900000);
}

// The slot address 0x1000004 rounds up to 0x1000010. The later addresses keep their offsets from
// that rounded start, while the pointer taken from the work base does not depend on the slot.
TEST_F(MapScreenLayouts, AnUnalignedSlotMovesOnlyTheFirstBuffer) {
  MenuWorkAreaTable[0] = Ptr<u8>(kSlotBase + 4);
  LayoutWorkAreaSlot0Full();
  const u32 a = kSlotBase + 16;
  EXPECT_EQ(At(0x4D9978), a);
  EXPECT_EQ(At(0x1D08D40), a + 0x1430);
  EXPECT_EQ(At(0x4DA104), a + 0xB040);
  EXPECT_EQ(At(a + 0x13FC), a + 0xB120);
  EXPECT_EQ(At(a + 0x13F8), kWorkBase + 0x900000);
}

// The second buffer follows the first directly at 0x1430, and the third comes 0x370 bytes later,
// the same gap as in the full lay-out. The planted values prove that pointers belonging to the
// full lay-out alone are not written.
TEST_F(MapScreenLayouts, TheShortLayOutPlacesThreeBuffersAndLeavesTheRest) {
  MenuWorkAreaTable[0] = Ptr<u8>(kSlotBase);
  Ptr<u32>(0x1D08D40)[0] = 0x1111;
  Ptr<u32>(0x4DA108)[0] = 0x2222;
  Ptr<u32>(kSlotBase + 0x13FC)[0] = 0x3333;
  LayoutWorkAreaSlot0();
  EXPECT_EQ(At(0x4D9978), kSlotBase);
  EXPECT_EQ(At(0x4D997C), kSlotBase + 0x1430);
  EXPECT_EQ(At(0x4DA104), kSlotBase + 0x17A0);
  EXPECT_EQ(At(kSlotBase + 0x13F8), kWorkBase + 0x900000);
  EXPECT_EQ(At(0x1D08D40), 0x1111u);
  EXPECT_EQ(At(0x4DA108), 0x2222u);
  EXPECT_EQ(At(kSlotBase + 0x13FC), 0x3333u);
}

// The steps are stored in the work record behind SpotScreenWorkPointer, so one must be in place
// before either routine is called.
class MapScreenApproach : public GameTest {
 protected:
  MapScreenApproach() {
    SpotScreenWorkPointer = New<SpotScreenWork>();
    from->Set(10.0f, 20.0f, 30.0f);
  }
  // Raw bits are compared because 0.0f == -0.0f holds for floats, which would hide a wrong zero
  // sign, and because the rounding must match to the last bit.
  static std::vector<u32> Words(Ptr<Vec4> v) {
    return {v->x.Load().bits, v->y.Load().bits, v->z.Load().bits, v->w.Load().bits};
  }
  static std::vector<u32> Bits(float x, float y, float z, float w) {
    return {GuestFloat(x).bits, GuestFloat(y).bits, GuestFloat(z).bits, GuestFloat(w).bits};
  }
  Ptr<Vec4> from = New<Vec4>();
  Ptr<Vec4> to = New<Vec4>();
};

// The x distance is 100, giving steps of 1 and 0.1. The float nearest to 0.1 lies slightly above
// it, so rounding toward zero gives the one below, 0.099999994. The w of both vectors is 1, not a
// quotient.
TEST_F(MapScreenApproach, StepsAreAHundredthAndAThousandthOfTheDistanceRoundedTowardZero) {
  to->Set(110.0f, 20.0f, 30.0f);
  EXPECT_EQ(SetApproachSteps(from, to), SpotScreenWorkPointer.Load());
  const Ptr<ScreenFState> s = CurrentScreenF();
  EXPECT_EQ(Words(s->approach_step), Bits(1.0f, 0.0f, 0.0f, 1.0f));
  EXPECT_EQ(Words(s->approach_increment), Bits(0.099999994f, 0.0f, 0.0f, 1.0f));
}

TEST_F(MapScreenApproach, TheNegatedTargetGivesTheSameStepsWithNegativeZeros) {
  to->Set(-110.0f, -20.0f, -30.0f);
  SetApproachStepsToNegated(from, to);
  const Ptr<ScreenFState> s = CurrentScreenF();
  EXPECT_EQ(Words(s->approach_step), Bits(1.0f, -0.0f, -0.0f, 1.0f));
  EXPECT_EQ(Words(s->approach_increment), Bits(0.099999994f, -0.0f, -0.0f, 1.0f));
}

TEST_F(MapScreenApproach, NoDistanceGivesZeroSteps) {
  to->Set(10.0f, 20.0f, 30.0f);
  SetApproachSteps(from, to);
  EXPECT_EQ(Words(CurrentScreenF()->approach_step), Bits(0.0f, 0.0f, 0.0f, 1.0f));
  EXPECT_EQ(Words(CurrentScreenF()->approach_increment), Bits(0.0f, 0.0f, 0.0f, 1.0f));
}

class MapScreenEnding : public GameTest {
 protected:
  MapScreenEnding() {
    SpotScreenWorkPointer = state;
    state->main_slot = 5;
    MenuSlotTables->updates[5] = MenuSlotRoutine(0x220DB8);
    MenuSlotTables->draws[5] = MenuSlotRoutine(0x123450);
    MenuSlotTables->finals[5] = MenuSlotRoutine(0x222888);
  }
  Ptr<SpotScreenWork> state = New<SpotScreenWork>();
};

// The final routine runs each frame, so while leaving is 0 repeated calls must change nothing and
// call nothing.
TEST_F(MapScreenEnding, TheFinalRoutineWaitsForTheClosingFlag) {
  StubAllBut(MenuScreenFFinal);
  MenuScreenFFinal(5);
  MenuScreenFFinal(5);
  EXPECT_TRUE(StubCallNames().empty());
  EXPECT_EQ(SpotScreenWorkPointer.Load(), state);
  EXPECT_EQ(MenuSlotTables->updates[5].Load().pc, 0x220DB8u);
}

// The repeat is cleared for 0x10 and then 0x40. The update and final entries are emptied, but the
// draw entry is left as it was.
TEST_F(MapScreenEnding, OnceClosingTheFinalRoutineStopsTheRepeatAndEmptiesItsSlot) {
  const auto& cleared = Stub(PadClearRepeat);
  StubAllBut(MenuScreenFFinal);
  state->leaving = 1;
  MenuScreenFFinal(5);
  EXPECT_THAT(cleared, ElementsAre(FieldsAre(0, 0, 0x10u), FieldsAre(0, 0, 0x40u)));
  EXPECT_FALSE(SpotScreenWorkPointer.Load());
  EXPECT_FALSE(MenuSlotTables->updates[5].Load());
  EXPECT_FALSE(MenuSlotTables->finals[5].Load());
  EXPECT_EQ(MenuSlotTables->draws[5].Load().pc, 0x123450u);
}

// With main_slot at -1 an unchecked store would hit the words just before two slot tables, so both
// hold marker values. The work pointer is still cleared.
TEST_F(MapScreenEnding, AScreenWithoutASlotEndsWithoutWritingInFrontOfTheTables) {
  Stub(PadClearRepeat);
  StubAllBut(MenuScreenFFinal);
  state->leaving = 1;
  state->main_slot = -1;
  Ptr<u32>(0x493EA0 - 4)[0] = 0x5555;
  Ptr<u32>(0x494EA0 - 4)[0] = 0x6666;
  MenuScreenFFinal(-1);
  EXPECT_FALSE(SpotScreenWorkPointer.Load());
  EXPECT_EQ(Ptr<u32>(0x493EA0 - 4)[0], 0x5555u);
  EXPECT_EQ(Ptr<u32>(0x494EA0 - 4)[0], 0x6666u);
}

// Unlike the final routine, quitting empties the draw entry too and does not wait for a later
// frame. The camera vectors lose x and z but keep w, and the menu values are planted nonzero so
// that their reset shows.
TEST_F(MapScreenEnding, QuitEndsTheScreenAndTheMenuAtOnce) {
  StubAllBut(QuitMenuScreenF);
  MenuChosenMission = 0xFF;
  MenuCameraAngles->Set(1.0f, 2.0f, 3.0f, 4.0f);
  MenuCameraOffset->Set(5.0f, 6.0f, 7.0f, 8.0f);
  MenuUnk4685C4 = 7;
  MenuUnk4685CC = 2;
  MenuLeaveRequest = 1;
  MenuResult = 9;
  QuitMenuScreenF();
  EXPECT_EQ(state->leaving, 1);
  EXPECT_EQ(Ptr<u16>(0x302522)[0], 0x00FFu);
  EXPECT_FALSE(MenuSlotTables->updates[5].Load());
  EXPECT_FALSE(MenuSlotTables->draws[5].Load());
  EXPECT_FALSE(MenuSlotTables->finals[5].Load());
  EXPECT_EQ(HostFloat(MenuCameraAngles->w), 4.0f);
  EXPECT_EQ(HostFloat(MenuCameraAngles->x), 0.0f);
  EXPECT_EQ(HostFloat(MenuCameraAngles->z), 0.0f);
  EXPECT_EQ(HostFloat(MenuCameraOffset->x), 0.0f);
  EXPECT_EQ(HostFloat(MenuCameraOffset->z), 0.0f);
  EXPECT_EQ(HostFloat(MenuCameraOffset->w), 8.0f);
  EXPECT_EQ(MenuFrameReport, 3);
  EXPECT_EQ(MenuInputLock, 1);
  EXPECT_EQ(MenuResult, 0);
  EXPECT_EQ(MenuUnk4685C4, 0);
  EXPECT_EQ(MenuUnk4685CC, 0);
  EXPECT_EQ(MenuLeaveRequest, 0);
  EXPECT_EQ(SpotScreenWorkPointer.Load(), state);  // the final routine will not run
  EXPECT_TRUE(StubCallNames().empty());
}

}  // namespace
}  // namespace lifted
