// A task's placement matrices, checked against matrices worked out on the host, and the pose of
// a matrix.
#include "lifted/effects/pool/routines.h"
#include "lifted/library/math/routines.h"
#include "lifted/records/camera.h"
#include "lifted/records/task.h"
#include "lifted/render/host_matrices.h"
#include "lifted/render/objects/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using namespace host;

using Vector = std::array<double, 3>;

Vector Cross(const Vector& a, const Vector& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

Vector Unit(const Vector& v) {
  const double length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  return {v[0] / length, v[1] / length, v[2] / length};
}

// The turn about X backwards, then about Y, turned about its Z axis to face the camera axis.
Rows Facing(double x, double y, const Vector& camera_axis, const Vector& scale,
            const Vector& position) {
  const Rows turn = Product(Turn(0, -x), Turn(1, y));
  const Vector axis = {turn[2][0], turn[2][1], turn[2][2]};
  const Vector side = Unit(Cross(camera_axis, axis));
  const Vector up = Unit(Cross(axis, side));
  Rows m = Identity();
  for (int i = 0; i < 3; ++i) {
    m[0][i] = side[i] * scale[0];
    m[1][i] = up[i] * scale[1];
    m[2][i] = axis[i] * scale[2];
  }
  return Placed(m, position);
}

class TaskMatrices : public GameTest {
 protected:
  TaskMatrices() {
    for (u32 wrap = 0x4D8770; wrap < 0x4D8798; wrap += 8)
      PlantFloats(Ptr<F32>(wrap), {kPi, 2 * kPi});
    PlantFloats(IdentityMatrix, Flat(Identity()));
    PlantFloats(CameraMatrixOfFrame, Flat(view));
    task->model = model;
    PlantFloats(task->position, {10, 20, 30, 1});
    PlantFloats(task->rotation, {0.3, 0.5, 0.7, 0});
    PlantFloats(task->scale, {2, 3, 4, 1});
    PlantFloats(&task->depth_offset, {0.25});
  }

  void AimCamera(const Vector& axis) {
    PlantFloats(&InverseCameraRotation->rows[2], {axis[0], axis[1], axis[2], 0});
  }

  Rows Screen(const Rows& world) const {
    Rows screen = Product(world, view);
    screen[3][2] += 0.25;
    return screen;
  }

  const Rows view = Placed(Product(Turn(0, 0.2), Scaled(1, 2, 3)), {5, 6, 7});
  const Ptr<TaskRecord> task = New<TaskRecord>();
  const Ptr<ModelRecord> model = New<ModelRecord>();
  const Ptr<Matrix4> out = New<Matrix4>();
};

TEST_F(TaskMatrices, AChildsPlacementTurnsAboutZThenXBackwardsAndYInEitherOrder) {
  const Rows scaled_z = Product(Scaled(2, 3, 4), Turn(2, 0.7));
  BuildObjectMatrix(out, task);
  EXPECT_THAT(HostFloats(out, 16),
              Is(Placed(Product(Product(scaled_z, Turn(0, -0.3)), Turn(1, 0.5)), {10, 20, 30})));
  BuildObjectMatrixZYX(out, task);
  EXPECT_THAT(HostFloats(out, 16),
              Is(Placed(Product(Product(scaled_z, Turn(1, 0.5)), Turn(0, -0.3)), {10, 20, 30})));

  // A heading beyond a half turn is brought back by a whole turn before the rotation, whose sine
  // holds only within a half turn either way.
  PlantFloats(task->rotation, {0.3, 5.0, 0.7, 0});
  BuildObjectMatrix(out, task);
  EXPECT_THAT(HostFloats(out, 16),
              Is(Placed(Product(Product(scaled_z, Turn(0, -0.3)), Turn(1, 5.0)), {10, 20, 30})));
}

TEST_F(TaskMatrices, ACameraFacingChildKeepsItsAxisAndTurnsItsSideAcrossTheCamera) {
  const Vector camera = {0.2, 0.9, -0.4};
  AimCamera(camera);
  PlantFloats(&InverseCameraRotation->rows[2]->w, {7});  // not carried into the side axis
  BuildCameraFacingObjectMatrix(out, task);
  EXPECT_THAT(HostFloats(out, 16), Is(Facing(0.3, 0.5, camera, {2, 3, 4}, {10, 20, 30})));
}

TEST_F(TaskMatrices, AlongTheCameraAxisTheTurnIsOnlyScaled) {
  // No camera axis, and one so short that its cross product's squares fall below the smallest
  // normal float.
  const Rows turn = Product(Turn(0, -0.3), Turn(1, 0.5));
  Rows expected = turn;
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) expected[i][j] *= std::array{2.0, 3.0, 4.0}[i];
  }
  expected = Placed(expected, {10, 20, 30});
  for (const double length : {0.0, 1e-22}) {
    AimCamera({turn[2][0] * length, turn[2][1] * length, turn[2][2] * length});
    BuildCameraFacingObjectMatrix(out, task);
    EXPECT_THAT(HostFloats(out, 16), Is(expected)) << length;
    BuildCameraFacingSceneMatrix(task, out);
    EXPECT_THAT(HostFloats(model->matrix, 16), Is(expected)) << length;
  }
}

