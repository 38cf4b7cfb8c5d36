/*
 * Checks how mission objects get their matrices, how a destruction is credited and chosen, how a
 * collapse ends and how one destruction passes on to the next object. The fixture points the
 * global mission header and object pools at fresh guest memory, and a test plants flags, links and
 * hit points there before it calls the lifted routine. Callees that a test does not keep real are
 * stubbed, so results are read from the changed records and from the log of stub calls. A derived
 * fixture also records the scripts, sounds and animations that a destruction starts.
 */
#include <string>
#include <utility>
#include <vector>

#include "lifted/flow/results/ledger.h"
#include "lifted/mission/runtime/routines.h"
#include "lifted/records/mission.h"
#include "lifted/records/object.h"
#include "lifted/render/animation/routines.h"
#include "lifted/render/objects/routines.h"
#include "lifted/script/interpreter/routines.h"
#include "lifted/sdk/vu0/routines.h"
#include "lifted/system/sound/routines.h"
#include "lifted/system/vectors/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using testing::ElementsAreArray;
using testing::IsEmpty;

using Call = std::pair<std::string, u32>;

class MissionObjectsTest : public GameTest {
 protected:
  // Builds three pools of four objects, each object with its own info, draw record and two parts,
  // so that the routines can follow these references without meeting null.
  MissionObjectsTest() {
    CurrentMission = New<u8>(0x40).As<MissionHeader>();
    for (i32 pool = 0; pool < 3; ++pool) {
      ObjectPools[pool] = New<ObjectRecord>(4);
      for (i32 k = 0; k < 4; ++k) {
        const Ptr<ObjectRecord> object = Object(pool, k);
        object->info = NewBytes(0x80).As<ObjectInfoRecord>();
        object->draw_record = New<ObjectDrawRecord>();
        // The block must reach past 0x17, because a destruction test plants two halfwords at 0x10
        // and 0x12 and a float at 0x14.
        object->draw_record.Load()->unk3C = NewBytes(0x20);
        object->parts = New<ModelPart>(2);
      }
    }
  }

  static Ptr<ObjectRecord> Object(i32 pool, i32 k) { return ObjectPools[pool] + k; }

  // Pairs a stub's name with the return address, which tells calls of one routine apart by the
  // place they come from: UpdateObjectMatrices is expected once from 0x167090 and once from
  // 0x1670C8.
  std::vector<Call> CallList() const {
    std::vector<Call> calls;
    for (const StubCall& call : stub_calls()) calls.emplace_back(call.name, call.return_address);
    return calls;
  }

  // Plants an identity matrix with the translation in its last row, so a point taken through it is
  // simply moved: (1, 2, 3) by (10, 20, 30) gives (11, 22, 33).
  static void PlantTranslation(Ptr<Matrix4> matrix, double x, double y, double z) {
    PlantFloats(matrix, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1});
  }
};

