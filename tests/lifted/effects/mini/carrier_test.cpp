// An object that rides on a node of another object's part tree.

#include "lifted/effects/mini/routines.h"
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/machine_view/routines.h"
#include "lifted/menu/memory/routines.h"
#include "lifted/records/mission.h"
#include "lifted/records/object.h"
#include "lifted/render/animation/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

// Checks how PlaceObjectAtNode seats an object on a node of another object's part tree. It copies
// the node's matrix into the object, updates the object's own tree with it, then moves the
// attached record to the transformed local point and shifts the height range by the change in the
// record's y. The copy stub has to do real work, since the later steps use the copied matrix.
class Riders : public GameTest {
 protected:
  Riders() {
    Stub(MenuCopyWords, [](Ptr<u32> to, Ptr<u32> from, i32 count) {
      for (i32 i = 0; i < count; ++i) to[i] = from[i];
    });
    object->parts = parts;
    object->draw_record = attached;
    PlantFloats(object->matrix, std::vector<double>(16, 9));  // lost entirely
    PlantFloats(object->local_point, {1, 2, 3, 1});
    object->lowest_y = -1.0f;
    object->highest_y = 6.0f;
    // The tree stub raises this y to 8, so a rise measured from 7 would give 17 instead of 16 and
    // show that it was read too early.
    PlantFloats(attached->position, {50, 7, 60, 1});
  }

  const Ptr<ObjectRecord> object = New<ObjectRecord>();
  const Ptr<ModelPart> parts = New<ModelPart>(2);
  const Ptr<ModelPart> carrier = New<ModelPart>(3);
  const Ptr<ObjectDrawRecord> attached = New<ObjectDrawRecord>();
};

TEST_F(Riders, TheObjectTakesTheNodesMatrixAndItsHeightsFollowTheAttachedRecord) {
  const auto& trees = Stub(UpdateNodeTree, [this](Ptr<ModelPart>, Ptr<Matrix4>) {
    attached->position->y = 8.0f;  // the old height is read after the tree's update
  });
  // Twice the scale, moved by (10, 20, 30): the offset reaches (12, 24, 36).
  PlantFloats(carrier[2]->node_matrix, {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 10, 20, 30, 1});
  PlaceObjectAtNode(object, carrier + 2);
  EXPECT_THAT(HostFloats(object->matrix, 16),
              ElementsAre(2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 10, 20, 30, 1));
  // The update starts at the second part and is given the object's own matrix, not the carrier's.
  EXPECT_THAT(trees, ElementsAre(FieldsAre(parts + 1, Ptr<Matrix4>(object->matrix))));
  EXPECT_THAT(HostFloats(attached->position), ElementsAre(12, 24, 36, 1));
  EXPECT_EQ(object->lowest_y, F32(15.0f));  // -1 + (24 - 8)
  EXPECT_EQ(object->highest_y, F32(22.0f));
  // The copy must come first, or the tree would be updated from the old matrix.
  EXPECT_EQ(StubCallNames(), (std::vector<std::string>{"MenuCopyWords", "UpdateNodeTree"}));

  // The earlier stub would set y back to 8 and lift the heights by 16 again. With this one y stays
  // at 24, so the rise is 24 - 24 = 0.
  Stub(UpdateNodeTree);
  PlaceObjectAtNode(object, carrier + 2);  // the same place again: no rise
  EXPECT_EQ(object->lowest_y, F32(15.0f));
  EXPECT_EQ(object->highest_y, F32(22.0f));
}

}  // namespace
}  // namespace lifted
