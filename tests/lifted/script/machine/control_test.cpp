// The script player's machine: weapon slot, countdowns, ground code, waits, control, damage, part
// points and placing at an object.
#include "lifted/collision/queries/routines.h"
#include "lifted/library/soft_float/routines.h"
#include "lifted/machine/actions/routines.h"
#include "lifted/machine/weapons/routines.h"
#include "lifted/records/game_mode.h"
#include "lifted/records/machine.h"
#include "lifted/records/object.h"
#include "lifted/script/machine/routines.h"
#include "lifted/script/math/routines.h"
#include "lifted/system/vectors/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

// Runs script commands against player record 1 and checks what reaches the machine, the slot and
// the stubbed calls. A test builds a slot with Slot, hands it to a command, then looks at the
// opcode, which a finished command sets to 0. The store stubs log each result as an offset from
// the slot kept in the fixture, so the slot has to be built before the command runs and a later
// Slot call moves the base of those offsets.
class MachineControl : public GameTest {
 public:
  MachineControl() {
    ScriptPlayerIndex = 1;
    Stub(FloatToDouble);
    Stub(ScriptStoreFloat, [this](Ptr<ScriptValue> at, F32 v) {
      // Operand n lies at 4 + 8n in the slot, so an offset of 12 is operand 1 and 36 is operand 4.
      floats.push_back({at.address - slot.address, HostFloat(v)});
    });
    Stub(ScriptStoreInt,
         [this](Ptr<ScriptValue> at, i32 v) { ints.push_back({at.address - slot.address, v}); });
  }
  Ptr<ScriptCommandSlot> Slot(const std::vector<u32>& values) {
    slot = New<ScriptCommandSlot>();
    // The opcode only has to be nonzero, so that a command clearing it can be told from one that
    // is still waiting.
    slot->opcode = 0xD0;
    for (size_t i = 0; i < values.size(); ++i) slot->operands[i32(i)]->value = values[i];
    return slot;
  }
  static u32 Bits(double value) { return GuestFloat(value).bits; }
  const Ptr<MachineRecord> machine = &PlayerRecords[1];
  Ptr<ScriptCommandSlot> slot;
  std::vector<std::pair<u32, float>> floats;
  std::vector<std::pair<u32, i32>> ints;
};

TEST_F(MachineControl, TheWeaponSlotAndTheScaleCountdownArePassedOn) {
  const auto& enters = Stub(EnterWeaponSlot);
  const auto& scales = Stub(SetValueFromBasePercent);
  machine->selected_weapon_slot = 3;
  ScriptCmdEnterSelectedWeaponSlot(Slot({}));
  ScriptCmdSetWeaponScaleCountdown(Slot({50}));
  EXPECT_THAT(enters, ElementsAre(FieldsAre(machine, 3)));
  EXPECT_THAT(scales, ElementsAre(FieldsAre(machine, 50)));
  EXPECT_EQ(slot->opcode, 0u);
}

// The code comes from the player field of the object's ground. It becomes 0xFFFF only when bit 0
// of state_flags is set and the switch operand is 1 as well; either one alone still gives 0x1234.
TEST_F(MachineControl, TheGroundCodeIsTheGroundsUnlessTheSwitchAsksAboutAnAirborneMachine) {
  const Ptr<ObjectRecord> object = New<ObjectRecord>(), ground = New<ObjectRecord>();
  machine->object = object;
  object->ground = ground;
  ground->player = 0x1234;
  machine->state_flags = 1;
  ScriptCmdGetMachineGroundCode(Slot({0}));
  ScriptCmdGetMachineGroundCode(Slot({1}));
  machine->state_flags = 2;
  ScriptCmdGetMachineGroundCode(Slot({1}));
  EXPECT_THAT(ints,
              ElementsAre(std::pair(12u, 0x1234), std::pair(12u, 0xFFFF), std::pair(12u, 0x1234)));
}

