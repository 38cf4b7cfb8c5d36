// Fire decisions: the window, the shared cooldown, the blocked-shot counter, the special slot,
// and the muzzles that the firing entry chooses.
#include "entity_fixture.h"
#include "lifted/library/format/routines.h"
#include "lifted/library/math/routines.h"
#include "lifted/mission/objects/routines.h"

namespace lifted {
namespace {

using testing::IsEmpty;

// The fields of the situation that the decisions read, at their places.
struct Sight : Record {
  // Request passes this same memory on as an EntitySituation, so the view reserves the whole block
  // although it names a few fields of it.
  SIZE(0xC0);
  FIELD(0x04, second_distance, F32);
  FIELD(0x20, target, Ptr<ObjectRecord>);
  FIELD(0x24, distance, F32);
  FIELD(0x2C, first_offset, F32);
  FIELD(0x30, second_offset, F32);
  FIELD(0x3C, sight_permitted, u32);
};

// Puts entity 0 in a state where a request succeeds: a target in the situation, leave in
// weapon_flags, slot 2 selected and a window around zero. A test then spoils one condition at a
// time. The chance and the sight line are stubs, so their answers come from roll and blocked.
struct Fire : EntityFixture {
  Fire() {
    // The lambda reads roll through this at call time, so assigning the member in mid-test changes
    // the next answer. The same holds for blocked below.
    rolls =
        &Stub(RollEntryChance, [this](Ptr<EntityRecord>, Ptr<ObjectRecord>, u32) { return roll; });
    sights = &Stub(CheckLineOfSight,
                   [this](Ptr<ObjectRecord>, Ptr<ObjectRecord>, F32) { return blocked; });
    // The margin widens both half widths: 1.0 + 0.5 gives 1.5 for the first offset and 2.0 + 0.5
    // gives 2.5 for the second.
    FireWindowMargin = GuestFloat(0.5);
    for (i32 slot = 0; slot < 5; ++slot) {
      Spawn(0)->entries[slot]->first_half_width = GuestFloat(1.0);
      Spawn(0)->entries[slot]->second_half_width = GuestFloat(2.0);
    }
    sight->target = Object(1);
    // Without this bit nothing is requested, whatever the rest of the state says.
    entity->weapon_flags = 0x01;
    entity->weapon = 2;
  }
  i32 Request() { return RequestObjectFire(entity, Object(0), sight.As<EntitySituation>()); }
  // These initializers run before the constructor's body, which already writes through both
  // pointers.
  const Ptr<EntityRecord> entity = Entity(0);
  const Ptr<Sight> sight = New<Sight>();
  i32 roll = 1, blocked = 0;
  const Calls<Ptr<EntityRecord>, Ptr<ObjectRecord>, u32>* rolls;
  const Calls<Ptr<ObjectRecord>, Ptr<ObjectRecord>, F32>* sights;
};

// The bounds themselves are outside: 1.49 passes against 1.5, while 1.5 and -1.5 fail, and the
// second offset fails at 2.5 in both directions.
TEST_F(Fire, TheWindowIsOpenWithoutItsBoundsAndThenTheChanceIsRolled) {
  struct Case {
    double first, second;
    i32 result;
  } cases[] = {{0, 0, 1}, {1.49, 2.49, 1}, {1.5, 0, 0}, {-1.5, 0, 0}, {0, 2.5, 0}, {0, -2.5, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(CheckFireEnvelope(entity, Object(0), 3, GuestFloat(c.first), GuestFloat(c.second)),
              c.result)
        << c.first << " " << c.second;
  }
  // Two of the six cases pass the window, and the four refused ones never reach the roll.
  EXPECT_EQ(rolls->size(), 2u);
  roll = 0;
  EXPECT_EQ(CheckFireEnvelope(entity, Object(0), 3, GuestFloat(0), GuestFloat(0)), 0);
}

// The shared cooldown is 4 after a weapon cooldown of 9 and 0 after one of 1, which fits a halving
// that drops the remainder.
TEST_F(Fire, KindOneWeaponsShareOneCooldownAndTheFirstToAskTakesIt) {
  Spawn(0)->weapons[2]->kind = 1;
  Spawn(0)->weapons[2]->cooldown = 9;
  FireCooldown = 0;
  EXPECT_EQ(Request(), 0x8000);
  EXPECT_EQ(FireCooldown, 4);
  // The accepted request left its bit set; clearing it lets the check below show that a refusal
  // adds none.
  entity->requests = 0;
  EXPECT_EQ(Request(), 4);  // refused: the result is the cooldown
  EXPECT_EQ(entity->requests, 0);
  EXPECT_EQ(rolls->size(), 2u);  // the window is rolled, cooldown or not
  EXPECT_THAT(*sights, IsEmpty());
  Spawn(0)->weapons[2]->cooldown = 1;
  FireCooldown = 0;
  Request();
  EXPECT_EQ(FireCooldown, 0);
}

// With at most 3 blocked shots, three blocked requests fire and the fourth is refused. Once the
// line is clear, three more are refused while the counter runs down from 3, and the next one fires
// with the counter at 0.
TEST_F(Fire, BlockedShotsAreFiredUpToTheMostAndAClearLineWaitsForTheCounter) {
  Spawn(0)->most_blocked_shots = 3;
  Spawn(0)->sight_scatter = GuestFloat(1.5);
  // A value other than 1 shows that a nonzero answer is enough to count as blocked.
  blocked = 2;
  std::vector<i32> fired;
  for (i32 n = 0; n < 4; ++n) fired.push_back(Request() != 0);
  blocked = 0;
  for (i32 n = 0; n < 4; ++n) fired.push_back(Request() != 0);
  EXPECT_THAT(fired, ElementsAre(1, 1, 1, 0, 0, 0, 0, 1));
  EXPECT_EQ(sight->sight_permitted, 1u);
  EXPECT_EQ(entity->blocked_shots, 0);
  EXPECT_THAT((*sights)[0], FieldsAre(Object(0), Object(1), GuestFloat(1.5)));
  // A slot that fires blind asks nothing and counts nothing.
  Spawn(0)->entries[2]->fire_flags = SpawnEntry::kFiresBlind;
  // The 7 is a marker: a sight check would overwrite it, as the 1 above shows.
  sight->sight_permitted = 7;
  blocked = 1;
  EXPECT_EQ(Request(), 0x8000);
  // The eight calls belong to the eight requests above, one for each, so the blind slot added
  // none.
  EXPECT_EQ(sights->size(), 8u);
  EXPECT_EQ(sight->sight_permitted, 7u);
}

// One condition is broken at a time, and the one before is restored first, so each refusal has a
// single cause. Slot 5 is just past the last of the five slots, 0 to 4.
TEST_F(Fire, NoTargetNoLeaveOrNoSlotRequestsNothing) {
  sight->target = nullptr;
  EXPECT_EQ(Request(), 0);
  sight->target = Object(1);
  entity->weapon_flags = 0;
  EXPECT_EQ(Request(), 0);
  entity->weapon_flags = 1;
  entity->weapon = 5;
  EXPECT_EQ(Request(), 0);
  // The three refusals come before the window's roll.
  EXPECT_THAT(*rolls, IsEmpty());
}

TEST_F(Fire, TheSpecialSlotFiresInItsBandCloseInTheHeldModes) {
  Spawn(0)->weapons[4]->kind = 3;
  Spawn(0)->entries[4]->nearest = 10;
  Spawn(0)->entries[4]->farthest = 100;
  // Clears the requests before the call, so the value returned holds just the bits that this call
  // set.
  const auto special = [&](double distance, double second, i8 mode, u8 countdown) {
    sight->distance = GuestFloat(distance);
    sight->second_distance = GuestFloat(second);
    entity->action_mode = mode;
    entity->action_countdown = countdown;
    entity->requests = 0;
    RequestSpecialWeaponFire(entity, Object(0), sight.As<EntitySituation>());
    return entity->requests.Load();
  };
  EXPECT_EQ(special(50, 0, 0, 0), 0x2000);
  // The distance is cut to a whole number first, so 9.9 counts as 9 and falls below 10.
  EXPECT_EQ(special(9.9, 0, 0, 0), 0);
  // The farthest limit holds for the second distance too. The nearest limit does not, since 0
  // passes in the case above.
  EXPECT_EQ(special(50, 101, 0, 0), 0);
  EXPECT_EQ(special(-1, 0, 0, 0), 0);               // 0xFFFF, beyond the band
  EXPECT_EQ(special(65536 + 50, 0, 0, 0), 0x2000);  // its low 16 bits are 50
  // Mode 18 requests another bit, 0x4000. There, lying in the band is not enough: 52 is between 10
  // and 100 and still requests nothing with a countdown of 60.
  EXPECT_EQ(special(53, 0, 18, 6), 0x4000);
  EXPECT_EQ(special(52, 0, 18, 60), 0);
  EXPECT_EQ(special(60, 0, 7, 5), 0);
  // The same arguments gave 0x2000 with kind 3, so the kind of the weapon in slot 4 decides here.
  Spawn(0)->weapons[4]->kind = 5;
  EXPECT_EQ(special(50, 0, 0, 0), 0);
}

// Replaces the burst itself with a recorder, so a test can read which muzzles FireEntityWeapon
// chose. The random draw and the arc tangent answer from draw and bearing.
struct Muzzles : Fire {
  Muzzles() {
    bursts = &Stub(StepWeaponBurst,
                   [](Ptr<EntityRecord>, Ptr<ObjectRecord>, Ptr<ObjectRecord>, Ptr<Vec4>, u32, i32,
                      i32, i32, i32, i32, i32, Ptr<void>, i32) { return 1; });
    draws = &Stub(RandomNext, [this] { return draw; });
    Stub(FloatArcTangent2, [this](F32, F32) { return GuestFloat(bearing); });
    weapon = &Spawn(0)->weapons[2];
    weapon->weapon = 77;
    weapon->cooldown = 9;
    // The low four bits give the first muzzle, 5, and the high four the count, 3.
    weapon->muzzle = 0x35;
    entity->index = 0;
  }
  std::pair<i32, i32> FirstAndCount(Ptr<ObjectRecord> target = nullptr) {
    EXPECT_EQ(FireEntityWeapon(entity, Object(0), target, nullptr, 0x8000), 1);
    // Arguments 6 and 7 of the burst are the first muzzle and the count, in the order that the
    // full FieldsAre list below shows.
    return {std::get<6>(bursts->back()), std::get<7>(bursts->back())};
  }
  Ptr<WeaponEntry> weapon;
  double bearing = 0;
  i32 draw = 0;
  const Calls<Ptr<EntityRecord>, Ptr<ObjectRecord>, Ptr<ObjectRecord>, Ptr<Vec4>, u32, i32, i32,
              i32, i32, i32, i32, Ptr<void>, i32>* bursts;
  const Calls<>* draws;
};

TEST_F(Muzzles, TheEntryHandsTheSlotsFieldsToTheBurst) {
  weapon->kind = 3;
  weapon->aim = 0xE0;
  EXPECT_EQ(FirstAndCount(), std::pair(5, 3));
  EXPECT_THAT(bursts->back(), FieldsAre(entity, Object(0), nullptr, nullptr, 3u, 0, 5, 3, 77, 9, 0,
                                        Ptr<void>(&weapon->data), 0x8000));
  // An aim of 0xE0 handed over 0 and 0x1F hands over 7, so the top three bits do not reach the
  // burst.
  weapon->aim = 0x1F;
  FirstAndCount();
  EXPECT_EQ(std::get<10>(bursts->back()), 7);
  EXPECT_THAT(*draws, IsEmpty());
}

// Here the three muzzles are split: a count of 1 fits half of 3 with the remainder dropped, and
// the second group starts one further on, at 5 + 1 = 6.
TEST_F(Muzzles, GroupedKindsAndTheSideChosenAimPickTheSecondGroup) {
  weapon->kind = 6;
  weapon->aim = 1;
  EXPECT_EQ(FirstAndCount(Object(1)), std::pair(5, 1));
  entity->weapon_flags = 0x02;
  EXPECT_EQ(FirstAndCount(), std::pair(6, 1));
  weapon->kind = 2;
  bearing = 0;  // straight ahead: the first group
  // Kind 2 with a target takes its side from the bearing, and without a target from a draw, which
  // is why the draws stay empty until the target is left out.
  EXPECT_EQ(FirstAndCount(Object(1)), std::pair(5, 1));
  bearing = 6.0;  // not brought into one turn
  EXPECT_EQ(FirstAndCount(Object(1)), std::pair(6, 1));
  EXPECT_THAT(*draws, IsEmpty());
  draw = 149;  // 49: the second group
  EXPECT_EQ(FirstAndCount(), std::pair(6, 1));
  // 50 is the first remainder of a hundred that gives the first group, so the two groups are
  // equally likely for an even draw.
  draw = 50;
  EXPECT_EQ(FirstAndCount(), std::pair(5, 1));
  EXPECT_EQ(draws->size(), 2u);
}

}  // namespace
}  // namespace lifted
