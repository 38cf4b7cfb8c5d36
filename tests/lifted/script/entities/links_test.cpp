// Entity links, requests, removal, effects and sounds from scripts.
#include "lifted/mission/entities/routines.h"
#include "lifted/mission/kinds/routines.h"
#include "lifted/mission/objects/routines.h"
#include "lifted/records/entity.h"
#include "lifted/records/mission.h"
#include "lifted/script/entities/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

// Checks the commands that link entities, hold requests on them, destroy them and spawn effects or
// stop sounds for them. Most of the work lies in routines that are stubbed, so what is pinned is
// how operands are passed on, narrowed or refused. The table holds two entities, and the lookup
// stub answers null outside it, which lets the commands that need an entity be tried with a
// missing one.
class EntityLinks : public GameTest {
 public:
  EntityLinks() {
    const Ptr<MissionHeader> mission = NewBytes(0x200).As<MissionHeader>();
    mission->entity_count = 2;
    CurrentMission = mission;
    entities = New<EntityRecord>(2);
    MissionEntities = entities;
    Stub(GetMissionEntity,
         [this](i32 i) { return i >= 0 && i < 2 ? entities + i : Ptr<EntityRecord>(nullptr); });
  }
  Ptr<ScriptCommandSlot> Slot(const std::vector<u32>& values) {
    const Ptr<ScriptCommandSlot> slot = New<ScriptCommandSlot>();
    // The opcode has to be nonzero, because a command that lasts several frames is taken as
    // finished once it reads 0.
    slot->opcode = 0x11;
    for (size_t i = 0; i < values.size(); ++i) slot->operands[i32(i)]->value = values[i];
    return slot;
  }
  Ptr<EntityRecord> entities;
};

TEST_F(EntityLinks, LinksPassTheirOperandsOn) {
  const auto& targets = Stub(SetEntityTargetObject);
  const auto& links = Stub(LinkMissionEntityObject);
  ScriptCmdAttachEntityToObject(Slot({1, 2, 3}));
  // Operands are stored unsigned, and the all-ones word must arrive as -1.
  ScriptCmdSetEntityObjectRef(Slot({4, u32(-1), 0}));
  EXPECT_THAT(targets, ElementsAre(FieldsAre(1, 2, 3)));
  EXPECT_THAT(links, ElementsAre(FieldsAre(4, -1, 0)));
}

TEST_F(EntityLinks, RequestsAreHeldForTheFramesInSixteenBits) {
  const auto& requests = Stub(SetEntityRequests);
  // 0x18000 keeps its low 16 bits, 0x8000, and stays positive, with no sign extension. The last
  // operand is the number of frames, and the request is sent again on each of them.
  const Ptr<ScriptCommandSlot> slot = Slot({1, 0x18000, 3});
  i32 frames = 0;
  while (slot->opcode != 0 && frames < 10) ScriptCmdHoldEntityRequests(slot), ++frames;
  EXPECT_EQ(frames, 3);
  EXPECT_THAT(requests,
              ElementsAre(FieldsAre(1, 0x8000u), FieldsAre(1, 0x8000u), FieldsAre(1, 0x8000u)));
}

TEST_F(EntityLinks, DestroyingTakesTheEntityFromTheTable) {
  const auto& destroys = Stub(DestroyMissionEntity);
  ScriptCmdDestroyEntity(Slot({1}));
  ScriptCmdDestroyEntity(Slot({2}));  // the game destroys whatever lies past the table
  // The entity is passed as a pointer into the table, and the first index past it leads to no
  // call.
  EXPECT_THAT(destroys, ElementsAre(FieldsAre(entities + 1, 0)));
}

TEST_F(EntityLinks, EffectsAreSpawnedAtTheAnchorsOfEntitiesThatExist) {
  std::vector<std::vector<float>> at;
  const auto& spawns = Stub(SpawnEntityEffect, [&](Ptr<EntityRecord>, i32, i32, Ptr<Vec4> start,
                                                   Ptr<ObjectRecord>, Ptr<void>) {
    // A null start is recorded as an empty list, which tells a spawn without a point from one at
    // the origin.
    at.push_back(start ? HostFloats(start) : std::vector<float>{});
    return Ptr<void>(nullptr);
  });
  ScriptCmdSpawnEntityEffect(Slot({0, 7, 3}));
  ScriptCmdSpawnEntityEffectAt(
      Slot({1, 8, 4, GuestFloat(1).bits, GuestFloat(2).bits, GuestFloat(3).bits}));
  // Index 2 is one past the table, so the count below stays at two.
  ScriptCmdSpawnEntityEffect(Slot({2, 7, 3}));
  ASSERT_EQ(spawns.size(), 2u);
  EXPECT_EQ(std::get<1>(spawns[1]), 8);
  EXPECT_EQ(std::get<2>(spawns[1]), 4);
  // The plain command passes no point; the other one builds it from three operands and sets w to
  // 1.
  EXPECT_EQ(at, (std::vector<std::vector<float>>{{}, {1, 2, 3, 1}}));

  // The stub answers 77 for whatever it is given, so the 0 stored for entity 5 must come from the
  // command itself: the script gets a value even when there is no entity.
  Stub(SpawnEntityEffectId, [](Ptr<EntityRecord>, i32, i32) { return 77; });
  std::vector<i32> ids;
  Stub(ScriptStoreInt, [&](Ptr<ScriptValue>, i32 v) { ids.push_back(v); });
  ScriptCmdSpawnEntityEffectGetId(Slot({1, 8, 4}));
  ScriptCmdSpawnEntityEffectGetId(Slot({5, 8, 4}));
  EXPECT_EQ(ids, (std::vector<i32>{77, 0}));
  const auto& silenced = Stub(StopEntitySounds);
  ScriptCmdStopEntitySounds(Slot({}));
  EXPECT_EQ(silenced.size(), 1u);
}

}  // namespace
}  // namespace lifted
