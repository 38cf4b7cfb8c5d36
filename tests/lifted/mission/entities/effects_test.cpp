// The entities' effect points and the effects spawned from them.
#include "entity_fixture.h"
#include "lifted/effects/pool/records.h"
#include "lifted/effects/pool/routines.h"
#include "lifted/flow/memory/routines.h"
#include "lifted/machine/movement/routines.h"
#include "lifted/mission/objects/routines.h"
#include "lifted/render/models/routines.h"

namespace lifted {
namespace {

using testing::IsEmpty;

// The spawner stub returns whatever spawned holds at the time of the call, so a test makes a spawn
// fail by setting it to null. The tag 42 is the id the routines should hand back on success.
struct Effects : EntityFixture {
  Effects() {
    // A row is 0x780 bytes: 24 slots of 0x50 bytes each.
    EntityEffectSlots = NewBytes(kRows * 0x780).As<EntityEffectSlot[24]>();
    spawned = New<EffectRecord>();
    spawned->tag = 42;
    spawns = &Stub(SpawnEffectSimple, [this](i32, i32, i32, Ptr<void>, Ptr<void>, Ptr<Vec4>,
                                             Ptr<ObjectRecord>) { return Ptr<void>(spawned); });
  }
  // The table pointer is loaded on each call, so this still finds the right slot after a test has
  // swapped in a larger table.
  Ptr<EntityEffectSlot> Slot(i32 group, i32 entry) {
    return EntityEffectSlots.Load()[group] + entry;
  }
  Ptr<EffectRecord> spawned;
  const Calls<i32, i32, i32, Ptr<void>, Ptr<void>, Ptr<Vec4>, Ptr<ObjectRecord>>* spawns;
};

TEST_F(Effects, AnIdIsSpawnedFromTheEntitysOwnRowEvenWhileItDies) {
  const Ptr<EntityRecord> e = Entity(2);
  EXPECT_EQ(SpawnEntityEffectId(e, 0x10007, 5), 0);  // slot not defined
  Slot(2, 5)->defined = 1;
  e->life_flags = EntityRecord::kDying;
  EXPECT_EQ(SpawnEntityEffectId(e, 0x10007, 5), 42);
  // The id 0x10007 reaches the spawner as 7, without its upper half. The third argument is the
  // entity's index, which also picked row 2 of the table.
  EXPECT_THAT(*spawns, ElementsAre(FieldsAre(7, 1, 2, nullptr, Slot(2, 5), nullptr, nullptr)));
  // The spawner now returns null, which must come back as id 0 and not be read for a tag.
  spawned = nullptr;
  EXPECT_EQ(SpawnEntityEffectId(e, 7, 5), 0);
}

TEST_F(Effects, AGroupIsNamedAndADyingEntitySpawnsNothingInIt) {
  const Ptr<EntityRecord> e = Entity(0);
  e->index = 0x81;  // a negative owner, but the row is counted unsigned
  // Index 0x81 is 129 as a row but -127 as a signed byte. The table needs 0x82 rows for row 0x81
  // to exist.
  EntityEffectSlots = NewBytes(0x82 * 0x780).As<EntityEffectSlot[24]>();
  Slot(1, 3)->defined = 1;
  const Ptr<Vec4> at = NewVector(1, 2, 3);
  const Ptr<void> block = NewBytes(16);
  EXPECT_EQ(SpawnEntityEffectInGroup(e, 1, 9, 3, at, Object(1), block), Ptr<void>(spawned));
  // The row comes from the group argument, 1, while the entity's index is only passed on as the
  // owner, -127.
  EXPECT_THAT(*spawns, ElementsAre(FieldsAre(9, 1, -127, block, Slot(1, 3), at, Object(1))));
  EXPECT_EQ(SpawnEntityEffectInGroup(e, 1, 9, 4, at, Object(1), block), nullptr);
  e->life_flags = EntityRecord::kDead;
  EXPECT_EQ(SpawnEntityEffectInGroup(e, 1, 9, 3, at, Object(1), block), nullptr);
  EXPECT_EQ(spawns->size(), 1u);
  e->index = 0x81;
  Slot(0x81, 0)->defined = 1;
  // The entity is still marked dead here: spawning by id ignores the life flags, while spawning in
  // a group refuses.
  EXPECT_EQ(SpawnEntityEffectId(e, 9, 0), 42);  // row 0x81 of the table
}

TEST_F(Effects, ASeriesSpawnsItsRunOfSlotsInOrder) {
  const auto& each = Stub(SpawnEntityEffect);
  const Ptr<EffectList> list = NewBytes(16).As<EffectList>();
  list->effect = 12;
  const Ptr<Vec4> at = NewVector(0, 0, 0);
  for (const u8 slots : {0x00, 0x0F}) {
    list->slots = slots;
    SpawnEntityEffectSeries(Entity(1), list, at, Object(2));
  }
  EXPECT_THAT(each, IsEmpty());
  // The low four bits give the first slot and the high four the count: 0x35 is three slots from 5,
  // so 5, 6 and 7. Both 0x00 and 0x0F above have a count of zero and spawn nothing.
  list->slots = 0x35;
  SpawnEntityEffectSeries(Entity(1), list, at, Object(2));
  EXPECT_THAT(each,
              ElementsAre(FieldsAre(Entity(1), 12, 5, at, Object(2), Ptr<void>(&list->data)),
                          FieldsAre(Entity(1), 12, 6, at, Object(2), Ptr<void>(&list->data)),
                          FieldsAre(Entity(1), 12, 7, at, Object(2), Ptr<void>(&list->data))));
  // A null entity and a dying one are both refused, so the count stays at the three spawns already
  // made.
  SpawnEntityEffectSeries(nullptr, list, at, Object(2));
  Entity(1)->life_flags = EntityRecord::kDying;
  SpawnEntityEffectSeries(Entity(1), list, at, Object(2));
  EXPECT_EQ(each.size(), 3u);
}

TEST_F(Effects, EffectPointsAreLaidOnTheModelsPartsAndAPointWithoutAPartKeepsItsWord) {
  Stub(ClearWords, [](Ptr<void> first, u32 count) {
    for (u32 n = 0; n < count; ++n) first.As<u32>()[n] = 0;
  });
  const auto& bounds = Stub(
      GetPartBoundsPoint,
      [](F32 x, F32, F32, Ptr<Vec4> point, Ptr<Vec4> vector, Ptr<ModelRecord>, Ptr<ShapeEntry>) {
        if (x == GuestFloat(1.0)) return -1;
        PlantFloats(point, {5, 6, 7, 1});
        PlantFloats(vector, {1, 2, 3, 9});
        return 3;
      });
  const auto& bases = Stub(BuildBasisFromDirection, [](Ptr<Matrix4>, Ptr<Vec4> direction) {
    // The stub's vector (1, 2, 3, 9) must arrive negated and with its w set to 0.
    EXPECT_THAT(HostFloats(direction), ElementsAre(-1, -2, -3, 0));
  });
  const Ptr<ObjectRecord> object = Object(1);
  object->parts = NewBytes(4 * 256).As<ModelPart>();
  // The w planted here arrives as the x of the bounds stub, so point 4 alone gets -1, meaning no
  // part.
  for (i32 k = 0; k < 24; ++k) EffectPointCoordinates[k]->w = GuestFloat(k == 4 ? 1.0 : 0.5);
  Slot(1, 4)->defined = 0x1234;
  InitEntityEffectPoints(1, object);
  EXPECT_EQ(bounds.size(), 24u);
  // Every point asks for its bounds, but point 4 stops there: 24 queries and 23 bases.
  EXPECT_EQ(bases.size(), 23u);
  EXPECT_EQ(Slot(1, 4)->defined, 0x1234u);
  // The defined word holds an address: part 3 lies 3 * 256 bytes into the parts, and the word
  // points 0x40 bytes into that part. Being non-zero, it also marks the slot as usable for
  // spawning.
  EXPECT_EQ(Slot(1, 0)->defined, object->parts.Load().address + 3 * 256 + 0x40);
  EXPECT_THAT(HostFloats(Slot(1, 23)->frame->translation), ElementsAre(5, 6, 7, 1));
  EXPECT_EQ(Slot(2, 0)->defined, 0u);  // the next row is not touched
  EXPECT_EQ(GetEntityEffectEntry(1, 23), Slot(1, 23));
  // An entry of 24 or a row of kRows is one past the end, and either gives null.
  EXPECT_EQ(GetEntityEffectEntry(1, 24), nullptr);
  EXPECT_EQ(GetEntityEffectEntry(kRows, 0), nullptr);
}

}  // namespace
}  // namespace lifted