TEST_F(MachineControl, TheLockOnSuppressionIsHalvedByTheTraitAndHeldTo1800) {
  // Halving comes before the limit: 3601 becomes 1800 and stays, where limiting first would leave
  // 900. The halving rounds down, so 7 gives 3 and -7 gives -4, and negative counts are not raised
  // to zero.
  const struct {
    i32 frames;
    u8 traits;
    i16 stored;
  } cases[] = {{5000, 0, 1800}, {3601, 2, 1800}, {3603, 2, 1800}, {7, 2, 3},
               {-7, 2, -4},     {1801, 0, 1800}, {1800, 0, 1800}};
  for (const auto& c : cases) {
    machine->spec->trait_flags = c.traits;
    const Ptr<ScriptCommandSlot> s = Slot({u32(c.frames)});
    ScriptCmdSuppressLockOn(s);
    EXPECT_EQ(machine->status_timer_a, c.stored) << c.frames;
    EXPECT_EQ(s->opcode, 0u);
  }
}

TEST_F(MachineControl, AConditionWaitEndsOnItsPatternOrItsLimit) {
  machine->state_flags = 0x0006;
  // The comma makes the command run first, so the opcode is read from the slot that Slot has just
  // put in the fixture.
  EXPECT_EQ((ScriptCmdWaitMachineCondition(Slot({5, 0, 0x6, 0x6})), slot->opcode), 0u);
  // Operand 0 is the limit and is counted down in the slot itself: 3 reaches 0 after three calls,
  // though 0x0006 does not match the pattern 0x1.
  const Ptr<ScriptCommandSlot> limited = Slot({3, 0, 0x1, 0x1});
  for (i32 call = 0; call < 3; ++call) ScriptCmdWaitMachineCondition(limited);
  EXPECT_EQ(limited->opcode, 0u);
  EXPECT_EQ(limited->operands[0]->value, 0u);
  // A limit of -1 does not run out, so the unmatched wait is still pending after five calls.
  const Ptr<ScriptCommandSlot> endless = Slot({u32(-1), 0, 0x1, 0x1});
  for (i32 call = 0; call < 5; ++call) ScriptCmdWaitMachineCondition(endless);
  EXPECT_NE(endless->opcode, 0u);
  EXPECT_EQ(GetMachineConditionBits(machine, 9), 6u);
}

TEST_F(MachineControl, ControlIsTakenAwayByZeroAndGivenBackByAnythingElse) {
  const auto& clears = Stub(ClearMachineInput);
  const auto& locks = Stub(LockMachineControl);
  machine->status = 0x0001;
  ScriptCmdSetPlayerControl(Slot({0}));
  EXPECT_EQ(machine->status, 0x4001);
  EXPECT_EQ(GameModeFlags->input_locked, 1);
  // 0x100 has a zero low byte, so this passes only if the whole operand is tested and handed on,
  // not just its lowest eight bits.
  ScriptCmdSetPlayerControl(Slot({0x100}));
  EXPECT_EQ(machine->status, 0x0001);
  EXPECT_EQ(GameModeFlags->input_locked, 0);
  // Input is cleared on both changes, when control is taken and when it is returned.
  EXPECT_EQ(clears.size(), 2u);
  EXPECT_THAT(locks, ElementsAre(FieldsAre(machine, 0), FieldsAre(machine, 0x100)));
}

TEST_F(MachineControl, DamageIsFourTimesTheOperandInSixteenBits) {
  std::vector<std::vector<u32>> hits;
  // The fields are copied out during the call, so the check does not depend on the hit record
  // outliving it. The source is compared as an address, since it has to be the machine's own
  // position.
  Stub(DamageMachine, [&](Ptr<MachineRecord> m, Ptr<HitRecord> hit, Ptr<Vec4> direction,
                          Ptr<Vec4> source, i32 damage) {
    hits.push_back({hit->flags, hit->power, hit->heat, hit->strength, u32(damage),
                    u32(source == &m->position), Bits(HostFloat(direction->y))});
  });
  // Flags and heat keep the low 16 bits, 0x10005 giving 5 and 0x20006 giving 6, while strength
  // keeps the low byte of 0x1FF. Power and damage are both 25 * 4 = 100.
  ScriptCmdDamageMachine(Slot({0, Bits(1), Bits(2), Bits(3), 0x10005, 25, 0x20006, 0x1FF}));
  // 16384 * 4 is 65536, which is 0 in 16 bits, so both the power and the damage argument wrap to
  // nothing.
  ScriptCmdDamageMachine(Slot({0, 0, 0, 0, 0, 16384, 0, 0}));
  EXPECT_EQ(hits, (std::vector<std::vector<u32>>{{5, 100, 6, 0xFF, 100, 1, Bits(2)},
                                                 {0, 0, 0, 0, 0, 1, 0}}));
}