// The placement flag 0x0004 asks for a rebuild and wins over a mount link. A linked object of the
// second pool takes its matrix from a node of its target in the third pool. The multiply, apply
// and copy routines stay real because the expected numbers depend on them.
TEST_F(MissionObjectsTest, ObjectsRebuildOrFollowTheNodeOfTheirTarget) {
  StubAllBut(UpdateMissionObjectMatrices, MatrixMultiply, MatrixApply, Vu0MatrixCopy);
  CurrentMission->object_counts[0] = 2;
  CurrentMission->object_counts[1] = 4;
  Object(0, 0)->placement_flags = 0x0004;
  Object(0, 1)->info.Load()->mount_link = 0x0400;  // the first pool never follows
  Object(1, 0)->placement_flags = 0x0004;
  Object(1, 0)->info.Load()->mount_link = 0x0400;  // rebuilt, and only that
  Object(1, 1)->info.Load()->mount_link = 0x0400;  // node 1 of target 0, two flat nodes
  Object(1, 1)->part_count = 2;
  Object(1, 2)->info.Load()->mount_link = 0x0001;  // node 0 of target 1, one node in a hierarchy
  Object(1, 2)->part_count = 1;
  Object(1, 2)->model_flags = 0x0001;
  // Object (1, 3) is not attached.

  PlantTranslation(&Object(2, 0)->parts.Load()[1]->node_matrix, 10, 20, 30);
  PlantTranslation(&Object(2, 1)->parts.Load()[0]->node_matrix, -1, -2, -3);
  for (i32 k = 1; k < 3; ++k) {
    const Ptr<ObjectRecord> object = Object(1, k);
    PlantFloats(&object->local_point, {1, 2, 3, 1});
    object->draw_record.Load()->position->y = 5.0f;
    object->lowest_y = 1.0f;
    object->highest_y = 2.0f;
    // BuildNodeLocalMatrix is stubbed, so these identities serve as the local matrices, and a flat
    // node must end up equal to the model's own matrix.
    for (i32 j = 0; j < 2; ++j) PlantTranslation(&object->parts.Load()[j]->node_matrix, 0, 0, 0);
  }

  UpdateMissionObjectMatrices();
  // The first two calls are the rebuilt objects, one from each pool. Object (1, 1) then builds its
  // two flat nodes from one call site, and object (1, 2) builds its node at another before the
  // multiplication for a hierarchy.
  const std::vector<Call> expected = {
      {"UpdateObjectMatrices", 0x167090}, {"UpdateObjectMatrices", 0x1670C8},
      {"BuildNodeLocalMatrix", 0x1671C0}, {"BuildNodeLocalMatrix", 0x1671C0},
      {"BuildNodeLocalMatrix", 0x167150}, {"MatrixMultiply4x4", 0x167180},
  };
  EXPECT_EQ(CallList(), expected);

  const Ptr<ObjectRecord> flat = Object(1, 1);
  EXPECT_THAT(HostFloats(&flat->matrix, 16),
              ElementsAreArray({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 10, 20, 30, 1}));
  EXPECT_THAT(HostFloats(&flat->parts.Load()[1]->node_matrix, 16),
              ElementsAreArray(HostFloats(&flat->matrix, 16)));
  EXPECT_THAT(HostFloats(&flat->draw_record.Load()->position, 3), ElementsAre(11, 22, 33));
  // The heights move by the change of the model's y, 22 - 5.
  EXPECT_EQ(flat->lowest_y, F32(18.0f));
  EXPECT_EQ(flat->highest_y, F32(19.0f));

  const Ptr<ObjectRecord> linked = Object(1, 2);
  // The target's translation (-1, -2, -3) cancels the local point (1, 2, 3). The model's y falls
  // from 5 to 0, so the heights 1 and 2 drop by 5 to -4 and -3.
  EXPECT_THAT(HostFloats(&linked->draw_record.Load()->position, 3), ElementsAre(0, 0, 0));
  EXPECT_EQ(linked->lowest_y, F32(-4.0f));
  EXPECT_EQ(linked->highest_y, F32(-3.0f));
  EXPECT_EQ(Object(1, 3)->draw_record.Load()->position->y, F32(0.0f));
}

TEST_F(MissionObjectsTest, OnlyAPlayersMachineIsCreditedWithADestruction) {
  struct Case {
    i8 kind;
    u8 attacker;
    i32 credit;
  };
  // A credit of 2 means no player. Kind 2 passes the attacker's number through, while kinds 1 and
  // -1 give 2 even when the attacker is 0 or 1.
  const Case cases[] = {{2, 0, 0}, {2, 1, 1}, {2, 2, 2}, {1, 0, 2}, {-1, 1, 2}};
  const Ptr<ObjectRecord> object = Object(0, 0);
  for (const Case& c : cases) {
    object->attacker_kind = c.kind;
    object->attacker = c.attacker;
    EXPECT_EQ(LastAttackerPlayer(object), c.credit);
    // The routine also leaves the kind in v1, sign-extended: -1 becomes 0xFFFFFFFF.
    EXPECT_EQ(context.Word(reg::v1), u32(i32(c.kind)));
  }
}

TEST_F(MissionObjectsTest, TheScansPickDestructibleObjectsWithExactlyNoHitPointsLeft) {
  StubAllBut(UpdateObjectDestruction);
  const auto& destroyed = Stub(RunObjectDestruction);
  CurrentMission->object_counts[0] = 4;
  CurrentMission->object_counts[1] = 4;
  struct Setup {
    u16 placement;
    u16 flags;
    i32 hit_points;
  };
  // Placement flag 0x0008 makes an object destructible, and flag 0x0004 marks one already
  // destroyed. Of these four the first alone qualifies: the others have -1 hit points, no
  // placement flag, or have already fallen.
  const Setup first[] = {{0x0008, 0, 0}, {0x0008, 0, -1}, {0x0000, 0, 0}, {0x0008, 0x0004, 0}};
  // A collapsing object is taken while its successor is live and no collapse runs.
  const Setup second[] = {
      {0x0018, 0x0008, 0}, {0x0018, 0x0000, 0}, {0x0018, 0x0018, 0}, {0x0008, 0x0000, 0}};
  for (i32 k = 0; k < 4; ++k) {
    Object(0, k)->placement_flags = first[k].placement;
    Object(0, k)->flags = first[k].flags;
    Object(0, k)->hit_points = first[k].hit_points;
    Object(1, k)->placement_flags = second[k].placement;
    Object(1, k)->flags = second[k].flags;
    Object(1, k)->hit_points = second[k].hit_points;
  }
  UpdateObjectDestruction();
  EXPECT_THAT(destroyed, ElementsAre(FieldsAre(Object(0, 0)), FieldsAre(Object(1, 0)),
                                     FieldsAre(Object(1, 3))));
  // The two pools are scanned by separate loops, so the first pool's hit and the second pool's
  // first hit come from different call sites.
  EXPECT_EQ(CallList()[0].second, 0x1672FC);
  EXPECT_EQ(CallList()[1].second, 0x167370);
}

