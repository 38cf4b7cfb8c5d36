// The engage state's order, its aim tracking and attached effects, and the weapon part motion.
#include <functional>
#include <vector>

#include "kinds_fixture.h"
#include "lifted/camera/fire_control/routines.h"
#include "lifted/effects/pool/routines.h"
#include "lifted/library/format/routines.h"
#include "lifted/mission/behaviour/routines.h"
#include "lifted/mission/objects/routines.h"
#include "lifted/render/animation/routines.h"
#include "lifted/system/sound/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {
namespace {

using testing::_;

// Drives the engage state one frame at a time and checks the order in which it chooses a target,
// decides on an attack, aims, drives and moves the weapon parts. The stubs feed each other through
// the entity record: the attack stub raises a request bit that the drive stub then reads, and the
// search stub returns a different object for the choice and for the aim. Tests steer a frame
// through aimed, centre_x and the spawn record. The second fixture calls UpdateWeaponPartMotion by
// itself, with a small table of word pairs behind it.
struct Engage : KindsFixture {
  Engage() {
    Stub(DispatchObjectKind);
    Stub(RandomNext);
    // Only the second object's centre can be moved, through centre_x, so a test can tell which
    // object was measured.
    Stub(GetObjectCenter, [this](Ptr<Vec4> point, Ptr<ObjectRecord> o) {
      const double x = o == Object(2) ? centre_x : 0.0;
      point->x = GuestFloat(x);
      point->y = GuestFloat(1.0);
      point->z = GuestFloat(2.0);
      point->w = GuestFloat(1.0);
    });
    searches = &Stub(FindBestObjectByScore,
                     [this](Ptr<Vec4>, Ptr<F32>, Ptr<ObjectRecord>, u32, Ptr<ObjectRecord>,
                            Ptr<ObjectRecord> tested_first, u32, F32, F32, F32) {
                       // Only the aim's search tests the target first.
                       return tested_first ? aimed : Object(1);
                     });
    Stub(attack,
         [](Ptr<EntityRecord> e, Ptr<ObjectRecord>) { e->requests = e->requests | 0x0010; });
    Stub(drive,
         [this](Ptr<EntityRecord> e, Ptr<ObjectRecord>) { requests_seen_by_drive = e->requests; });
    Stub(SpawnModeEffect);
    Stub(SpawnEntitySurfaceEffects);
    // The returned number encodes both arguments, such as 7 * 100 + 10 = 710, so a stored handle
    // shows which call made it.
    effects = &Stub(SpawnEntityEffectId,
                    [](Ptr<EntityRecord>, i32 effect, i32 slot) { return effect * 100 + slot; });
    Stub(UpdateWeaponPartMotion);
    entity->attack_routine = attack;
    entity->drive_routine = drive;
    entity->flag_bits = kAttackFlag;
    // Any value but 0 keeps the first-frame effects out of the other tests.
    entity->state_timer = 3;
    Object(0)->unk8E = 0x0005;
  }
  void Step() { StepEntityEngageState(entity, Object(0)); }