TEST_F(MachineControl, APartsPointGoesThroughItsMatrixAndPastThePartsIsTheMachine) {
  Stub(VectorCopy,
       [](Ptr<void> to, Ptr<void> from) { MoveRecord<Vec4>(to.As<Vec4>(), from.As<Vec4>()); });
  // The stub applies the translation alone, so an expected point is simply the offset plus the
  // part's position.
  Stub(MatrixApply, [](Ptr<Vec4> r, Ptr<Matrix4> m, Ptr<Vec4> v) {
    r->Set(v->x + m->translation->x, v->y + m->translation->y, v->z + m->translation->z, 1.0f);
  });
  const Ptr<ModelPart> parts = New<ModelPart>(23);
  machine->parts = parts;
  parts[22]->node_matrix->translation->Set(10.0f, 20.0f, 30.0f, 1.0f);
  machine->position->Set(7.0f, 8.0f, 9.0f, 1.0f);
  // Part 22 is the last of the 23, and its result is (10, 20, 30) + (1, 2, 3) = (11, 22, 33).
  ScriptCmdGetMachinePartPoint(Slot({22, Bits(1), Bits(2), Bits(3)}));
  // Index 23 falls back to the machine's position (7, 8, 9), and the offset in operands 1 to 3 is
  // not added.
  ScriptCmdGetMachinePartPoint(Slot({23, Bits(1), Bits(2), Bits(3)}));
  ScriptCmdGetMachinePartPoint(
      Slot({u32(-1), Bits(1), Bits(2), Bits(3)}));  // the game reads before the parts
  EXPECT_THAT(floats,
              ElementsAre(std::pair(36u, 11.0f), std::pair(44u, 22.0f), std::pair(52u, 33.0f),
                          std::pair(36u, 7.0f), std::pair(44u, 8.0f), std::pair(52u, 9.0f),
                          std::pair(36u, 7.0f), std::pair(44u, 8.0f), std::pair(52u, 9.0f)));
}

TEST_F(MachineControl, PlacingAtAnObjectTakesItsFrameAndWrapsTheYaw) {
  StubAllBut(ScriptCmdPlaceMachineAtObject, ResolveObjectRef, TransformPointByObjectMatrix,
             MatrixApply, VectorCopy);
  // The four values after the height drive the yaw wrap: above 3 it steps down by 6, below -3 it
  // steps up by 6.
  PlantFloats(&PlacementProbeHeight, {0.5, 3.0, 6.0, -3.0, 6.0});
  std::vector<std::vector<float>> placed, turned;
  // The point is also written to the machine, so a read of its position after the reset sees the
  // new place.
  Stub(ResetMachineMotion, [&](Ptr<MachineRecord> m, Ptr<Vec4> p) {
    placed.push_back(HostFloats(p));
    MoveRecord<Vec4>(&m->position, p);
  });
  Stub(SetMachineRotation,
       [&](Ptr<MachineRecord>, Ptr<Vec4> r) { turned.push_back(HostFloats(r)); });
  const auto& collisions = Stub(CollideWithObjectList);
  const Ptr<ObjectRecord> object = NewBytes(384 * 2).As<ObjectRecord>() + 1;
  // The pool starts one record earlier, which makes the object index 1 of pool 3, as operands 0
  // and 1 ask.
  ObjectPools[3] = object - 1;
  PlantFloats(&object->matrix, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 100, 0, 50, 1});
  object->angles->y = 2.0f;
  machine->object = New<ObjectRecord>();
  machine->object.Load()->radius = 1.5f;
  machine->rotation->Set(0.25f, 9.0f, 0.5f, 1.0f);
  // The point (1, 2, 3) turns to (-1, 2, -3), the matrix moves it to (99, 2, 47), and operand 5
  // takes 0.5 off y. The yaw is the object's 2 plus the operand's 2; the machine's own yaw of 9 is
  // dropped, but its x and z angles stay.
  ScriptCmdPlaceMachineAtObject(Slot({3, 1, Bits(1), Bits(2), Bits(3), Bits(0.5), Bits(2)}));
  EXPECT_EQ(slot->opcode, 0u);
  // x and z turned half a turn before the object's matrix; y lowered by operand 5.
  EXPECT_EQ(placed, (std::vector<std::vector<float>>{{99, 1.5, 47, 1}}));
  EXPECT_THAT(std::get<3>(collisions[0]), GuestFloat(0.5));
  EXPECT_THAT(std::get<4>(collisions[0]), GuestFloat(1.5));
  EXPECT_EQ(turned, (std::vector<std::vector<float>>{{0.25, -2, 0.5, 1}}));  // 4 wraps to -2

  // Without an object the point is the world's and the yaw only the operand.
  ScriptCmdPlaceMachineAtObject(Slot({7, 0, Bits(1), Bits(2), Bits(3), 0, Bits(-4)}));
  EXPECT_EQ(placed[1], (std::vector<float>{1, 2, 3, 1}));
  EXPECT_EQ(turned[1][1], 2.0f);
}