// Flag 0x0010 says that a collapse runs. When the animation is done it gives way to 0x0004, and
// with placement flag 0x0040 an end height below the planted limit of 2.5 also sets 0x0003.
TEST_F(MissionObjectsTest, ACollapseEndsDownAndVanishesOnlyWhenItEndsLow) {
  StubAllBut(UpdateObjectDestruction);
  bool done = false;
  Stub(IsAnimationDone, [&](Ptr<ModelRecord>) { return done ? 1 : 0; });
  PlantFloats(Ptr<void>(0x4D7580), {2.5});
  CurrentMission->object_counts[1] = 1;
  const Ptr<ObjectRecord> object = Object(1, 0);
  object->placement_flags = 0x0050;
  // Hit points other than 0 keep the destruction scan from taking this object, so just the
  // collapse is seen.
  object->hit_points = 3;
  struct Case {
    double node_height;
    bool done;
    u16 flags;
  };
  // A running animation leaves 0x0110 as it is. A node at exactly 2.5 is not low enough and gives
  // 0x0104; at 2.4 the result is 0x0107. The unrelated bit 0x0100 survives throughout.
  const Case cases[] = {{1.0, false, 0x0110}, {2.5, true, 0x0104}, {2.4, true, 0x0107}};
  for (const Case& c : cases) {
    object->flags = 0x0110;
    object->parts.Load()[1]->translation->y = GuestFloat(c.node_height);
    done = c.done;
    UpdateObjectDestruction();
    EXPECT_EQ(object->flags, c.flags);
    EXPECT_EQ(object->unk15C, GuestFloat(c.node_height));
  }
  EXPECT_THAT(StubCallNames(), ElementsAre("AdvanceAnimationWithEffects", "IsAnimationDone",
                                           "AdvanceAnimationWithEffects", "IsAnimationDone",
                                           "AdvanceAnimationWithEffects", "IsAnimationDone"));
  object->placement_flags = 0x0010;  // no vanishing
  object->flags = 0x0010;
  UpdateObjectDestruction();
  // The node is still at 2.4 and the animation still done, but without placement flag 0x0040 the
  // bits 0x0003 stay clear.
  EXPECT_EQ(object->flags, 0x0004);
}

// Keeps the destruction and its crediting real and records what they start. The three references
// are initialised before the constructor's body runs, so they are already set up when StubAllBut
// is called.
class DestructionTest : public MissionObjectsTest {
 protected:
  DestructionTest() {
    StubAllBut(RunObjectDestruction, LastAttackerPlayer);
    // These counts also bound a chain of successors: four and four make the eight objects on which
    // the circle test's tally rests.
    CurrentMission->object_counts[0] = 4;
    CurrentMission->object_counts[1] = 4;
  }
  const Calls<i32, Ptr<void>>& scripts = Stub(StartScriptThread);
  const Calls<i32, i32, Ptr<Vec4>, F32>& sounds = Stub(PlaySoundEffectAt);
  const Calls<Ptr<ModelRecord>, i32>& animations = Stub(SetAnimation);
};

