// The mission's entity pass: hiding, stepping, listing and the frame callbacks.
#include "lifted/mission/entities/routines.h"
#include "lifted/mission/kinds/routines.h"
#include "lifted/records/entity.h"
#include "lifted/records/game_mode.h"
#include "lifted/records/mission.h"
#include "lifted/system/sound/routines.h"
#include "script_fixture.h"

namespace lifted {
namespace {

// Checks the frame pass over the mission's entities: which are hidden, silenced, stepped and
// listed, and whose callbacks then run. Entities builds the mission and its table and points the
// game's globals at them, so it comes before any pass. The tests set flags on an entity, its
// object or its ground, run the pass with ticks and sounds stubbed, and compare the calls, flags
// and callback list. In two-player play the hiding moves to MarkEntitiesForUpdate, and the step
// then follows the marks it left.
class EntityPass : public ScriptTest {
 public:
  Ptr<EntityRecord> Entities(i32 count) {
    const Ptr<MissionHeader> mission = NewBytes(0x200).As<MissionHeader>();
    mission->entity_count = u16(count);
    CurrentMission = mission;
    const Ptr<EntityRecord> entities = New<EntityRecord>(u32(count));
    MissionEntities = entities;
    for (i32 i = 0; i < count; ++i) {
      const Ptr<ObjectRecord> object = NewBytes(0x180).As<ObjectRecord>();
      // The ground is an object of its own, so hiding it leaves the entity's flags alone until a
      // pass carries the state over.
      object->ground = NewBytes(0x180).As<ObjectRecord>();
      entities[i]->object = object;
      // Sounds count from 1, so a stop of sound 2 points to entity 1.
      entities[i]->held_sound = u8(i + 1);
      entities[i]->active = 1;
    }
    return entities;
  }
  static void HideGround(Ptr<EntityRecord> entity) {
    entity->object.Load()->ground.Load()->flags = ObjectRecord::kHiddenByArea;
  }
  static u16 FlagsOf(Ptr<EntityRecord> entity) { return entity->object.Load()->flags; }
};

TEST_F(EntityPass, EntitiesAreFilteredHiddenSteppedAndListed) {
  // Index 9 dies inside its own tick, which shows that the life flags are looked at again after
  // the step.
  const auto& ticks = Stub(TickMissionEntity, [](Ptr<EntityRecord> entity) {
    if (entity->index == 9) entity->life_flags = EntityRecord::kDead;
    return 0;
  });
  const auto& countdowns = Stub(TickSharedFireCooldown);
  const auto& stops = Stub(StopSoundSlot);
  const Ptr<EntityRecord> e = Entities(6);
  e[0]->life_flags = EntityRecord::kDead;  // finished: passed over
  HideGround(e[1]);                        // hidden: silenced and passed over
  e[1]->object.Load()->flags = ObjectRecord::kHiddenByArea;
  HideGround(e[2]);  // hidden, but steps while hidden
  e[2]->object.Load()->flags = ObjectRecord::kStepsWhileHidden;
  e[3]->active = 0;  // no step asked for
  // This flag is left from before; the pass clears it because the ground is visible, even though
  // the entity is not stepped.
  e[3]->object.Load()->flags = ObjectRecord::kHiddenByArea;
  e[4]->index = 9;  // finishes in its step
  // An old count that the pass has to reset, or the new entries would be added behind seven stale
  // ones.
  EntityCallbackCount = 7;

  StepMissionEntities();
  EXPECT_EQ(countdowns.size(), 1u);
  EXPECT_THAT(ticks, ElementsAre(FieldsAre(e + 2), FieldsAre(e + 4), FieldsAre(e + 5)));
  // Both hidden entities are silenced, including e[2], which goes on stepping.
  EXPECT_THAT(stops, ElementsAre(FieldsAre(2, 0), FieldsAre(3, 0)));
  // The stopped sound is replaced by 0x50, so the second pass stops that number and not sound 2
  // again.
  EXPECT_EQ(e[1]->held_sound, 0x50);
  EXPECT_EQ(EntityCallbackCount, 3);
  // An entity that dies in its step still takes its place in the list, here between e[2] and e[5].
  EXPECT_EQ(EntityCallbackList[1], e + 4);
  EXPECT_EQ(FlagsOf(e + 1), ObjectRecord::kHiddenByArea);
  EXPECT_EQ(FlagsOf(e + 2), ObjectRecord::kStepsWhileHidden | ObjectRecord::kHiddenByArea);
  EXPECT_EQ(FlagsOf(e + 3), 0);  // its ground is not hidden
  EXPECT_EQ(FlagsOf(e + 4), ObjectRecord::kFinished);

  StepMissionEntities();
  EXPECT_EQ(std::get<0>(stops[2]), 0x50);  // which the sound code ignores
}

TEST_F(EntityPass, AnEmptyTableStillCountsDownAndEmptiesTheList) {
  const auto& countdowns = Stub(TickSharedFireCooldown);
  Entities(0);
  EntityCallbackCount = 4;
  StepMissionEntities();
  // The cooldown is shared, so it counts once for each pass, however many entities there are.
  EXPECT_EQ(countdowns.size(), 1u);
  EXPECT_EQ(EntityCallbackCount, 0);
}

TEST_F(EntityPass, InTwoPlayerPlayOnlyMarkedEntitiesAreSteppedAndTheirMarksCleared) {
  const auto& ticks = Stub(TickMissionEntity);
  Stub(TickSharedFireCooldown);
  const auto& stops = Stub(StopSoundSlot);
  GameModeFlags->two_players = 1;
  const Ptr<EntityRecord> e = Entities(4);
  HideGround(e[1]);
  HideGround(e[2]);
  e[2]->object.Load()->flags = ObjectRecord::kStepsWhileHidden;
  e[3]->life_flags = EntityRecord::kDead;
  // Marking hides and silences as well: e[1] gets no mark, e[2] is silenced but marked because it
  // steps while hidden, and the dead e[3] is left alone.
  MarkEntitiesForUpdate(0);
  EXPECT_THAT(stops, ElementsAre(FieldsAre(2, 0), FieldsAre(3, 0)));
  EXPECT_EQ(FlagsOf(e + 0), ObjectRecord::kMarkedForStep);
  EXPECT_EQ(FlagsOf(e + 1), ObjectRecord::kHiddenByArea);
  EXPECT_EQ(FlagsOf(e + 2), ObjectRecord::kStepsWhileHidden | ObjectRecord::kHiddenByArea |
                                ObjectRecord::kMarkedForStep);
  EXPECT_EQ(FlagsOf(e + 3), 0);

  StepMissionEntities();
  EXPECT_THAT(ticks, ElementsAre(FieldsAre(e + 0), FieldsAre(e + 2)));
  EXPECT_EQ(stops.size(), 2u);  // no hiding here
  EXPECT_EQ(FlagsOf(e + 0), 0);
  // The first step used up the marks, so another step without new marking ticks nothing.
  StepMissionEntities();
  EXPECT_EQ(ticks.size(), 2u);
}

// The game's list runs on into the script's base table.
TEST_F(EntityPass, ThreeHundredSteppedEntitiesListTheFirst256) {
  const auto& ticks = Stub(TickMissionEntity);
  Stub(TickSharedFireCooldown);
  const Ptr<EntityRecord> e = Entities(300);
  // A marker just behind the list, which a 257th entry would replace.
  ScriptBaseTable[0] = Ptr<u8>(0x1234);
  StepMissionEntities();
  // The limit applies to the list alone: the entities past 256 are still ticked.
  EXPECT_EQ(ticks.size(), 300u);
  EXPECT_EQ(EntityCallbackCount, 256);
  EXPECT_EQ(EntityCallbackList[255], e + 255);
  EXPECT_EQ(ScriptBaseTable[0], Ptr<u8>(0x1234));
}

TEST_F(EntityPass, CallbacksRunForTheListedEntitiesThatHaveOne) {
  const Ptr<EntityRecord> e = Entities(3);
  const Fn<void(Ptr<ObjectRecord>)> callback(0x1BC2A0);
  std::vector<Ptr<ObjectRecord>> called;
  // Each call appends e[0], which has a callback itself, so a loop that reread the count would
  // never finish. Two calls in all show that the pass keeps to the three entries it began with.
  Stub(callback, [&](Ptr<ObjectRecord> object) {
    called.push_back(object);
    EntityCallbackList[EntityCallbackCount] = e + 0;  // added now, called next time
    EntityCallbackCount += 1;
  });
  e[0]->frame_callback = callback;
  e[2]->frame_callback = callback;
  // The list runs against the table's order, so the expected calls follow the list; e[1] has no
  // callback and is skipped.
  EntityCallbackList[0] = e + 2;
  EntityCallbackList[1] = e + 1;
  EntityCallbackList[2] = e + 0;
  EntityCallbackCount = 3;
  RunEntityCallbacks();
  EXPECT_THAT(called, ElementsAre(e[2]->object.Load(), e[0]->object.Load()));
}

TEST_F(EntityPass, AMessageGoesToTheEntitysRoutineWithItsArguments) {
  const Ptr<EntityRecord> e = Entities(1);
  // Without a routine the message has no receiver and the result is 0, as it is for a null entity
  // below.
  EXPECT_EQ(CallEntityMessage(e, 3, {1, 2}), 0);
  const EntityMessageRoutine routine(0x1BC2A0);
  std::vector<u64> seen;
  // The arguments arrive as an array of 64-bit values; reading the first, second and sixth checks
  // their spacing and that six get through.
  Stub(routine, [&](Ptr<EntityRecord>, i32 message, Ptr<u64> arguments) {
    seen = {u64(message), arguments[0], arguments[1], arguments[5]};
    return 44;
  });
  e[0]->message_routine = routine;
  EXPECT_EQ(CallEntityMessage(e, 3, {10, 20, 30, 40, 50, 60}), 44);
  EXPECT_THAT(seen, ElementsAre(3u, 10u, 20u, 60u));
  EXPECT_EQ(CallEntityMessage(nullptr, 3, {}), 0);
}

}  // namespace
}  // namespace lifted
