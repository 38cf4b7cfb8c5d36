// Area effects: their slots and lives, and the lists of ids that the objects and machines in
// their reach carry.

#include "lifted/effects/areas/routines.h"
#include "lifted/records/machine.h"
#include "lifted/records/mission.h"
#include "lifted/records/object.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

// Exercises the life of an area effect against three objects and two machines placed on either
// side of its reach. StartAreaEffect claims a slot and the marking routine writes the slot's
// number into the id list of what it reaches; UpdateAreaEffects then ages and scales each running
// effect, and when its frames run out the end routine takes the id out again. The constructor must
// put the real routines in entry 0 of the three tables before a test starts an effect, since
// marking and unmarking happen through them.
class Areas : public GameTest {
 protected:
  Areas() {
    AreaEffectStartRoutines[0] = AreaEffectRoutine(MarkAreaEffectTargets.pc);
    AreaEffectUpdateRoutines[0] = AreaEffectRoutine(ScaleAreaEffectFalloff.pc);
    AreaEffectEndRoutines[0] = AreaEffectRoutine(UnmarkAreaEffectTargets.pc);
    PlantFloats(Ptr<void>(0x4D6DAC), {0.5, 0.5});  // minimum radius, falloff
    const Ptr<MissionHeader> mission = NewBytes(0x200).As<MissionHeader>();
    mission->object_counts[0] = 3;
    CurrentMission = mission;
    ObjectPools[0] = objects;
    for (i32 i = 0; i < 3; ++i) {
      objects[i]->draw_record = footprints + i;
      footprints[i]->radius = 2.0f;
      objects[i]->lowest_y = -1.0f;
      objects[i]->highest_y = 4.0f;
    }
    PlantFloats(footprints[0]->position, {12, 0, 0, 1});  // 10 + 2 away: on the border
    // Half a unit beyond 10 + 2, so this object must stay unmarked while the one on the border is
    // taken.
    PlantFloats(footprints[1]->position, {12.5, 0, 0, 1});
    // At the very centre, so nothing but its flag can keep this object out.
    PlantFloats(footprints[2]->position, {0, 0, 0, 1});
    objects[2]->placement_flags = 0x0002;  // takes no area effects
    MachineCount = 2;
    PlantFloats(MachineObjects[0]->position, {0, 27, 0, 1});   // 10 + 18 reaches 28
    // Each axis is 20 away, less than 28, but the distance is the root of 800, about 28.3.
    PlantFloats(MachineObjects[1]->position, {20, 20, 0, 1});  // inside the box, not the sphere
  }

  i32 Start(i32 targets, i32 life, double radius = 10) {
    return StartAreaEffect(targets, 0, origin, life, GuestFloat(radius), GuestFloat(128),
                           GuestFloat(96), GuestFloat(48));
  }

  static std::vector<u8> Ids(Ptr<ObjectRecord> object) {
    return HostBytes(object->area_effects, 4);
  }

  const Ptr<ObjectRecord> objects = New<ObjectRecord>(3);
  const Ptr<ObjectDrawRecord> footprints = New<ObjectDrawRecord>(3);
  // The 7 in w must not survive a start, which stores the inverse square radius there.
  const Ptr<Vec4> origin = NewVector(0, 0, 0, 7);
};

