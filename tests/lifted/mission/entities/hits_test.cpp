// Hits: the armour rules, the hit points, the book of the largest hit, stuns, flinches and the
// start of the destruction.
#include "entity_fixture.h"
#include "lifted/mission/behaviour/routines.h"
#include "lifted/mission/objects/routines.h"
#include "lifted/records/machine.h"

namespace lifted {
namespace {

using testing::IsEmpty;

// Sends planted damage records through ApplyObjectHit and reads back what they did to the entity.
// The destruction routine is a stub that records its calls and marks the entity as dying, so a
// test sees when a destruction starts and in which mode. The fixture plants 300 hit points, a most
// of 100 and destruction mode 5, and a test replaces what it needs. The two armour rules are also
// called directly, without the subtraction from the hit points.
struct Hits : EntityFixture {
  Hits() {
    // A hit on a dying entity is ignored, so the stub has to set kDying as part of its work. A
    // loop that destroys the entity again must clear life_flags first.
    destroys = &Stub(DestroyMissionEntity, [](Ptr<EntityRecord> e, i32) {
      e->life_flags = e->life_flags | EntityRecord::kDying;
      return 0;
    });
    entity->hit_points = 300;
    Spawn(0)->most_hit_points = 100;
    Spawn(0)->destruction_mode = 5;
  }
  Ptr<DamageRecord> Damage(u16 flags, u16 amount) {
    const Ptr<DamageRecord> d = New<DamageRecord>();
    d->flags = flags;
    d->amount = amount;
    return d;
  }
  void Hit(Ptr<DamageRecord> d, i32 kind = 1, i32 index = 7) {
    ApplyObjectHit(entity, d, nullptr, NewVector(0, 0, 0), kind, index);
  }
  const Ptr<EntityRecord> entity = Entity(0);
  const Calls<Ptr<EntityRecord>, i32>* destroys;
};

TEST_F(Hits, ClassArmourTakesEighthsAndHoldsItsLevelBetweenMinusEightAndSeven) {
  // Bit 0x10 selects armour1 and bit 0x20 armour2. The result is amount * (8 - level) / 8, cut to
  // a whole number, plus 1: level 4 gives 50 + 1 = 51, level 20 is held at 7 and gives 12 + 1 =
  // 13, and level -20 is held at -8 and gives 201. An amount of 0 stays 0. With neither bit or
  // both bits set the amount passes unchanged.
  struct Case {
    u16 flags, amount;
    i32 armour2, armour1, result;
  } cases[] = {
      {0x10, 100, 0, 4, 51},  {0x10, 100, 0, 20, 13}, {0x10, 100, 0, -20, 201},
      {0x20, 100, 0, 7, 101}, {0x20, 100, 7, 0, 13},  {0x20, 0, 7, 0, 0},
      {0x00, 0, 3, 3, 0},     {0x00, 7, 3, 3, 7},     {0x30, 7, 3, 3, 7},
      {0x10, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ClassArmourDamage(c.armour2, c.armour1, Damage(c.flags, c.amount)), c.result)
        << c.flags << " " << c.amount;
  }
}

TEST_F(Hits, AHitOfTheRemainingPointsDestroysAndOneLessLeavesOne) {
  Hit(Damage(0, 299));
  EXPECT_EQ(entity->hit_points, 1);
  EXPECT_THAT(*destroys, IsEmpty());
  Hit(Damage(0, 1));
  EXPECT_EQ(entity->hit_points, 0);
  EXPECT_THAT(*destroys, ElementsAre(FieldsAre(entity, 5)));
  Hit(Damage(0, 50));  // already being destroyed
  EXPECT_EQ(destroys->size(), 1u);
}

TEST_F(Hits, AnOverkillOfNinetySevenSixtyFourthsDestroysInModeOne) {
  // The hit itself is measured, not what exceeds the 10 points left: 100 * 97 / 64 is 151.56, so
  // 152 gives mode 1 and 151 keeps the planted mode 5.
  struct Case {
    i32 most;
    u16 amount;
    i32 mode;
  } cases[] = {{100, 152, 1}, {100, 151, 5}, {0, 10, 1}, {-4, 10, 1}};
  for (const Case& c : cases) {
    entity->life_flags = 0;
    entity->hit_points = 10;
    Spawn(0)->most_hit_points = c.most;
    Hit(Damage(0, c.amount));
    EXPECT_EQ(std::get<1>(destroys->back()), c.mode) << c.most << " " << c.amount;
  }
}

TEST_F(Hits, AZeroHitOnAnEntityAtZeroStillDestroysIt) {
  entity->hit_points = 0;
  Hit(Damage(0x10, 0));
  EXPECT_THAT(*destroys, ElementsAre(FieldsAre(entity, 5)));
}

TEST_F(Hits, TheLargestHitIsKeptWithItsSourceAndAFinishingMachineIsCredited) {
  Hit(Damage(0, 40), 1, 0x4005);
  EXPECT_EQ(entity->largest_damage, 40);
  EXPECT_EQ(entity->largest_damage_source, 0x4005);  // kind 1, index cut to 14 bits
  // An equal hit does not replace the book entry, so the source of the first 40 stays. The source
  // holds the kind above 14 bits of index: 2 << 14 | 1 is 0x8001.
  Hit(Damage(0, 40), 2, 1);
  EXPECT_EQ(entity->largest_damage_source, 0x4005);
  EXPECT_EQ(PlayerRecords[1]->status, 0);
  Hit(Damage(0, 500), 2, 1);
  EXPECT_EQ(entity->largest_damage, 500);
  EXPECT_EQ(entity->largest_damage_source, 0x8001);
  EXPECT_EQ(PlayerRecords[1]->status, 0x10);
}

TEST_F(Hits, StunsAndFlinchesFollowTheirProofsAndAFinalHitDoesNotFlinch) {
  Hit(Damage(0xC0, 10));
  EXPECT_EQ(entity->stun_timer, 315);
  EXPECT_EQ(entity->flinch, 100);
  // These values differ from the 315 and 100 that a hit writes, so a field left alone can be told
  // from one written again.
  entity->stun_timer = 4;
  entity->flinch = 3;
  entity->control_flags = EntityRecord::kStunProof | EntityRecord::kFlinchProof;
  Hit(Damage(0xC0, 10));
  EXPECT_EQ(entity->stun_timer, 4);
  EXPECT_EQ(entity->flinch, 3);
  entity->control_flags = 0;
  // 280 points are left, so this hit finishes the entity: the stun is still written, but the
  // flinch keeps its 3.
  Hit(Damage(0xC0, 1000));
  EXPECT_EQ(entity->stun_timer, 315);
  EXPECT_EQ(entity->flinch, 3);
}

TEST_F(Hits, AHitWithoutARecordDestroysOutrightUnlessTheEntityIsProtected) {
  for (const u8 proof : {u8{0}, u8{1}}) {
    entity->hit_points = 300;
    entity->life_flags = 0;
    entity->control_flags = proof ? EntityRecord::kHitProof : 0;
    Hit(nullptr, 2, 1);
    EXPECT_EQ(entity->hit_points, proof ? 300 : 0);
  }
  entity->control_flags = 0;
  entity->hit_points = 300;
  entity->life_flags = 0;
  // The lock stops hits with and without a record. The one destruction expected below comes from
  // the unprotected pass of the loop, and that hit leaves no largest damage and no credit for
  // player 1.
  entity->feedback_flags = kHitLock;
  Hit(Damage(0, 10));
  Hit(nullptr);
  EXPECT_EQ(entity->hit_points, 300);
  EXPECT_THAT(*destroys, ElementsAre(FieldsAre(entity, 5)));
  EXPECT_EQ(entity->largest_damage, 0);
  EXPECT_EQ(entity->stun_timer, 0);
  EXPECT_EQ(PlayerRecords[1]->status, 0);
}

// The facing armour only reduces a hit inside the cone about the object's facing.
TEST_F(Hits, FacingArmourReducesOnlyHitsInsideItsCone) {
  FacingOffset = GuestFloat(0.0);
  FacingWrap = GuestFloat(6.283185);
  FacingConeFactor = GuestFloat(0.5);
  Spawn(0)->facing_armour = 4;
  Spawn(0)->facing_armour_angle = GuestFloat(1.0);  // half-angle 0.5
  entity->armour_mode = 1;
  Stub(GetObjectCenter,
       [](Ptr<Vec4> centre, Ptr<ObjectRecord>) { PlantFloats(centre, {0, 0, 0, 1}); });
  double pitch = 0, yaw = 0;
  Stub(DirectionToPitchYaw, [&](Ptr<F32> angles, Ptr<Vec4>) { PlantFloats(angles, {pitch, yaw}); });
  // Pitch and yaw are held against the half-angle separately: (-0.4, 0.4) lies 0.57 from the
  // centre and is still reduced. Level 4 turns 100 into 51, as with the class armour.
  struct Case {
    double pitch, yaw;
    i32 left;
  } cases[] = {{0.0, 0.0, 300 - 51},  {0.6, 0.0, 300 - 100},  {-0.6, 0.0, 300 - 100},
               {0.0, 0.6, 300 - 100}, {0.0, -0.6, 300 - 100}, {-0.4, 0.4, 300 - 51}};
  for (const Case& c : cases) {
    pitch = c.pitch;
    yaw = c.yaw;
    entity->hit_points = 300;
    Hit(Damage(0, 100));
    EXPECT_EQ(entity->hit_points, c.left) << c.pitch << " " << c.yaw;
  }
  EXPECT_EQ(FacingArmourDamage(0, 4, Object(0), NewVector(0, 0, 0), GuestFloat(0.5)), 0);
}

}  // namespace
}  // namespace lifted
