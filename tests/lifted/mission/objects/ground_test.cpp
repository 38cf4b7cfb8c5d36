// The ground under an object's point: the search starts lifted, and without ground the height is
// a fixed drop below the point itself.
#include <vector>

#include "lifted/collision/queries/routines.h"
#include "lifted/mission/objects/routines.h"
#include "lifted/system/vectors/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

// Checks the ground height search with the contact routine stubbed to report a floor or nothing.
// Heights grow downward here, so a lift of -30 raises the start from 100 to 70 and the drop is
// added.
struct GroundHeight : GameTest {
  GroundHeight() {
    GroundSearchDepth = 400.0f;
    GroundAbsentDrop = 1000.0f;
    object->radius = 12.0f;
  }
  const Ptr<ObjectRecord> object = New<ObjectRecord>();
  const Ptr<ObjectRecord> floor = New<ObjectRecord>();
  std::vector<std::vector<float>> queries;
};

TEST_F(GroundHeight, TheSearchStartsAtTheLiftedPointAndGivesTheGroundAndWhatWasFound) {
  Stub(ResolveGroundContact,
       [&](Ptr<ObjectRecord> own, Ptr<Vec4> query, Ptr<Vec4> ground, F32 height, F32 radius) {
         EXPECT_EQ(own, object);
         EXPECT_EQ(HostFloat(height), 400.0f);
         EXPECT_EQ(HostFloat(radius), 12.0f);
         queries.push_back(HostFloats(query));
         VectorCopy(ground, query);
         ground->y = 75.0f;
         return floor;
       });
  const Ptr<Vec4> point = NewVector(1, 100, 3, 1);

  EXPECT_EQ(HostFloat(FindGroundHeight(object, point, -30.0f)), 75.0f);

  // The object found comes back in v0 beside the height, and is 0 when there was no ground.
  EXPECT_EQ(context.Word(reg::v0), floor.address);
  EXPECT_THAT(queries, ElementsAre(ElementsAre(1, 70, 3, 1)));
  // The lift goes into a copy; the caller's point is unchanged.
  EXPECT_THAT(HostFloats(point), ElementsAre(1, 100, 3, 1));
}

TEST_F(GroundHeight, WithoutGroundTheHeightIsTheDropBelowThePointWithoutTheLift) {
  Stub(ResolveGroundContact);
  // The drop counts from the point itself: 100 + 1000 = 1100, not 70 + 1000.
  EXPECT_EQ(HostFloat(FindGroundHeight(object, NewVector(0, 100, 0), -30.0f)), 1100.0f);
  EXPECT_EQ(context.Word(reg::v0), 0u);
}

}  // namespace
}  // namespace lifted
