// Scale and rotation matrices, checked against rotations worked out on the host.

#include "lifted/kit/hardware.h"
#include "lifted/render/host_matrices.h"
#include "lifted/render/objects/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using namespace host;

using testing::FloatNear;
using testing::Pointwise;

class ScaleRotation : public GameTest {
 protected:
  ScaleRotation() {
    PlantFloats(UnbilledAngleWrap, {kPi, 2 * kPi});
    PlantFloats(FacingAngleWrap, {kPi, 2 * kPi});
    PlantFloats(ObjectAngleWrap, {kPi, 2 * kPi});
    PlantFloats(IdentityMatrix, Flat(Scaled(1, 1, 1)));
    PlantFloats(ScaleStartMatrix, Flat(Scaled(1, 1, 1, 0.5)));  // its other elements pass
    PlantFloats(position, {10, 20, 30, 1});
    PlantFloats(scale, {2, 3, 4, 1});
    PlantFloats(object->position, {-1, -2, -3, 1});
  }

  const Ptr<ObjectRecord> object = New<ObjectRecord>();
  const Ptr<Vec4> position = New<Vec4>(), angles = New<Vec4>(), scale = New<Vec4>();
};

TEST_F(ScaleRotation, TheAngleWrapTakesAWholeTurnOffAndKeepsThePeriodsRemainder) {
  const Ptr<F32> turned = New<F32>();
  for (const double angle : {0.5, 2 * kPi + 0.5, -2 * kPi - 0.5, 7 * kPi}) {
    const double shifted = static_cast<float>(angle) + kPi;
    const double expected = shifted - 2 * kPi * std::trunc(shifted / (2 * kPi)) - kPi;
    *turned = ObjectAngleWrap->Apply(F32::FromBits(std::bit_cast<u32>(static_cast<float>(angle))));
    EXPECT_NEAR(HostFloats(turned, 1)[0], expected, 1e-5) << angle;
  }
}

TEST_F(ScaleRotation, TheGeneralPathTurnsAboutXThenYThenZAndAddsThePosition) {
  // Y and Z a quarter each tell this order from X, Z, Y; Z is given a whole turn more.
  PlantFloats(angles, {0.3, kPi / 2, kPi / 2 + 2 * kPi, 0});
  const Rows turned = Product(
      Product(Product(Scaled(2, 3, 4, 0.5), Turn(0, 0.3)), Turn(1, kPi / 2)), Turn(2, kPi / 2));
  MakeScaleRotationMatrix(object, position, angles, scale);
  EXPECT_THAT(HostFloats(object->matrix, 16), Is(Placed(turned, {10, 20, 30})));
  EXPECT_THAT(HostFloats(hw::Scratchpad.As<void>(), 16), Is(turned));

  // Without a billboard the start is the identity.
  MakeScaleRotationMatrixNoBillboard(object, position, angles, scale);
  const Rows plain =
      Product(Product(Product(Scaled(2, 3, 4), Turn(0, 0.3)), Turn(1, kPi / 2)), Turn(2, kPi / 2));
  EXPECT_THAT(HostFloats(object->matrix, 16), Is(Placed(plain, {10, 20, 30})));
}

TEST_F(ScaleRotation, ACameraFacingObjectTurnsOnlyAboutZAndFollowsTheCamera) {
  object->placement_flags = ObjectRecord::kFacesCamera;
  PlantFloats(object->angles, {1, 1, 0.7, 0});
  PlantFloats(angles, {2, 2, 2, 0});  // not read
  PlantFloats(InverseCameraRotation, Flat(Turn(1, 0.4)));
  MakeScaleRotationMatrix(object, position, angles, scale);
  const Rows facing = Product(Product(Scaled(2, 3, 4, 0.5), Turn(2, 0.7)), Turn(1, 0.4));
  EXPECT_THAT(HostFloats(object->matrix, 16), Is(Placed(facing, {-1, -2, -3})));
}

TEST_F(ScaleRotation, AVectorIsTurnedAndScaledButNotMoved) {
  Rows m = Product(Scaled(2, 1, 1), Turn(2, kPi / 2));
  m[3] = {5, 6, 7, 2};
  const Ptr<Matrix4> matrix = New<Matrix4>();
  PlantFloats(matrix, Flat(m));
  const Ptr<Vec4> vector = New<Vec4>(), result = New<Vec4>();
  PlantFloats(vector, {1, 1, 0, 3});
  RotateVector(result, matrix, vector);
  // x goes to 2y and y to -x; w is 3 times row 3's w.
  EXPECT_THAT(HostFloats(result), Pointwise(FloatNear(1e-5f), std::vector<double>{-1, 2, 0, 6}));
  EXPECT_THAT(HostFloats(matrix, 16), Is(m));
}

}  // namespace
}  // namespace lifted
