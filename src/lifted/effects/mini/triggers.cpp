// Objects of pool 1 that, once finished and armed, act once on player 0's machine through the
// action code of their partner.
#include "lifted/effects/mini/routines.h"
#include "lifted/effects/pool/routines.h"
#include "lifted/machine/actions/routines.h"
#include "lifted/machine/movement/routines.h"
#include "lifted/records/machine.h"
#include "lifted/records/mission.h"
#include "lifted/records/object.h"

namespace lifted {

namespace {

constexpr u16 kArmed = 0x0008;         // of the object's placement flags
constexpr u16 kPartnerArmed = 0x0010;  // of the partner's
constexpr u16 kPoolBits = 0xC000;
constexpr u16 kPartnerInPool1 = 0x4000;
constexpr u16 kPartnerIndex = 0x3FFF;
constexpr i32 kTriggerBits = 512;  // of the scratch block
constexpr F32 kGaugeAmount = 1600.0f;
constexpr i32 kTriggerEffect = 19;
constexpr u16 kHitFlags = 64;
constexpr u8 kShortCountdownTrait = 0x02;
constexpr i16 kLongCountdown = 1200;
constexpr i16 kShortCountdown = 600;

u16 PoolOneCount() { return WorkPool.Load()->mission.Load()->object_counts[1]; }

// Read anew through the object's set-up record and its partner's at every test.
i32 ActionCode(Ptr<ObjectRecord> object) {
  const u16 link = object->info.Load()->successor;
  const Ptr<ObjectRecord> partner = ObjectPools[1] + (link & kPartnerIndex);
  return partner->info.Load()->id;
}

void Fire(Ptr<ObjectRecord> object) {
  const i32 gauge = ActionCode(object);
  if (gauge == 33 || gauge == 30) AddPendingHeat(&PlayerRecords[0], kGaugeAmount);
  const i32 effect = ActionCode(object);
  if (effect == 34 || effect == 31) {
    SpawnEffect(kTriggerEffect, 0, 0, nullptr, object->position, nullptr, nullptr, nullptr, 0);
  }
  const i32 hit = ActionCode(object);
  if (hit == 32 || hit == 35) {
    const u8 traits = PlayerRecords[0]->spec->trait_flags;
    Local<HitRecord> record;
    record->flags = kHitFlags;
    record->power = 0;
    record->heat = 0;
    record->strength = 0;
    PlayerRecords[0]->status_timer_a =
        (traits & kShortCountdownTrait) ? kShortCountdown : kLongCountdown;
    DamageMachine(&PlayerRecords[0], record, object->position, PlayerRecords[0]->position, 0);
  }
}

}  // namespace

// Each object fires once until the scratch block is cleared. The block has a bit for 512 objects
// only: an object from 512 on is left out, where its bit would lie in the pool above the block.
void ProcessObjectTriggers::Body() {
  if (PoolOneCount() == 0) return;
  const Ptr<ObjectRecord> pool = ObjectPools[1];
  for (i32 i = 0; i < PoolOneCount(); ++i) {
    LoopHead();
    const Ptr<ObjectRecord> object = pool + i;
    if (!object) continue;
    if ((object->placement_flags & kArmed) == 0 || (object->flags & ObjectRecord::kFinished) == 0) {
      continue;
    }
    const u16 link = object->info.Load()->successor;
    if ((link & kPoolBits) != kPartnerInPool1) continue;
    const Ptr<ObjectRecord> partner = ObjectPools[1] + (link & kPartnerIndex);
    if ((partner->placement_flags & kPartnerArmed) == 0) continue;
    const i32 code = partner->info.Load()->id;
    if (code < 30 || code > 35) continue;
    if (i >= kTriggerBits) continue;
    const u8 bits = EffectScratch->bytes[i >> 3];
    const u8 mask = static_cast<u8>(1 << (i & 7));
    if (bits & mask) continue;
    EffectScratch->bytes[i >> 3] = static_cast<u8>(bits | mask);
    Fire(object);
  }
}

}  // namespace lifted