  const EntityRoutine attack{0x190500};
  const EntityRoutine drive{0x190600};
  const Ptr<EntityRecord> entity = Entity(0);
  Ptr<ObjectRecord> aimed = nullptr;
  double centre_x = 10.0;
  u16 requests_seen_by_drive = 0;
  const Calls<Ptr<Vec4>, Ptr<F32>, Ptr<ObjectRecord>, u32, Ptr<ObjectRecord>, Ptr<ObjectRecord>,
              u32, F32, F32, F32>* searches = nullptr;
  const Calls<Ptr<EntityRecord>, i32, i32>* effects = nullptr;
};

TEST_F(Engage, OneFrameChoosesDecidesAimsUpdatesLatchesAndMovesTheWeaponParts) {
  Step();
  EXPECT_THAT(StubCallNames(),
              ElementsAre("GetObjectCenter", "FindBestObjectByScore", "RandomNext", "F_00190500",
                          "GetObjectCenter", "FindBestObjectByScore", "F_00190600",
                          "SpawnEntitySurfaceEffects", "UpdateWeaponPartMotion"));
  EXPECT_EQ(entity->chosen_target, Object(1));
  // The bit was raised by the attack routine in this same frame, so the drive must run after the
  // decision. The requests then move to previous_requests and are cleared for the next frame.
  EXPECT_EQ(requests_seen_by_drive, 0x0010);
  EXPECT_EQ(entity->requests, 0);
  EXPECT_EQ(entity->previous_requests, 0x0010);
  EXPECT_TRUE(effects->empty());

  // Without the attack flag, or without a routine, there is no decision.
  ForgetStubCalls();
  // With the flag off, both the random draw and the attack call disappear. Class 2 also gets
  // SpawnModeEffect in place of the surface effects.
  entity->flag_bits = 0;
  Spawn(0)->entity_class = 2;
  Step();
  // The lock now holds the target, which is only tested.
  EXPECT_THAT(StubCallNames(),
              ElementsAre("DispatchObjectKind", "GetObjectCenter", "FindBestObjectByScore",
                          "F_00190600", "SpawnModeEffect", "UpdateWeaponPartMotion"));
}

TEST_F(Engage, TheAimSearchUsesTheWeaponsWindowAndTheSideMask) {
  // The envelope's integer angles are scaled by this: -8 becomes -4 and 12 becomes 6. The range of
  // 700 is passed unscaled.
  AimWindowAngleScale = GuestFloat(0.5);
  entity->weapon = 2;
  Spawn(0)->weapon_envelopes[2]->range = 700;
  Spawn(0)->weapon_envelopes[2]->pitch_limit = -8;
  Spawn(0)->weapon_envelopes[2]->yaw_limit = 12;
  // The lock differs from the chosen target on purpose: the search is expected to test Object(1),
  // the chosen one, first.
  entity->locked_target = Object(2);
  struct Case {
    u16 options;
    u32 mask;
  };
  // The mask starts as 0x3000 joined with the object's unk8E of 0x0005. Option 0x0004 removes
  // 0x1000 and option 0x0008 removes 0x2000, while 0x8000 changes nothing.
  for (const Case c :
       {Case{0x0000, 0x3005}, Case{0x0004, 0x2005}, Case{0x0008, 0x1005}, Case{0x800C, 0x0005}}) {
    Spawn(0)->options = c.options;
    Step();
    EXPECT_THAT(searches->back(), FieldsAre(_, _, Object(0), c.mask, _, Object(1), 0u,
                                            GuestFloat(700.0), GuestFloat(-4.0), GuestFloat(6.0)));
  }
}

TEST_F(Engage, TheSameAimObjectIsFollowedAndANewOneStartsTheCountAgain) {
  aimed = Object(2);
  // A lock on another object makes this a new aim: the old lock moves to previous_locked_target,
  // the centre is recorded and the count starts at 0.
  entity->locked_target = Object(1);
  Step();
  EXPECT_EQ(entity->locked_target, Object(2));
  EXPECT_EQ(entity->previous_locked_target, Object(1));
  EXPECT_EQ(entity->locked_frames, 0);
  EXPECT_EQ(entity->last_target_centre->x, GuestFloat(10.0));
  centre_x = 13.5;
  Step();
  // The x is 13.5 - 10 = 3.5. The w is not a difference, which would be 0, but the new centre's
  // own 1.
  EXPECT_THAT(HostFloats(entity->target_displacement), ElementsAre(3.5f, 0.0f, 0.0f, 1.0f));
  EXPECT_EQ(entity->last_target_centre->x, GuestFloat(13.5));
  EXPECT_EQ(entity->locked_frames, 1);
  // One step reaches 255 and the next must stay there, since a wrap to 0 would look like a new
  // lock.
  entity->locked_frames = 254;
  Step();
  Step();
  EXPECT_EQ(entity->locked_frames, 255);
  // Losing the aim object counts as a change too, so the lock empties, the old one is remembered
  // and the count restarts.
  aimed = Ptr<ObjectRecord>();
  Step();
  EXPECT_EQ(entity->locked_target, Ptr<ObjectRecord>());
  EXPECT_EQ(entity->previous_locked_target, Object(2));
  EXPECT_EQ(entity->locked_frames, 0);
}

// The aim object moves from (2^-20, 0, 1) to (2^40, a pattern that is no number, 3). The flyer's
// one VU0 subtraction rounds toward zero in single precision and takes the pattern for the largest
// float; the engage state's three FPU subtractions round from the exact result and take it for 0.
TEST_F(Engage, EachStateFormsTheAimObjectsMovementAsItsOwnCodeDoes) {
  // The w of 5 is expected unchanged in both results, as 0x40A00000.
  Stub(GetObjectCenter, [](Ptr<Vec4> point, Ptr<ObjectRecord>) {
    PlantFloats(point, {0x1p40, 0, 3, 5});
    point->y = F32::FromBits(0x7FC00000);
  });
  Stub(PlaySoundEffectAtHeld);
  // The exact x difference lies just below 2^40. Rounding toward zero gives the next lower float,
  // 0x537FFFFF, while the other result is 2^40 itself, 0x53800000.
  struct Case {
    const char* state;
    std::function<void()> step;
    std::vector<u32> movement;
  } cases[] = {
      {"flyer",
       [&] { MultiPartFlyerMainState(entity, Object(0)); },
       {0x537FFFFF, 0x7F7FFFFF, 0x40000000, 0x40A00000}},
      {"engage", [&] { Step(); }, {0x53800000, 0x00000000, 0x40000000, 0x40A00000}},
  };
  // The aim equals the planted lock, so both states take the path that follows an object and
  // measures its movement.
  aimed = Object(2);
  for (const Case& c : cases) {
    // Planted again for each case because a step overwrites the centre and the count.
    entity->chosen_target = Object(1);
    entity->locked_target = Object(2);
    entity->locked_frames = 0;
    PlantFloats(entity->last_target_centre, {0x1p-20, 0, 1, 0});
    c.step();
    // Bit patterns are compared because the two x results differ by a single unit in the last
    // place.
    EXPECT_EQ(FloatBits(entity->target_displacement), c.movement) << c.state;
    EXPECT_EQ(entity->locked_frames, 1) << c.state;
  }
}

TEST_F(Engage, TheAttachedPairsComeOnlyInTheStatesFirstFrame) {
  Spawn(0)->second_effect = 7;
  Spawn(0)->second_pair_effect = 9;
  Step();
  EXPECT_TRUE(effects->empty());
  entity->state_timer = 0;
  Step();
  EXPECT_THAT(*effects, ElementsAre(FieldsAre(entity, 7, 10), FieldsAre(entity, 7, 11),
                                    FieldsAre(entity, 9, 12), FieldsAre(entity, 9, 13)));
  // The handles are 16-bit and little-endian: 710 is 0x02C6, stored as C6 02, and 912 is 0x0390,
  // stored as 90 03.
  EXPECT_THAT(HostBytes(entity->more_effects, 8),
              ElementsAre(0xC6, 0x02, 0xC7, 0x02, 0x90, 0x03, 0x91, 0x03));
  // The fifth class has no first pair.
  Spawn(0)->entity_class = 5;
  // The timer is still 0, so this is a first frame again. Only the second pair is added, giving 4
  // + 2 = 6.
  Step();
  EXPECT_EQ(effects->size(), 6u);
}

// Gives weapon i the motion index i, and pair i the values 0x5000 + i and i + 1, so the arguments
// of an animation call identify the weapon. Index 24 and above has no pair, which is how a test
// makes a weapon without parts.
struct PartMotion : KindsFixture {
  PartMotion() {
    pairs = &Stub(GetWordPairEntry,
                  [this](u32 index) { return index < 24 ? table + index : Ptr<WordPair>(); });
    animations = &Stub(AnimateEntityParts);
    for (u32 i = 0; i < 4; ++i) {
      table[i]->first = 0x5000 + i;
      table[i]->second = i + 1;
      Spawn(0)->weapons[i]->motion = static_cast<u8>(i);
    }
  }
  void Run() { UpdateWeaponPartMotion(entity, Object(0)); }

