// The entities at a mission's start, the initialisation of one, the route and the ground test.
#include "entity_fixture.h"
#include "lifted/collision/queries/routines.h"
#include "lifted/flow/memory/routines.h"
#include "lifted/mission/behaviour/routines.h"
#include "lifted/mission/objects/routines.h"
#include "lifted/render/animation/routines.h"
#include "lifted/system/movie/routines.h"

namespace lifted {
namespace {

using testing::IsEmpty;

// Setup makes two passes: the first initialises each row and its effect points, the second
// switches rows to their first state. A start handler may therefore look at other entities and
// find them already initialised.
TEST_F(EntityFixture, SetUpInitialisesEveryEntityBeforeAnyFirstStateRuns) {
  std::vector<std::string> order;
  Stub(SetTargetScoreWeights);
  Stub(InitMissionEntity,
       [&](i32 i, Ptr<EntityRecord> e, Ptr<ObjectRecord> o, i32 type, Ptr<Vec4> start) {
         order.push_back("init " + std::to_string(i) + " " + std::to_string(type));
         EXPECT_EQ(e, Entity(i));
         EXPECT_EQ(o, Object(i));
         EXPECT_EQ(start, nullptr);
         e->type = static_cast<u16>(type);
         // Row 1 comes out of its initialisation dead, and its type 5 is given no start handler
         // below, so the second pass is expected to skip it.
         if (i == 1) e->life_flags = EntityRecord::kDead;
       });
  Stub(InitEntityEffectPoints,
       [&](i32 i, Ptr<ObjectRecord>) { order.push_back("points " + std::to_string(i)); });
  Stub(SwitchObjectState, [&](Ptr<EntityRecord> e, EntityState h) {
    order.push_back("start " + std::to_string(e->index) + " " + std::to_string(h.pc));
    return 0;
  });
  // Types are offset from the row numbers, 4 to 6 for rows 0 to 2, so a mix-up of row and type
  // would show in the recorded strings.
  for (i32 i = 0; i < kRows; ++i) Spawn(i)->entity_type = static_cast<u16>(4 + i);
  EntityTypeStateTable[4]->start = EntityState(0x100);
  EntityTypeStateTable[6]->start = EntityState(0x300);
  // Cleared first, so that the later check proves SetUpMissionEntities stores the table pointer
  // itself.
  EntityTable = nullptr;
  SetUpMissionEntities(kRows, entities, objects);
  // The handlers are printed in decimal: 256 is 0x100 and 768 is 0x300.
  EXPECT_THAT(order, ElementsAre("init 0 4", "points 0", "init 1 5", "points 1", "init 2 6",
                                 "points 2", "start 0 256", "start 2 768"));
  EXPECT_EQ(EntityTable, entities);
  EXPECT_EQ(EntityObjects, objects);
  EXPECT_EQ(EntityCount, kRows);
  EXPECT_EQ(LastEntity, Entity(kRows - 1));
}

TEST_F(EntityFixture, TwoMissionsWeighTheirTargetsByDistanceAlone) {
  const auto& weights = Stub(SetTargetScoreWeights);
  // 101 and 105 get the weights 0, 0, 1, 0.75; 102 shows the ordinary set 1, 1, 1, 0.5. With a
  // count of 0 no entity is initialised, so the weight calls are the sole stub calls, and their
  // indices below match the order of the missions.
  for (const i32 number : {101, 105, 102}) {
    MissionNumber = number;
    RemovedEntityCount = 3;
    SetUpMissionEntities(0, entities, objects);
    EXPECT_EQ(RemovedEntityCount, 0);
    EXPECT_EQ(EntityCount, 0);
    // The last entity is table + (count - 1) * 0x200, so an empty mission leaves it one record
    // before the table. It must not be dereferenced when EntityCount is 0.
    EXPECT_EQ(LastEntity.Load().address, entities.address - 0x200);
  }
  EXPECT_THAT(weights, ElementsAre(FieldsAre(F32(0.0f), F32(0.0f), F32(1.0f), F32(0.75f)),
                                   FieldsAre(F32(0.0f), F32(0.0f), F32(1.0f), F32(0.75f)),
                                   FieldsAre(F32(1.0f), F32(1.0f), F32(1.0f), F32(0.5f))));
  // The two sets of weights come from two separate call sites, told apart here by their return
  // addresses.
  EXPECT_EQ(stub_calls()[0].return_address, 0x17EB90u);
  EXPECT_EQ(stub_calls()[2].return_address, 0x17EBB4u);
}

// The scan takes the first entry of kind 2 and counts on until the kind changes or the 128 route
// entries end. With kinds at 3, 4, 5 and 9 the run starts at 3 and has length 3; entry 9 lies
// beyond the gap and is left out. Without such an entry the pointer is null and the count 0.
TEST_F(EntityFixture, TheWaypointsAreTheFirstUnbrokenRunOfThem) {
  struct Case {
    std::vector<i32> kinds_at;
    i32 first, count;
  } cases[] = {{{}, -1, 0}, {{3, 4, 5, 9}, 3, 3}, {{125, 126, 127}, 125, 3}, {{127}, 127, 1}};
  for (const Case& c : cases) {
    for (i32 k = 0; k < 128; ++k) mission->route[k]->kind = 0;
    for (const i32 k : c.kinds_at) mission->route[k]->kind = 2;
    FindMissionWaypoints();
    EXPECT_EQ(WaypointCount, c.count);
    EXPECT_EQ(Waypoints.Load(),
              c.first < 0 ? Ptr<WaypointRecord>(nullptr) : &mission->route[c.first]);
  }
  // The last case left Waypoints at route entry 127, so the index is relative to the first
  // waypoint and not to the route. It is not checked against WaypointCount, which is 1 here.
  EXPECT_EQ(GetWaypointIndex(&mission->route[127] + 2), 2);
}

TEST_F(EntityFixture, OnlyEntitiesInPlayWithTheirFlagAndPointsAreCounted) {
  mission->entity_count = 3;
  for (i32 i = 0; i < 3; ++i) {
    Entity(i)->flag_bits = kTargetChosen;
    Entity(i)->hit_points = 10;
  }
  EXPECT_EQ(CountFlaggedLiveEntities(), 3);
  // From a state where all three count, each entity loses a different condition: the first has a
  // finished object, the second no flag, the third no hit points. One failed condition is enough
  // to drop an entity from the count.
  Object(0)->flags = kObjectFinished;
  Entity(1)->flag_bits = 0;
  Entity(2)->hit_points = 0;
  EXPECT_EQ(CountFlaggedLiveEntities(), 0);
}

struct Initialise : EntityFixture {
  Initialise() {
    // A block is 16 words of 4 bytes. The stub really clears the memory, so whatever
    // InitMissionEntity expects to keep must be written after this call.
    Stub(FillBlocks64, [](Ptr<void> first, u32 count) {
      for (u32 n = 0; n < count * 16; ++n) first.As<u32>()[n] = 0;
    });
    Stub(CollideWithObjectList, [this](Ptr<ObjectRecord> o, Ptr<Vec4>, Ptr<Vec4>, F32, F32) {
      // The search reports ground by writing it to the object, not through its return value, which
      // stays null in both cases.
      if (finds_ground) o->ground = Object(2);
      return Ptr<ObjectRecord>(nullptr);
    });
    Stub(SetAnimationAllParts);
    per_frames = &Stub(StepEntityVerticalMotion);
    Stub(AnimateAllParts);
    info = NewBytes(0x80).As<ObjectInfoRecord>();
    object->info = info;
    PlantFloats(info->position, {10, 20, 30, 1});
    PlantFloats(info->rotation, {0, 1.5, 0, 0});
    PlantFloats(info->scale, {4, 5, 6, 7});
    PlantFloats(object->scale, {2, 3, 1, 1});
    // With the object's entry scale of 2 and 3 these give a radius of 1.5 * 2 = 3 and a height of
    // 2 * 3 = 6. The placement's scale of 4 and 5 would give 6 and 10, so the test can tell which
    // scale was used.
    spawn->radius_factor = GuestFloat(1.5);
    spawn->height_factor = GuestFloat(2.0);
    // Too large for the 16-bit hit points: it must saturate at 0xFFFF, where plain truncation
    // would give 4464.
    spawn->most_hit_points = 70000;
    spawn->reserve_units = 3;
    spawn->sides = 0x0004;
    spawn->most_blocked_shots = 6;
    BasePull = GuestFloat(2.0);
    BaseUnk138 = GuestFloat(4.0);
    InitialYawOffset = GuestFloat(1.0);
    InitialYawWrap = GuestFloat(6.0);
    PlantFloats(mission->bounds_max, {100, 200, 300});
    PlantFloats(mission->bounds_min, {-100, -200, -300});
  }
  const Ptr<EntityRecord> entity = Entity(1);
  const Ptr<ObjectRecord> object = Object(1);
  const Ptr<SpawnParameters> spawn = Spawn(1);
  Ptr<ObjectInfoRecord> info;
  bool finds_ground = true;
  const Calls<Ptr<EntityRecord>, Ptr<ObjectRecord>>* per_frames;
};

TEST_F(Initialise, TheRecordIsRebuiltFromItsSpawnAndPlacement) {
  InitMissionEntity(1, entity, object, 200, nullptr);
  EXPECT_EQ(entity->object, object);
  EXPECT_EQ(object->entity, entity);
  EXPECT_EQ(entity->type, 0);  // 128 or more
  EXPECT_EQ(entity->index, 1);
  EXPECT_EQ(entity->active, 1);
  EXPECT_EQ(entity->life_flags, 0);
  EXPECT_EQ(entity->held_sound, 80);
  EXPECT_EQ(entity->hit_points, 0xFFFF);
  // Eight per reserve unit: 3 * 8 = 24, the same factor that GetEntityReserveFraction divides by.
  EXPECT_EQ(entity->reserve, 24);
  EXPECT_EQ(entity->unk8C, 8);
  EXPECT_EQ(entity->action_duration, 20);
  EXPECT_EQ(entity->assigned_target_percent, 100);
  EXPECT_EQ(entity->blocked_shots, 6);
  EXPECT_EQ(entity->state_handler.Load().pc, 0u);
  EXPECT_EQ(entity->motion_routine.Load().pc, 0x1763F0u);
  EXPECT_EQ(entity->animation_routine.Load().pc, 0x175E40u);
  EXPECT_EQ(entity->frame_callback.Load().pc, 0x175E48u);
  // The cylinder from the scale on entry, before the placement's scale comes in.
  EXPECT_EQ(object->radius, GuestFloat(3.0));
  EXPECT_EQ(object->height, GuestFloat(6.0));
  EXPECT_THAT(HostFloats(object->position), ElementsAre(10, 20, 30, 1));
  // x, y and z come from the placement, but its fourth component, 7, is not taken over.
  EXPECT_THAT(HostFloats(object->scale), ElementsAre(4, 5, 6, 0));
  EXPECT_THAT(HostFloats(entity->reference_point), ElementsAre(10, 20, 30, 1));
  EXPECT_THAT(HostFloats(entity->tick_position), ElementsAre(10, 20, 30, 1));
  EXPECT_THAT(HostFloats(entity->velocity), ElementsAre(0, 0, 0, 0));
  // The placement's rotation of 1.5 plus the offset of 1 gives 2.5, and taking off the wrap of 6
  // leaves -3.5.
  EXPECT_EQ(entity->yaw, GuestFloat(2.5 - 6.0));  // above the offset: wrapped once
  EXPECT_EQ(entity->area_max_z, GuestFloat(300.0));
  EXPECT_EQ(entity->area_min_x, GuestFloat(-100.0));
  EXPECT_EQ(entity->vertical_pull, GuestFloat(2.0));
  EXPECT_EQ(object->unk8E, 0x0006);  // no side bit 1: 2 added
  // The always-set bits and those the options leave clear.
  EXPECT_EQ(entity->flag_bits & ~u64{0xFFFFFFFFFFFF},
            kStateEnabled | kAttackFlag | kFlagBit54 | kFlagBit58 | kFlagBit60);
  EXPECT_THAT(*per_frames, ElementsAre(FieldsAre(entity, object)));
  // Clearing has to come first, or it would wipe the fields set from the spawn. Ground is looked
  // for before the animation is set and the motion routine takes its first step.
  EXPECT_THAT(StubCallNames(),
              ElementsAre("FillBlocks64", "CollideWithObjectList", "SetAnimationAllParts",
                          "StepEntityVerticalMotion", "AnimateAllParts"));
}

TEST_F(Initialise, OptionsSetTheirBitsAndAGivenPlaceAndTypeAreTaken) {
  spawn->options = 0x0001 | 0x0002 | 0x0040 | 0x0080 | 0x0200 | 0x0400 | 0x1000 | 0x2000 | 0x4000;
  // A negative maximum is not raised to 0: its low 16 bits are kept, so -2 becomes 0xFFFE hit
  // points.
  spawn->most_hit_points = -2;
  // The scale is added to 1 before it multiplies the base: 2 * 1.5 = 3 for the pull and 4 * 1.5 =
  // 6 for unk138. A scale of 0 leaves the base values as they are.
  spawn->pull_scale = GuestFloat(0.5);
  // An object that already carries this value keeps it; the spawn's sides, 0x0004, are not merged
  // in.
  object->unk8E = 0x0001;
  // 127 is the highest type that is kept. The given place replaces the placement's 10, 20, 30, and
  // its w becomes 1.
  InitMissionEntity(1, entity, object, 127, NewVector(7, 8, 9));
  EXPECT_EQ(entity->type, 127);
  EXPECT_EQ(entity->hit_points, 0xFFFE);
  EXPECT_EQ(entity->unk8C, 0);
  EXPECT_EQ(entity->vertical_pull, GuestFloat(3.0));
  EXPECT_EQ(entity->unk138, GuestFloat(6.0));
  EXPECT_THAT(HostFloats(object->position), ElementsAre(7, 8, 9, 1));
  EXPECT_EQ(object->unk8E, 0x0001);
  EXPECT_EQ(entity->flag_bits & ~u64{0xFFFFFFFFFFFF}, kStateEnabled | kAttackFlag | kStunProofBit |
                                                          kFlinchProofBit | kFlagBit61 |
                                                          kFlagBit60);
  EXPECT_EQ(entity->motion_routine.Load().pc, 0u);
  EXPECT_THAT(*per_frames, IsEmpty());
  // No per-frame routine and bit 58 clear: the object gains 0x80.
  EXPECT_EQ(object->flags, 0x0200 | 0x0002 | 0x0080);
}

TEST_F(Initialise, AnObjectWithoutGroundIsReportedAndStandsOnTheFirstPoolsFirstObject) {
  std::vector<u32> words;
  Stub(WaitForPromptButton, [&](Ptr<char> format, VarArgs values) {
    EXPECT_EQ(format, &GroundMissingText[0]);
    words.push_back(static_cast<u32>(values.Next<i32>()));
    // One integer, then seven doubles, must be read in exactly this order, as the argument list
    // carries no types.
    for (i32 n = 0; n < 7; ++n) words.push_back(static_cast<u32>(HostDouble(values.Next<F64>())));
    return 0;
  });
  // The collision stub now leaves the ground unset, which sends FindInitialGroundObject to its
  // fallback. That stores the first pool's object as ground and returns 255, so later code still
  // has a ground pointer to follow.
  finds_ground = false;
  ObjectPools[0] = Object(0);
  object->radius = GuestFloat(2.0);
  PlantFloats(object->position, {10, 20, 30, 1});
  EXPECT_EQ(FindInitialGroundObject(object, 1), 255);
  EXPECT_EQ(object->ground, Object(0));
  EXPECT_EQ(object->last_visible_area, 0xFF);
  EXPECT_THAT(words, ElementsAre(1, 10, 17, 30, 2, 0, 0, 0));
}

}  // namespace
}  // namespace lifted
