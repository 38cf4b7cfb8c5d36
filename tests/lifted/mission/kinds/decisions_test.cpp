// The decision routines' order of calls, the weapon choice and the move state.
#include "kinds_fixture.h"
#include "lifted/library/format/routines.h"
#include "lifted/mission/behaviour/routines.h"

namespace lifted {
namespace {

using Decisions = KindsFixture;

TEST_F(Decisions, EachDecisionRoutineSizesUpChoosesAndAsksInItsOrder) {
  // The situation built by the routine under test. Comparing later arguments with this address
  // proves that the choice of action and of weapon work on the same one.
  Ptr<EntitySituation> seen = nullptr;
  Stub(BuildEntitySituation,
       [&](Ptr<EntityRecord>, Ptr<EntitySituation> s, Ptr<ObjectRecord>) { seen = s; });
  Stub(BuildEntitySituationWithSight,
       [&](Ptr<EntityRecord>, Ptr<EntitySituation> s, Ptr<ObjectRecord>) {
         seen = s;
         return 0;
       });
  const auto& pairs = Stub(ChooseObjectAction);
  const auto& lists = Stub(ChooseObjectActionFromList);
  const auto& weapons = Stub(SelectEntityWeapon);
  Stub(RequestObjectFire);
  Stub(RequestSpecialWeaponFire);
  Stub(RequestVerticalMove);
  const Ptr<EntityRecord> e = Entity(0);
  e->chosen_target = Object(2);

  e->requests = 0x8000;  // left from the frame before, and kept
  DecideFromActionPair(e, Object(0));
  EXPECT_EQ(e->requests, 0x8000);
  EXPECT_THAT(StubCallNames(),
              ElementsAre("BuildEntitySituation", "ChooseObjectAction", "SelectEntityWeapon",
                          "RequestObjectFire", "RequestVerticalMove"));
  EXPECT_THAT(pairs[0], FieldsAre(e, Ptr<u8>(&ActionPairTable[0]).As<ActionEntry>(), 2, seen));
  EXPECT_THAT(weapons[0], FieldsAre(e, Spawn(0), seen));

  // This clears the list of call names but not the typed call lists, which is why the later quad
  // call is found at pairs[1].
  ForgetStubCalls();
  DecideFromSpawnActions(e, Object(0));
  // Unlike the action pair, this routine clears the requests before it asks for new ones.
  EXPECT_EQ(e->requests, 0);
  EXPECT_THAT(StubCallNames(), ElementsAre("BuildEntitySituation", "ChooseObjectActionFromList",
                                           "SelectEntityWeapon", "RequestObjectFire",
                                           "RequestSpecialWeaponFire", "RequestVerticalMove"));
  EXPECT_THAT(lists[0], FieldsAre(e, Ptr<ActionListEntry>(Spawn(0)->action_list), seen));

  ForgetStubCalls();
  e->requests = 0x8000;
  DecideFromActionQuad(e, Object(0));
  EXPECT_EQ(e->requests, 0);
  // The action quad also copies the chosen target into the lock.
  EXPECT_EQ(e->locked_target, Object(2));
  EXPECT_THAT(StubCallNames(),
              ElementsAre("BuildEntitySituationWithSight", "ChooseObjectAction",
                          "SelectEntityWeapon", "RequestObjectFire", "RequestVerticalMove"));
  EXPECT_THAT(pairs[1], FieldsAre(e, Ptr<u8>(&ActionQuadTable[0]).As<ActionEntry>(), 4, seen));
}

// Offers four weapon entries of which two can hold the target, so a test of SelectEntityWeapon has
// a real choice to make. The tests change the bands, the draw or the entity's state and then call
// Choose.
struct WeaponChoice : KindsFixture {
  WeaponChoice() {
    draws = &Stub(RandomNext, [this] { return next_draw; });
    situation->target = Object(1);
    // The distance is cut to a whole number before it is compared, so 500.9 still lies in entry
    // 0's band, which ends at 500.
    situation->distance_across = GuestFloat(500.9);
    situation->offset->y = GuestFloat(-20.0);
    Band(0, 100, 500, 3);
    Band(2, 400, 1000, 1);
    Band(1, 0, 300, 5);   // out of range
    Band(3, 0, 2000, 0);  // weightless
  }
  void Band(i32 i, i16 nearest, i16 farthest, i8 weight) {
    Spawn(0)->entries[i]->nearest = nearest;
    Spawn(0)->entries[i]->farthest = farthest;
    Spawn(0)->entries[i]->weight = weight;
  }
  void Choose() { SelectEntityWeapon(entity, Spawn(0), situation); }

