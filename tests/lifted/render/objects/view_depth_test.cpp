// The near and far choice of a model's shapes, and the off-screen test of an object's sphere.

#include "lifted/render/objects/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

class ViewDepth : public GameTest {
 protected:
  ViewDepth() {
    // The view depth is the point's z.
    PlantFloats(CameraMatrix, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0});
    model->packet_base = Ptr<void>(0x1000);
    model->second_packet_base = Ptr<void>(0x2000);
    object->draw_record = New<ObjectDrawRecord>();
    PlantFloats(object->draw_record->position, {5, 6, 7, 99});
    FarDepthLimit = 100.0f;
    Stub(ProjectToScreenFloat, [this](Ptr<Vec4> point, Ptr<Vec4> screen) {
      centre = HostFloats(point);
      PlantFloats(screen, projected);
    });
  }

  const Ptr<ModelRecord> model = New<ModelRecord>();
  const Ptr<ObjectRecord> object = New<ObjectRecord>();
  std::vector<double> projected;
  std::vector<float> centre;
};

TEST_F(ViewDepth, APointExactlyAtTheLimitIsFar) {
  for (const auto& [depth, near] : {std::pair{1023.9, true}, {1024.0, false}, {-5000.0, true}}) {
    PlantFloats(model->matrix->translation, {3, 4, depth, 1});
    EXPECT_EQ(IsWithinViewDepth(model), near ? 1 : 0) << depth;
    EXPECT_EQ(SelectByViewDepth(model), Ptr<void>(near ? 0x1000 : 0x2000)) << depth;
  }
}

TEST_F(ViewDepth, ASphereTouchingTheWindowOrTheDepthLimitsIsStillOnScreen) {
  // A radius of 0.1 at Q 1 is 64 pixels on the screen, and 1024 in depth.
  object->draw_record->radius = 0.1f;
  const struct {
    double x, y, z, q;
    i32 off;
  } cases[] = {
      {2048, 2048, 50, 1, 0},
      {1728 - 64, 2048, 50, 1, 0},
      {1728 - 65, 2048, 50, 1, 1},
      {2368 + 64, 2048, 50, 1, 0},
      {2368 + 65, 2048, 50, 1, 1},
      {2048, 1936 - 65, 50, 1, 1},
      {2048, 2160 + 64, 50, 1, 0},
      {2048, 2160 + 65, 50, 1, 1},
      {2048, 2048, 1124, 1, 0},
      {2048, 2048, 1125, 1, 1},
      {2048, 2048, -1024, 1, 0},
      {2048, 2048, -1025, 1, 1},
      // Behind the viewer Q is negative, and so is the margin: the window shrinks.
      {1800, 2048, -10, -0.5, 1},
  };
  for (const auto& c : cases) {
    projected = {c.x, c.y, c.z, c.q};
    EXPECT_EQ(IsSphereOffScreen(object), c.off) << c.x << ", " << c.y << ", " << c.z;
  }
  EXPECT_EQ(centre, (std::vector<float>{5, 6, 7, 1}));
}

}  // namespace
}  // namespace lifted
