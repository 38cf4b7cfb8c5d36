// Object triggers: each armed, finished object acts once on player 0's machine by its partner's
// code.

#include "lifted/effects/mini/routines.h"
#include "lifted/effects/pool/routines.h"
#include "lifted/machine/actions/routines.h"
#include "lifted/machine/movement/routines.h"
#include "lifted/records/machine.h"
#include "lifted/records/mission.h"
#include "lifted/records/object.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using testing::IsEmpty;

// Checks ProcessObjectTriggers, which looks through pool 1 for finished, armed objects, follows
// each one's successor to a partner, and acts on player 0 by the partner's code. A bit per object
// in EffectScratch stops a second firing until the block is cleared. Arm builds a pair that passes
// every condition, and a test then spoils one condition at a time.
class Triggers : public GameTest {
 protected:
  Triggers() {
    ObjectPools[1] = pool;
    mission->object_counts[1] = 10;
    WorkPool = NewBytes(0x80).As<WorkPoolRecord>();
    WorkPool.Load()->mission = mission;
  }

  // Object i, finished and armed, with partner 100 + i of the given code.
  void Arm(i32 i, i32 code, u16 pool_bits = 0x4000) {
    // Each pair takes two neighbouring slots of 0x80 bytes, the object's at 2i and the partner's
    // at 2i + 1. The highest pair used, 520, ends in slot 1041 of the 1100 allocated.
    const Ptr<ObjectInfoRecord> own = setups.As<ObjectInfoRecord>(0x80 * (2 * i));
    const Ptr<ObjectInfoRecord> theirs = setups.As<ObjectInfoRecord>(0x80 * (2 * i + 1));
    // The high bits name the partner's pool and the low bits its index: for i = 0 the value is
    // 0x4000 | 100 = 0x4064.
    own->successor = static_cast<u16>(pool_bits | (100 + i));
    theirs->id = code;
    pool[i]->info = own;
    pool[i]->flags = ObjectRecord::kFinished;
    pool[i]->placement_flags = 0x0008;
    pool[100 + i]->info = theirs;
    pool[100 + i]->placement_flags = 0x0010;
  }

  const Ptr<ObjectRecord> pool = New<ObjectRecord>(640);
  const Ptr<void> setups = NewBytes(0x80 * 1100);
  const Ptr<MissionHeader> mission = NewBytes(0x100).As<MissionHeader>();
};

TEST_F(Triggers, EachCodeFiresItsActionOnceUntilTheBlockIsCleared) {
  const auto& gauges = Stub(AddPendingHeat);
  const auto& effects = Stub(SpawnEffect);
  const auto& hits =
      Stub(DamageMachine, [](Ptr<MachineRecord>, Ptr<HitRecord> hit, Ptr<Vec4>, Ptr<Vec4>, i32) {
        // The contents are compared during the call, since the matcher further down accepts any
        // hit pointer.
        EXPECT_EQ(HostBytes(hit, 7), (std::vector<u8>{64, 0, 0, 0, 0, 0, 0}));
      });
  PlayerRecords[0]->spec->trait_flags = 0x02;
  Arm(0, 30);
  Arm(1, 34);
  Arm(2, 35);
  Arm(3, 36);          // no action
  Arm(4, 33, 0x8000);  // a partner outside pool 1
  Arm(5, 31);
  pool[5]->flags = 0;  // not finished
  Arm(6, 32);
  pool[106]->placement_flags = 0;  // partner not armed
  ProcessObjectTriggers();
  EXPECT_THAT(gauges, ElementsAre(FieldsAre(&PlayerRecords[0], F32(1600.0f))));
  EXPECT_THAT(effects, ElementsAre(FieldsAre(19, 0, 0, nullptr, Ptr<Vec4>(pool[1]->position),
                                             nullptr, nullptr, nullptr, 0)));
  EXPECT_THAT(hits,
              ElementsAre(FieldsAre(&PlayerRecords[0], testing::_, Ptr<Vec4>(pool[2]->position),
                                    Ptr<Vec4>(PlayerRecords[0]->position), 0)));
  EXPECT_EQ(PlayerRecords[0]->status_timer_a, 600);
  // Bits 0, 1 and 2 belong to the three objects that acted. Object 3, whose code has no action,
  // and the three that failed a condition leave their bits clear.
  EXPECT_EQ(EffectScratch->bytes[0], 0x07);

  ProcessObjectTriggers();  // fired already
  EXPECT_EQ(gauges.size() + effects.size() + hits.size(), 3u);

  // Dropping the fired bits lets the same objects act again, and the timer gains another 600 on
  // top of the first.
  ClearEffectScratchBlock();
  PlayerRecords[0]->spec->trait_flags = 0;
  ProcessObjectTriggers();
  EXPECT_EQ(hits.size(), 2u);
  EXPECT_EQ(PlayerRecords[0]->status_timer_a, 1200);
}

// With eight objects to a byte, object 520 would use byte 520 / 8 = 65, beyond the 64 bytes of the
// block. Such an object must neither act nor change the first two bytes of MiniEffectPool.
TEST_F(Triggers, AnObjectBeyondTheBlocksBitsDoesNotWriteIntoThePool) {
  const auto& gauges = Stub(AddPendingHeat);
  mission->object_counts[1] = 530;
  Arm(520, 30);
  ProcessObjectTriggers();
  EXPECT_THAT(gauges, IsEmpty());
  EXPECT_EQ(HostBytes(MiniEffectPool, 2), (std::vector<u8>{0, 0}));
}

}  // namespace
}  // namespace lifted
