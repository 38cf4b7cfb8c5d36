// Target references and their side masks.
#include "lifted/effects/pool/routines.h"
#include "lifted/records/machine.h"
#include "lifted/records/object.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

// Resolves a kind and an index to an object, kind 1 through the object pool and kind 2 through a
// player record, and builds a hit mask from the object found. A reference that leads nowhere gives
// null, and a mask of 0.
TEST_F(GameTest, ATargetReferenceNamesAnObjectOrAMachinesObject) {
  const Ptr<ObjectRecord> pool = New<ObjectRecord>(4);
  const Ptr<ObjectRecord> body = New<ObjectRecord>();
  ObjectPools[2] = pool;
  PlayerRecords[1]->object = body;
  body->owner_machine = &PlayerRecords[1];
  pool[3]->unk8E = 0x0105;
  body->unk8E = 0x0002;
  for (const auto& resolve : {ResolveTargetRef, ResolveTargetRefCopy}) {
    EXPECT_EQ(resolve(1, 3), pool + 3);
    EXPECT_EQ(resolve(2, 1), body);
    for (const i32 kind : {0, 3, -1}) EXPECT_EQ(resolve(kind, 1), nullptr);
    EXPECT_EQ(resolve(2, 0), nullptr);  // a machine without an object
  }
  // From 0x0105 only the 5 is carried over, joined to 0x3000.
  EXPECT_EQ(TargetRefHitMask(1, 3), 0x3005u);
  EXPECT_EQ(TargetRefHitMask(2, 1), 0x3202u);
  // The trait bit 0x04 takes 0x200 out of the mask.
  PlayerRecords[1]->spec->trait_flags = 0x04;
  EXPECT_EQ(TargetRefHitMask(2, 1), 0x3002u);
  EXPECT_EQ(TargetRefHitMask(2, 0), 0u);
  EXPECT_EQ(TargetRefHitMask(0, 3), 0u);
}

}  // namespace
}  // namespace lifted