  const Ptr<EntityRecord> entity = Entity(0);
  const Ptr<WordPair> table = New<WordPair>(24);
  const Calls<u32>* pairs = nullptr;
  const Calls<Ptr<EntityRecord>, Ptr<ObjectRecord>, Ptr<void>, i32, i32>* animations = nullptr;
};

TEST_F(PartMotion, AChangeReleasesTheOldWeaponsPartsOnceThenEngagesTheNew) {
  entity->previous_weapon = 1;
  entity->weapon = 2;
  Run();
  // The last argument is 0 for releasing the old weapon and 1 for engaging the new one.
  EXPECT_THAT(*animations, ElementsAre(FieldsAre(entity, Object(0), Ptr<void>(0x5001), 2, 0),
                                       FieldsAre(entity, Object(0), Ptr<void>(0x5002), 3, 1)));
  EXPECT_EQ(entity->previous_weapon, 2);
  Run();
  // The second run adds a single engage call, because the first run already set previous_weapon to
  // 2.
  EXPECT_EQ(animations->size(), 3u);
  EXPECT_EQ(std::get<4>(animations->back()), 1);
}

TEST_F(PartMotion, APreviousWeaponWithoutPartsIsNeverMarkedReleased) {
  // 24 is the first index without a pair. No release can take place, so previous_weapon keeps its
  // value and each run looks up 24 again before the current weapon's 0.
  Spawn(0)->weapons[1]->motion = 24;
  entity->previous_weapon = 1;
  entity->weapon = 0;
  Run();
  Run();
  EXPECT_EQ(entity->previous_weapon, 1);
  EXPECT_THAT(*pairs, ElementsAre(24, 0, 24, 0));
}

TEST_F(PartMotion, AStatedKindMovesItsPartsOnlyInItsAimingStates) {
  Spawn(0)->weapons[3]->kind = 2;
  // Equal weapons rule out a release for a change, so each call seen comes from the state rule.
  entity->previous_weapon = 3;
  entity->weapon = 3;
  struct Case {
    i8 state;
    std::vector<i32> modes;
  };
  // States 10 and 11 engage the parts, 13 makes no call at all, and 0 releases them.
  for (const Case& c : {Case{10, {1}}, Case{11, {1}}, Case{13, {}}, Case{0, {0}}}) {
    entity->action_mode = c.state;
    // The log grows across the cases, so only calls past this mark belong to the current one.
    const size_t before = animations->size();
    Run();
    std::vector<i32> modes;
    for (size_t n = before; n < animations->size(); ++n)
      modes.push_back(std::get<4>((*animations)[n]));
    // The braces turn the i8 into an int, which would otherwise print as a character.
    EXPECT_EQ(modes, c.modes) << int{c.state};
  }
}

TEST_F(PartMotion, TheAimFlagsChooseTheAimRoutineAndAWeaponBeyondTheFifthDoesNothing) {
  const WeaponAimRoutine first{0x190700};
  const WeaponAimRoutine second{0x190710};
  const auto& firsts = Stub(first);
  const auto& seconds = Stub(second);
  WeaponAimRoutines[1] = first;
  WeaponAimRoutines[2] = second;
  entity->weapon = 1;
  entity->previous_weapon = 1;
  // The top three bits of 0xE1 are ignored, so it acts as 1, and 0x02 picks the second routine.
  // The rest is matched as a number and not bit by bit: 0x03 holds both low bits yet calls
  // neither.
  for (const u8 aim : {0xE1, 0x02, 0x00, 0x03, 0x1F}) {
    Spawn(0)->weapons[1]->aim = aim;
    Run();
  }
  EXPECT_THAT(firsts, ElementsAre(FieldsAre(entity, Object(0), Spawn(0)->weapons + 1)));
  EXPECT_EQ(seconds.size(), 1u);
  // An empty table entry must be skipped, not called.
  WeaponAimRoutines[2] = nullptr;
  Spawn(0)->weapons[1]->aim = 0x02;
  Run();
  EXPECT_EQ(seconds.size(), 1u);
  ForgetStubCalls();
  // Both 5 and -1 lie outside the weapons 0 to 4, and the routine must return before it even looks
  // up a pair.
  entity->weapon = 5;
  Run();
  entity->weapon = -1;
  Run();
  EXPECT_TRUE(StubCallNames().empty());
}

TEST_F(Engage, AnAnimationThatTurnsThePitchTowardAWantedAngle) {
  AnimationPitchStep = GuestFloat(0.25);
  const auto& plays = Stub(PlayAnimation);
  // The stub adds the step without regard to the wanted angle, so 1.0 + 0.25 = 1.25 shows that the
  // result is both returned and stored in the object.
  const auto& turns = Stub(TurnAngleToward, [](F32 angle, F32, F32 step) { return angle + step; });
  Object(1)->angles->x = GuestFloat(1.0);
  EXPECT_EQ(PlayAnimationTurnPitch(Object(1), 6, GuestFloat(2.0)), GuestFloat(1.25));
  EXPECT_EQ(Object(1)->angles->x, GuestFloat(1.25));
  EXPECT_THAT(plays, ElementsAre(FieldsAre(Object(1), 6, 80, 0)));
  EXPECT_THAT(turns, ElementsAre(FieldsAre(GuestFloat(1.0), GuestFloat(2.0), GuestFloat(0.25))));
}

}  // namespace
}  // namespace lifted