  const Ptr<EntityRecord> entity = Entity(0);
  const Ptr<EntitySituation> situation = New<EntitySituation>();
  const Calls<>* draws = nullptr;
  i32 next_draw = 0;
};

TEST_F(WeaponChoice, AWeightedDrawAmongTheWeaponsWhoseBandHoldsTheTarget) {
  // Totals 3 (entry 0) and 4 (entry 2); the draw is (r mod 4 x 16384) >> 14.
  struct Case {
    i32 draw;
    i8 weapon;
  };
  // A draw of 2 x 16384 + 16383 shifts down to 2, below the total of 3, and picks entry 0. A 3 is
  // not below it and goes on to entry 2. A 7 is 3 modulo 4, so it picks entry 2 as well.
  for (const Case c :
       {Case{0, 0}, Case{2 * 16384 + 16383, 0}, Case{3 * 16384, 2}, Case{7 * 16384 + 5, 2}}) {
    entity->weapon = 1;
    entity->previous_weapon = 9;
    // A successful choice sets this to 200, and the next case would just wait if it were not
    // reset.
    entity->weapon_choice_cooldown = 0;
    next_draw = c.draw;
    Choose();
    EXPECT_EQ(entity->weapon, c.weapon) << c.draw;
    EXPECT_EQ(entity->previous_weapon, 1);
    EXPECT_EQ(entity->weapon_flags, 0x01);
    EXPECT_EQ(entity->weapon_choice_cooldown, 200);
  }
  EXPECT_EQ(draws->size(), 4u);
}

TEST_F(WeaponChoice, TheBandsAreInclusiveAndOneFittingWeaponTakesNoDraw) {
  Band(2, 400, 1000, 0);
  situation->distance_across = GuestFloat(500.0);  // entry 0's farthest
  // The height counts by its size, so -500 is compared as 500.
  situation->offset->y = GuestFloat(-500.0);       // the height may equal it too
  entity->weapon = 0;
  entity->previous_weapon = 3;
  Choose();
  EXPECT_TRUE(draws->empty());
  EXPECT_EQ(entity->weapon, 0);
  EXPECT_EQ(entity->previous_weapon, 3);  // the same weapon: the previous one stays
  EXPECT_EQ(entity->weapon_flags, 0x01);
  entity->weapon_choice_cooldown = 0;
  // Cut to 500, this still fits; 501 below is the first height that does not.
  situation->offset->y = GuestFloat(500.5);
  Choose();
  EXPECT_EQ(entity->weapon_flags, 0x01);
  entity->weapon_choice_cooldown = 0;
  situation->offset->y = GuestFloat(501.0);  // above it: nothing fits
  Choose();
  EXPECT_EQ(entity->weapon_flags, 0x00);
  // The delay is armed by a successful choice alone, so a new one can be tried on the next call.
  EXPECT_EQ(entity->weapon_choice_cooldown, 0);
}

TEST_F(WeaponChoice, DisabledEntriesAndNegativeWeightsCanLeaveNothing) {
  // As in the weapon bursts, entry 0 is disabled by 0x04. Bit 0x01 reports whether a weapon fits,
  // and setting or clearing it must leave the disabling bits alone.
  entity->weapon_flags = 0x04 | 0x01;  // entry 0 disabled
  entity->weapon = 3;
  Choose();
  EXPECT_EQ(entity->weapon, 2);
  EXPECT_EQ(entity->weapon_flags, 0x05);
  // Totals -2 and -1: no draw, and no total above 0.
  entity->weapon_flags = 0x01;
  entity->weapon_choice_cooldown = 0;
  Band(0, 100, 500, -2);
  Band(2, 400, 1000, 1);
  Choose();
  EXPECT_EQ(entity->weapon_flags, 0x00);
  // When nothing can be chosen the weapon stays as it was and just the bit 0x01 drops.
  EXPECT_EQ(entity->weapon, 2);
  EXPECT_TRUE(draws->empty());
}

TEST_F(WeaponChoice, TheChoiceWaitsForItsDelayAVolleyATargetAndAFreeState) {
  entity->weapon_choice_cooldown = 1;
  entity->weapon = 1;
  Choose();
  // The call that counts the delay down to 0 does not choose yet; the choice has to wait for a
  // later call.
  EXPECT_EQ(entity->weapon_choice_cooldown, 0);
  EXPECT_EQ(entity->weapon, 1);
  entity->burst_countdown = 3;
  Choose();
  EXPECT_EQ(entity->weapon, 1);
  entity->burst_countdown = 0;
  entity->weapon_choice_cooldown = 5;
  for (const i8 state : {20, 23, 25}) {
    entity->action_mode = state;
    Choose();
  }
  entity->action_mode = 0;
  situation->target = nullptr;
  Choose();
  // The delay has not moved in these four calls: a barred action mode or a missing target ends the
  // routine before the countdown.
  EXPECT_EQ(entity->weapon_choice_cooldown, 5);
  EXPECT_TRUE(draws->empty());
}

TEST_F(Decisions, TheMoveStateDrivesByTheRequestedDirectionAndLeavesItsEffects) {
  const auto& pushes = Stub(AccelerateEntity);
  const auto& moves = Stub(MoveObjectWithCollision);
  const auto& marks = Stub(SpawnModeEffect);
  const auto& surfaces = Stub(SpawnEntitySurfaceEffects);
  const auto& states = Stub(SetObjectState);
  const Ptr<EntityRecord> e = Entity(0);
  EnterEntityMoveState(e);
  // Entering the state installs the handler; the driving is done by StepEntityMoveState.
  EXPECT_EQ(std::get<1>(states[0]).pc, 0x18D450u);

  // Two floats are planted from speed_acceleration on, so the 9 lands in the field after it. Both
  // reach AccelerateEntity, in this order.
  PlantFloats(&Spawn(0)->speed_acceleration, {1.5, 9});
  Spawn(0)->drive_damping = GuestFloat(0.5);
  e->move_direction = 8;
  StepEntityMoveState(e, Object(0));
  EXPECT_THAT(pushes, ElementsAre(FieldsAre(e, Object(0), 8, 0, GuestFloat(1.5), GuestFloat(9.0),
                                            GuestFloat(0.5))));
  EXPECT_THAT(moves, ElementsAre(FieldsAre(e, Object(0), Ptr<Vec4>(e->velocity))));
  EXPECT_THAT(surfaces, ElementsAre(FieldsAre(e, Object(0), 2, 0)));
  EXPECT_TRUE(marks.empty());
  // Class 2 leaves the mode effect in place of the surface effects, so the count of surface calls
  // stays at 1.
  Spawn(0)->entity_class = 2;
  StepEntityMoveState(e, Object(0));
  EXPECT_THAT(marks, ElementsAre(FieldsAre(e)));
  EXPECT_EQ(surfaces.size(), 1u);
}

}  // namespace
}  // namespace lifted