// Each row is scaled by one VU0 multiply, which takes a scale that is no number for the largest
// float, both along the camera axis and across it. Unturned, the rows are the axes.
TEST_F(TaskMatrices, EachRowIsScaledByOneVectorUnitMultiply) {
  PlantFloats(task->rotation, {0, 0, 0, 0});
  for (const Ptr<F32> lane : {&task->scale->x, &task->scale->y, &task->scale->z}) {
    *lane = F32::FromBits(0x7FC00000);
  }
  const auto diagonal = [](Ptr<Matrix4> m) {
    return std::vector<u32>{m->rows[0]->x.Load().bits, m->rows[1]->y.Load().bits,
                            m->rows[2]->z.Load().bits, m->rows[3]->w.Load().bits};
  };
  for (const Vector camera : {Vector{0, 0, 0}, Vector{0, 1, 0}}) {
    AimCamera(camera);
    BuildCameraFacingObjectMatrix(out, task);
    EXPECT_THAT(diagonal(out), ElementsAre(0x7F7FFFFFu, 0x7F7FFFFFu, 0x7F7FFFFFu, 0x3F800000u))
        << camera[1];
    BuildCameraFacingSceneMatrix(task, out);
    EXPECT_THAT(diagonal(model->matrix),
                ElementsAre(0x7F7FFFFFu, 0x7F7FFFFFu, 0x7F7FFFFFu, 0x3F800000u))
        << camera[1];
  }
}

TEST_F(TaskMatrices, ACameraFacingSceneEntryGoesToTheWorldAndTheScreen) {
  const Vector camera = {-0.5, 0.3, 0.8};
  AimCamera(camera);
  PlantFloats(task->rotation, {0.3, 0.5, 99, 0});  // the angle z is not read
  const Rows world = Facing(0.3, 0.5, camera, {2, 3, 4}, {10, 20, 30});
  BuildCameraFacingSceneMatrix(task, out);
  EXPECT_THAT(HostFloats(model->matrix, 16), Is(world));
  EXPECT_THAT(HostFloats(out, 16), Is(Screen(world), 2e-3f));
}

TEST_F(TaskMatrices, AnAttachedBillboardIsCarriedByWhatItFollowsWithThePositionsW) {
  const Rows camera = Turn(1, 0.4);
  PlantFloats(InverseCameraRotation, Flat(camera));
  const Rows carrier = Placed(Turn(2, 1.0), {100, 0, 0});
  const Ptr<Matrix4> followed = New<Matrix4>();
  PlantFloats(followed, Flat(carrier));
  task->attach_target = followed;
  PlantFloats(task->rotation, {9, 9, 0.7, 0});  // only the angle z counts
  PlantFloats(task->scale, {2, 3, 99, 1});      // and no scale z
  const Rows sprite = Product(Product(Scaled(2, 3, 1), Turn(2, 0.7)), camera);
  for (const double w : {1.0, 0.0}) {
    PlantFloats(task->position, {10, 20, 30, w});
    Vector carried;
    for (int i = 0; i < 3; ++i) {
      carried[i] = 10 * carrier[0][i] + 20 * carrier[1][i] + 30 * carrier[2][i] + w * carrier[3][i];
    }
    const Rows world = Placed(sprite, carried);
    BuildAttachedBillboardSceneMatrix(task, out);
    EXPECT_THAT(HostFloats(model->matrix, 16), Is(world, 1e-3f)) << w;
    EXPECT_THAT(HostFloats(out, 16), Is(Screen(world), 2e-3f)) << w;
  }
}

TEST_F(GameTest, APoseIsTheTranslationTheAnglesOfRowsTwoAndZeroAndTheRowLengths) {
  std::vector<std::pair<float, float>> asked;
  Stub(FloatArcTangent2, [&](F32 y, F32 x) {
    asked.push_back({HostFloat(y), HostFloat(x)});
    return GuestFloat(double(asked.size()));
  });
  const Ptr<Matrix4> m = New<Matrix4>();
  PlantFloats(m, {3, 0, 4, 9, 0, 5, 12, 9, 3, 12, 4, 9, 7, 8, 9, 2});
  const Ptr<Vec4> position = New<Vec4>(), angles = New<Vec4>(), scale = NewVector(0, 0, 0, 6);
  DecomposeMatrix(m, position, angles, scale);
  EXPECT_THAT(HostFloats(position), ElementsAre(7, 8, 9, 2));
  EXPECT_THAT(HostFloats(angles), ElementsAre(1, 2, 3, 1));
  EXPECT_THAT(HostFloats(scale), ElementsAre(5, 13, 13, 6));
  EXPECT_EQ(asked, (std::vector<std::pair<float, float>>{{12, 5}, {3, 4}, {-0.0f, 5}}));
  EXPECT_TRUE(std::signbit(asked[2].first));  // the roll takes row 0's y negated
  EXPECT_THAT(HostFloats(m, 16), ElementsAre(3, 0, 4, 9, 0, 5, 12, 9, 3, 12, 4, 9, 7, 8, 9, 2));
}

}  // namespace
}  // namespace lifted
