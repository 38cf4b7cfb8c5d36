// The entity table's lookups, the attack flag, the requests and the two questions about an entity.
#include "entity_fixture.h"

namespace lifted {
namespace {

using Table = EntityFixture;

TEST_F(Table, RowsAndEffectSlotsAreFoundOnlyInRange) {
  // Each entity owns 24 slots of 80 bytes, which is 0x780 bytes. Slot 23 of row 2 therefore starts
  // 2 * 1920 + 23 * 80 = 5680 bytes into the block.
  EntityEffectSlots = NewBytes(kRows * 0x780).As<EntityEffectSlot[24]>();
  EXPECT_EQ(GetMissionEntity(0), Entity(0));
  EXPECT_EQ(GetMissionEntity(kRows - 1), Entity(kRows - 1));
  EXPECT_EQ(GetMissionEntity(kRows), nullptr);
  EXPECT_EQ(GetMissionEntity(-1), nullptr);

  const u32 base = EntityEffectSlots.Load().address;
  EXPECT_EQ(GetEntityEffectSlot(2, 23).address, base + 2 * 0x780 + 23 * 80);
  EXPECT_EQ(GetEntityEffectSlot(1, 24), nullptr);
  EXPECT_EQ(GetEntityEffectSlot(1, -1), nullptr);  // large, unsigned
  EXPECT_EQ(GetEntityEffectSlot(kRows, 0), nullptr);
  EXPECT_EQ(GetEntityEffectSlot(-1, 0), nullptr);

  // The limit is the current EntityCount, not the memory behind the table, so with 0 even row 0 is
  // refused.
  EntityCount = 0;
  EXPECT_EQ(GetMissionEntity(0), nullptr);
  EXPECT_EQ(GetEntityEffectSlot(0, 0), nullptr);
}

// A positive argument sets the flag, 0 toggles it and a negative one clears it; the return value
// is the flag's new state. The flag is bit 0x08 of control_flags, so 0x22 becomes 0x2A and returns
// to 0x22 at the end.
TEST_F(Table, TheAttackFlagIsSetTurnedOverOrClearedAndTheRestOfItsWordStays) {
  const Ptr<EntityRecord> entity = Entity(1);
  entity->hit_points = 500;
  entity->life_flags = 0x41;
  entity->control_flags = 0x22;
  EXPECT_EQ(SetEntityAttackFlag(1, 5), 1);
  EXPECT_EQ(SetEntityAttackFlag(1, 5), 1);  // already set: stays set
  EXPECT_EQ(entity->control_flags, 0x2A);
  EXPECT_EQ(SetEntityAttackFlag(1, 0), 0);
  EXPECT_EQ(SetEntityAttackFlag(1, 0), 1);
  EXPECT_EQ(SetEntityAttackFlag(1, -3), 0);
  EXPECT_EQ(SetEntityAttackFlag(1, -3), 0);
  EXPECT_EQ(entity->hit_points, 500);
  EXPECT_EQ(entity->life_flags, 0x41);
  EXPECT_EQ(entity->control_flags, 0x22);
}

TEST_F(Table, RequestsReplaceAllSixteenBitsOfARowInRange) {
  // These old bits must vanish: merging them with the new value would give 0xA355 and not 0x2345.
  Entity(2)->requests = 0x8010;
  SetEntityRequests(2, 0x12345);
  EXPECT_EQ(Entity(2)->requests, 0x2345);
  SetEntityRequests(2, 0);
  EXPECT_EQ(Entity(2)->requests, 0);
  // Rows out of range are ignored, and the loop below checks that no neighbouring row was written
  // instead.
  SetEntityRequests(kRows, 0xFFFF);
  SetEntityRequests(-1, 0xFFFF);
  for (i32 i = 0; i < kRows; ++i) EXPECT_EQ(Entity(i)->requests, 0);
}

TEST_F(Table, TheReserveFractionIsOfEightPerUnit) {
  // A full reserve is 4 * 8 = 32, so 16 is half.
  Spawn(0)->reserve_units = 4;
  Entity(0)->reserve = 32;
  EXPECT_EQ(GetEntityReserveFraction(Entity(0)), F32(1.0f));
  Entity(0)->reserve = 16;
  EXPECT_EQ(GetEntityReserveFraction(Entity(0)), F32(0.5f));
  // Zero or negative units give 0, which keeps the division away from a zero or negative full
  // reserve.
  for (const i16 units : {0, -2}) {
    Spawn(0)->reserve_units = units;
    EXPECT_EQ(GetEntityReserveFraction(Entity(0)), F32(0.0f));
  }
}

TEST_F(Table, AnEntityOnTheAreasFaceIsInsideAndOnePastAnyFaceOutside) {
  PlantFloats(mission->bounds_max, {10, 20, 30});
  PlantFloats(mission->bounds_min, {-10, -20, -30});
  const Ptr<ObjectRecord> object = Object(0);
  // The bounds are inclusive. The failing cases step half a unit past one face at a time, so each
  // of the six comparisons is tested alone.
  struct Case {
    double x, y, z;
    i32 outside;
  } cases[] = {
      {10, 20, 30, 0}, {-10, -20, -30, 0}, {10.5, 0, 0, 1}, {-10.5, 0, 0, 1},
      {0, 20.5, 0, 1}, {0, -20.5, 0, 1},   {0, 0, 30.5, 1}, {0, 0, -30.5, 1},
  };
  for (const Case& c : cases) {
    PlantFloats(object->position, {c.x, c.y, c.z});
    EXPECT_EQ(IsEntityOutsideArea(Entity(0)), c.outside) << c.x << " " << c.y << " " << c.z;
  }
  // Without an entity, or without its object, there is no position to compare, and the answer is
  // 0, the same as for inside.
  EXPECT_EQ(IsEntityOutsideArea(nullptr), 0);
  Entity(0)->object = nullptr;
  EXPECT_EQ(IsEntityOutsideArea(Entity(0)), 0);
}

}  // namespace
}  // namespace lifted