// The successor reference holds a kind in its top two bits and an index below: 0x4002 is kind 1,
// object 2. The player credited comes from the real LastAttackerPlayer, here player 1.
TEST_F(DestructionTest, ADestructionRunsItsScriptSoundAndEventAndActivatesItsSuccessor) {
  constexpr Fn<i32(Ptr<ObjectRecord>, i32, Ptr<void>)> kEvent{0x1FF300};
  const auto& events = Stub(kEvent);
  const Ptr<ObjectRecord> object = Object(1, 1);
  object->model_id = 77;
  object->attacker_kind = 2;
  object->attacker = 1;
  object->info.Load()->destruction_script = 12;
  object->info.Load()->mount_link = 0x0C02;  // target 2
  object->info.Load()->successor = 0x4002;   // the second pool's object 2
  const Ptr<ObjectDrawRecord> model = object->draw_record;
  const Ptr<u8> sound = model->unk3C.Load().As<u8>();
  PlantFloats(sound + 0x14, {0.75});
  *(sound + 0x10).As<i16>() = 31;
  *(sound + 0x12).As<i16>() = -4;
  // The event goes to the mount link's target, not to the destroyed object, and is called through
  // this field, so the stub has to sit at the address planted here.
  Object(2, 2)->event_routine = kEvent;
  const Ptr<ObjectRecord> next = Object(1, 2);
  next->flags = 0x0043;
  next->placement_flags = 0x0008;
  next->model_flags = 0x0001;
  next->hit_points = 5;

  // The expected 5 is the hit points of the successor, which is destructible but still has some
  // left, so the chain stops there.
  EXPECT_EQ(RunObjectDestruction(object), 5);
  EXPECT_THAT(scripts, ElementsAre(FieldsAre(12, object.As<void>())));
  EXPECT_THAT(sounds, ElementsAre(FieldsAre(31, -4, &model->position, F32(0.75f))));
  EXPECT_THAT(events, ElementsAre(FieldsAre(Object(2, 2), 3, object.As<void>())));
  EXPECT_THAT(animations, ElementsAre(FieldsAre(next, 0)));
  EXPECT_EQ(CallList(), (std::vector<Call>{{"StartScriptThread", 0x166EA8},
                                           {"PlaySoundEffectAt", 0x166EC8},
                                           {"F_001FF300", 0x166EFC},
                                           {"SetAnimation", 0x167004}}));
  EXPECT_EQ(object->flags, 0x0007);
  // Activation clears 0x0003, which hid the successor, and sets 0x0018, while 0x0040 is kept:
  // 0x0043 becomes 0x0040 and then 0x0058.
  EXPECT_EQ(next->flags, 0x0058);
  EXPECT_EQ(ObjectTally->pool1[1][77], 1);
}

TEST_F(DestructionTest, AChainOfSuccessorsWithoutHitPointsFallsInOneCall) {
  const Ptr<ObjectRecord> object = Object(1, 0);  // by no player; a reference of 0 is object 0
  object->placement_flags = 0x0010;               // collapsing: its flags stay as they are
  const Ptr<ObjectRecord> first = Object(0, 0);
  first->placement_flags = 0x0008;
  first->hit_points = -3;
  first->model_id = 5;
  first->info.Load()->successor = 0x8003;  // kind 2: the first pool's object 3, no tally
  const Ptr<ObjectRecord> last = Object(0, 3);
  last->flags = 0x0003;

  EXPECT_EQ(RunObjectDestruction(object), 0);
  EXPECT_EQ(object->flags, 0);
  // The 0x0008 comes from its activation as a destructible successor, the 0x0007 from its own
  // fall, which follows at once because -3 hit points count as none left.
  EXPECT_EQ(first->flags, 0x000F);  // live as a successor, then destroyed
  // The last object is shown by clearing 0x0003, but it lacks placement flag 0x0008, so it neither
  // goes live nor falls, and the chain ends.
  EXPECT_EQ(last->flags, 0);
  // The tally goes by the kind of the successor reference, not by the pool of the fallen object:
  // object (1, 0) is in the second pool, yet its reference of kind 0 counts it in pool0, under no
  // player and model 0.
  EXPECT_EQ(ObjectTally->pool0[2][0], 1);
  EXPECT_EQ(ObjectTally->pool0[2][5], 0);
  EXPECT_THAT(scripts, IsEmpty());
  EXPECT_THAT(sounds, IsEmpty());
}

TEST_F(DestructionTest, ACircleOfSuccessorsWithoutHitPointsEndsOnceEveryObjectHasFallen) {
  // Objects 1 and 2 of the first pool name each other; the game went round them for ever.
  for (i32 k = 1; k < 3; ++k) {
    Object(0, k)->placement_flags = 0x0008;
    // 3 - k makes object 1 name object 2 and object 2 name object 1. Their hit points are 0, so
    // each fall leads straight to the other.
    Object(0, k)->info.Load()->successor = u16(3 - k);
  }
  EXPECT_EQ(RunObjectDestruction(Object(0, 1)), 0);
  EXPECT_EQ(Object(0, 1)->flags & 0x0004, 0x0004);
  EXPECT_EQ(Object(0, 2)->flags & 0x0004, 0x0004);
  EXPECT_EQ(ObjectTally->pool0[2][0], 9);  // one for each of the eight objects, and the first
}

}  // namespace
}  // namespace lifted
