// The collision lists and the neighbour lists built at set-up, over objects whose bounds come from
// their meshes.

#include <cmath>

#include "lifted/collision/pass/routines.h"
#include "lifted/library/format/routines.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/mission.h"
#include "lifted/render/scene/records.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using testing::ElementsAreArray;

class Neighbours : public GameTest {
 protected:
  Neighbours() {
    PlantFloats(Ptr<void>(0x4D72EC), {1e30, -1e30, 0});  // the bounds' start values
    CurrentMission = NewBytes(0x10).As<MissionHeader>();
    for (i32 pool : {0, 1}) {
      ObjectPools[pool] = New<ObjectRecord>(8);
      CollisionLists[pool]->entries = New<Ptr<ObjectRecord>>(8);
    }
    ModelChainCursor = NewBytes(0x400).As<u8>();
    Stub(ReadTickCounter, [this] { return ticks += 700; });
    Stub(PrintFormat, [this](Ptr<char> format, VarArgs values) {
      EXPECT_EQ(format, Ptr<char>(0x4C9F68));
      for (i32 i = 0; i < 4; ++i) printed.push_back(values.Next<i32>());
      return 0;
    });
  }

  // A flat square of side 2 * half round (x, 0, z), through its matrix, in the next record of
  // the pool.
  Ptr<ObjectRecord> Add(i32 pool, double x, double z, double half, u32 vertices = 4) {
    const i32 index = CurrentMission->object_counts[pool];
    CurrentMission->object_counts[pool] = static_cast<u16>(index + 1);
    const Ptr<ObjectRecord> object = ObjectPools[pool].Load() + index;
    const Ptr<CollisionMesh> mesh = NewBytes(0x20).As<CollisionMesh>();
    object->mesh = mesh;
    object->draw_record = New<ObjectDrawRecord>();
    mesh->has_collision = 1;
    mesh->vertex_count = vertices;
    mesh->vertices = New<Vec4>(4);
    for (u32 i = 0; i < 4; ++i) {
      PlantFloats(mesh->vertices.Load() + i32(i),
                  {i & 1 ? half : -half, 0, i & 2 ? half : -half, 1});
    }
    PlantFloats(object->matrix, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, 0, z, 1});
    return object;
  }

  std::vector<Ptr<ObjectRecord>> ListOf(Ptr<ObjectRecord> owner) {
    std::vector<Ptr<ObjectRecord>> objects;
    for (Ptr<ReceiverNode> node = owner->receivers; node; node = node->next) {
      objects.push_back(node->object);
      if (objects.size() > 16) break;
    }
    EXPECT_EQ(owner->last_receiver.Load()->object, objects.back());
    return objects;
  }

  std::vector<Ptr<ObjectRecord>> Listed(i32 pool) {
    const Ptr<Ptr<ObjectRecord>> entries = CollisionLists[pool]->entries;
    std::vector<Ptr<ObjectRecord>> objects;
    for (i32 i = 0; i < CollisionLists[pool]->count; ++i) objects.push_back(entries[i]);
    return objects;
  }

  i32 ticks = 1000;
  std::vector<i32> printed;
};