// Ids start at 1 on an empty table, because an id of 0 marks a free slot.
TEST_F(Areas, AStartFillsTheLowestFreeSlotAndMarksWhatItReaches) {
  EXPECT_EQ(Start(3, 2), 1);
  const Ptr<AreaEffect> effect = &AreaEffectSlots[1];
  // The fourth float is 1 / (10 * 10).
  EXPECT_THAT(HostFloats(effect), ElementsAre(0, 0, 0, 0.01f));
  EXPECT_THAT(HostFloats(effect->colour), ElementsAre(128, 96, 48, 0));
  EXPECT_EQ(effect->targets, 3);
  EXPECT_EQ(effect->frames_left, 2);
  EXPECT_EQ(Ids(objects + 0), (std::vector<u8>{1, 0, 0, 0}));
  EXPECT_EQ(objects[0]->area_effect_count, 1u);
  EXPECT_EQ(objects[1]->area_effect_count, 0u);
  EXPECT_EQ(objects[2]->area_effect_count, 0u);
  EXPECT_EQ(Ids(&MachineObjects[0]), (std::vector<u8>{1, 0, 0, 0}));
  EXPECT_EQ(MachineObjects[1]->area_effect_count, 0u);

  EXPECT_EQ(Start(2, 5), 2);  // machines only
  EXPECT_EQ(objects[0]->area_effect_count, 1u);
  EXPECT_EQ(Ids(&MachineObjects[0]), (std::vector<u8>{1, 2, 0, 0}));
}

TEST_F(Areas, ASmallRadiusOrAFullTableStartsNothing) {
  // A radius equal to the minimum of 0.5 is already too small.
  EXPECT_EQ(Start(3, 1, 0.5), -1);
  EXPECT_EQ(AreaEffectSlots[1]->id, 0);
  // Slot 0 is left free here, and the start below still fails: it is not handed out.
  for (i32 i = 1; i < 128; ++i) AreaEffectSlots[i]->id = static_cast<u8>(i);
  EXPECT_EQ(Start(3, 1), -1);
  EXPECT_EQ(objects[0]->area_effect_count, 0u);
  AreaEffectSlots[90]->id = 0;
  EXPECT_EQ(Start(0, 1), 90);
}

TEST_F(Areas, EachFrameFadesTheLightAndTheLastEndsItAndTakesItsIdOut) {
  Start(3, 2);
  Start(3, 1);
  // The first effect has a frame left after this; the second had a life of 1 and ends now. The
  // falloff of 0.5 takes 0.01 to 0.005 in both.
  UpdateAreaEffects();
  EXPECT_EQ(AreaEffectSlots[1]->frames_left, 1);
  EXPECT_EQ(HostFloat(AreaEffectSlots[1]->inverse_square_radius), 0.005f);
  EXPECT_EQ(AreaEffectSlots[2]->id, 0);
  // The scaling runs before the end routine, and freeing the slot clears its id but leaves this
  // value behind.
  EXPECT_EQ(HostFloat(AreaEffectSlots[2]->inverse_square_radius), 0.005f);  // its last update
  EXPECT_EQ(Ids(objects + 0), (std::vector<u8>{1, 0, 0, 0}));
  UpdateAreaEffects();
  EXPECT_EQ(AreaEffectSlots[1]->id, 0);
  EXPECT_EQ(objects[0]->area_effect_count, 0u);
  EXPECT_EQ(MachineObjects[0]->area_effect_count, 0u);
}

TEST_F(Areas, AFullListDropsItsOldestIdAndARemovalClosesUp) {
  // Ids 1 to 5 go into a list of four, so 1 is pushed out.
  for (i32 i = 0; i < 5; ++i) Start(1, 10);
  EXPECT_EQ(Ids(objects + 0), (std::vector<u8>{2, 3, 4, 5}));
  EXPECT_EQ(objects[0]->area_effect_count, 4u);
  // Taking 3 out of the middle moves 5 down and zeroes the last place, so the ids in use stay at
  // the front.
  UnmarkObjectsFromAreaEffect(&AreaEffectSlots[3]);
  EXPECT_EQ(Ids(objects + 0), (std::vector<u8>{2, 4, 5, 0}));
  EXPECT_EQ(objects[0]->area_effect_count, 3u);
  // An id that is not in the list must leave the count alone, or it would drift from the ids
  // stored.
  UnmarkObjectsFromAreaEffect(&AreaEffectSlots[1]);  // dropped out already
  EXPECT_EQ(objects[0]->area_effect_count, 3u);
}

}  // namespace
}  // namespace lifted