// Steps that do not move the yaw would keep the game's wrap going for ever.
TEST_F(MachineControl, AYawWrapWithoutAStepEnds) {
  StubAllBut(ScriptCmdPlaceMachineAtObject, ResolveObjectRef, TransformPointByObjectMatrix,
             VectorCopy);
  // The limits are still 3 and -3 but both steps are 0, so yaws of 5 and -5 lie outside and have
  // to be passed on unwrapped.
  PlantFloats(&PlacementProbeHeight, {0.5, 3.0, 0.0, -3.0, 0.0});
  std::vector<float> yaws;
  Stub(SetMachineRotation,
       [&](Ptr<MachineRecord>, Ptr<Vec4> r) { yaws.push_back(HostFloat(r->y)); });
  machine->object = New<ObjectRecord>();
  ScriptCmdPlaceMachineAtObject(Slot({7, 0, 0, 0, 0, 0, Bits(5)}));
  ScriptCmdPlaceMachineAtObject(Slot({7, 0, 0, 0, 0, 0, Bits(-5)}));
  EXPECT_EQ(yaws, (std::vector<float>{5, -5}));
}

TEST_F(MachineControl, AnIndexedPlayersControlAndObjectFlags) {
  const auto& clears = Stub(ClearMachineInput);
  const auto& locks = Stub(LockMachineControl);
  const Ptr<MachineRecord> third = &PlayerRecords[2];
  // Operand 0 is the switch and operand 1 the player. The lock goes into that machine's
  // controls_locked, unlike the script player's command, which uses the shared input_locked.
  ScriptCmdSetIndexedPlayerControl(Slot({0, 2}));
  EXPECT_EQ(third->status, 0x4000);
  EXPECT_EQ(third->controls_locked, 1);
  ScriptCmdSetIndexedPlayerControl(Slot({1, 2}));
  EXPECT_EQ(third->status, 0);
  EXPECT_EQ(third->controls_locked, 0);
  EXPECT_EQ(clears.size(), 2u);
  EXPECT_THAT(locks, ElementsAre(FieldsAre(third, 0), FieldsAre(third, 1)));

  const Ptr<ObjectRecord> object = New<ObjectRecord>();
  third->object = object;
  object->flags = 0x0001;
  // An operand of -1 leaves its flag as it was, so two of them change nothing.
  ScriptCmdSetMachineObjectFlags(Slot({2, u32(-1), u32(-1)}));
  EXPECT_EQ(object->flags, 0x0001);
  ScriptCmdSetMachineObjectFlags(Slot({2, 1, 0}));
  EXPECT_EQ(object->flags, 0x0002);
  EXPECT_EQ(slot->opcode, 0u);
}

// The game writes past the player records, or through a machine's missing object.
TEST_F(MachineControl, APlayerPastTheRecordsOrWithoutAnObjectIsLeftAlone) {
  const auto& clears = Stub(ClearMachineInput);
  // Index 4 is one past the four player records, and -1 below is one before them.
  ScriptCmdSetIndexedPlayerControl(Slot({0, 4}));
  ScriptCmdSetMachineObjectFlags(Slot({u32(-1), 0, 0}));
  ScriptCmdSetMachineObjectFlags(Slot({3, 0, 0}));  // no object
  EXPECT_TRUE(clears.empty());
  EXPECT_EQ(slot->opcode, 0u);
  // A write through the null object would land at the bottom of guest memory, so this low word has
  // to stay 0.
  EXPECT_EQ(*Ptr<u16>(2), 0);
}

}  // namespace
}  // namespace lifted