TEST_F(Neighbours, NearObjectsAndAlwaysNeighbourObjectsAreLinkedInListOrder) {
  // Each square reaches 10 * sqrt(2) from its centre, so two are near within 68.28.
  const Ptr<ObjectRecord> a = Add(0, 0, 0, 10);
  const Ptr<ObjectRecord> b = Add(0, 100, 0, 10);
  const Ptr<ObjectRecord> plain = Add(0, 1, 1, 10);
  plain->mesh.Load()->has_collision = 0;  // no collision geometry at all
  const Ptr<ObjectRecord> c = Add(0, 50, 30, 10);
  const Ptr<ObjectRecord> small = Add(1, 1, 0, 10, 3);  // too few vertices to be bounded
  const Ptr<ObjectRecord> d = Add(1, 1000, -500, 10);
  d->placement_flags = ObjectRecord::kAlwaysNeighbour;
  const Ptr<ObjectRecord> marked = Add(1, -50, 0, 0);
  marked->mesh.Load()->has_collision = 0;
  marked->mesh.Load()->ground_enable = 1;  // geometry by the second indicator
  const Ptr<u8> nodes = ModelChainCursor;
  small->receivers = Ptr<ReceiverNode>(0x1234);

  BuildCollisionLists();

  EXPECT_THAT(Listed(0), ElementsAre(a, b, c));
  EXPECT_THAT(Listed(1), ElementsAre(d, marked));
  EXPECT_NEAR(HostFloat(a->draw_record.Load()->radius), 10 * std::sqrt(2.0), 1e-4);
  EXPECT_THAT(HostFloats(c->draw_record.Load()->position, 3), ElementsAre(50, 0, 30));
  // a and c are 58.3 apart, b and c 58.3, a and b 100; the marked one reaches 0 from (-50, 0).
  EXPECT_THAT(ListOf(a), ElementsAre(a, c, d, marked));
  EXPECT_THAT(ListOf(b), ElementsAre(b, c, d));
  EXPECT_THAT(ListOf(c), ElementsAre(c, a, b, d));
  EXPECT_THAT(ListOf(d), ElementsAre(d, a, b, c, marked));
  EXPECT_THAT(ListOf(marked), ElementsAre(marked, a, d));
  EXPECT_EQ(small->receivers, Ptr<ReceiverNode>(0x1234));
  EXPECT_FALSE(plain->receivers);
  // Sixteen bytes for each link and for each owner.
  EXPECT_EQ(BytesBetween(nodes, ModelChainCursor.Load()), 16 * (14 + 5));
  EXPECT_THAT(printed, ElementsAre(700, 7, 100, 14));
}

TEST_F(Neighbours, CentresExactlyAtTheSumOfTheReachesAreNear) {
  // Squares of half 3 reach sqrt(18), and 2 sqrt(18) + 40 = 48.48...: place b on that circle as
  // the guest rounds it, and c one step beyond.
  const Ptr<ObjectRecord> a = Add(0, 0, 0, 3);
  const F32 reach = Sqrt(GuestFloat(18.0));
  const F32 limit = (reach + GuestFloat(40)) + reach;
  const Ptr<ObjectRecord> b = Add(0, HostFloat(limit), 0, 3);
  const Ptr<ObjectRecord> c = Add(1, 0, std::nextafter(HostFloat(limit), 1e9f), 3);
  BuildCollisionLists();
  EXPECT_EQ(b->draw_record.Load()->position->x.Load().bits, limit.bits);
  EXPECT_THAT(ListOf(a), ElementsAre(a, b));
  EXPECT_THAT(ListOf(b), ElementsAre(b, a));
  EXPECT_FALSE(c->receivers);
}

TEST_F(Neighbours, AMissionWithoutObjectsPrintsNoTicksPerObjectInsteadOfStopping) {
  CollisionLists[0]->count = 5;
  BuildCollisionLists();
  EXPECT_EQ(CollisionLists[0]->count, 0);
  EXPECT_EQ(CollisionLists[1]->count, 0);
  EXPECT_THAT(printed, ElementsAre(700, 0, 0, 0));
}

TEST_F(Neighbours, AStartedListGrowsAtItsTailAndKeepsTheNodesSpareBytes) {
  const Ptr<ObjectRecord> owner = New<ObjectRecord>(), others = New<ObjectRecord>(4);
  const Ptr<u8> area = ModelChainCursor;
  PlantFloats(area, std::vector<double>(20, 7.0));
  const Ptr<ReceiverNode> first = StartNeighbourList(owner, others, &ModelChainCursor);
  EXPECT_EQ(first, area.As<ReceiverNode>());
  EXPECT_EQ(owner->last_receiver, first + 1);
  std::vector<Ptr<ReceiverNode>> previous;
  for (i32 i = 1; i < 4; ++i) {
    previous.push_back(AppendNeighbour(owner, others + i, &ModelChainCursor));
  }
  EXPECT_THAT(previous, ElementsAre(first + 1, first + 2, first + 3));
  EXPECT_THAT(ListOf(owner), ElementsAre(owner, others, others + 1, others + 2, others + 3));
  EXPECT_EQ(owner->receivers, first);
  EXPECT_EQ(BytesBetween(area, ModelChainCursor.Load()), 32 + 3 * 16);
  for (i32 i = 0; i < 5; ++i) EXPECT_THAT(HostFloats((first + i).As<u8>(8), 2), ElementsAre(7, 7));
}

}  // namespace
}  // namespace lifted
