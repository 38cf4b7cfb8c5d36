// The matrices of parts and objects, and an object's matrix pair, checked against values worked out
// on the host.

#include "lifted/kit/vu0.h"
#include "lifted/records/mission.h"
#include "lifted/render/host_matrices.h"
#include "lifted/render/objects/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using namespace host;

class ObjectMatrices : public GameTest {
 protected:
  ObjectMatrices() {
    for (const Ptr<AngleWrap> wrap : std::initializer_list<Ptr<AngleWrap>>{
             NodeAngleWrap, FacingLocalAngleWrap, ObjectLocalAngleWrap}) {
      PlantFloats(wrap, {kPi, 2 * kPi});
    }
    PlantFloats(IdentityMatrix, Flat(Scaled(1, 1, 1)));
    PlantFloats(object->position, {-1, -2, -3, 1});
    PlantFloats(object->scale, {2, 4, 8, 1});
    object->ground = ground;
    ground->draw_record = draw;
    object->draw_record = draw;
  }

  // Rows 0 to 2 over the scale along X, Y and Z, their w kept.
  static Rows Unscaled(Rows m, std::array<double, 3> scale) {
    for (u32 i = 0; i < 3; ++i) {
      for (u32 j = 0; j < 3; ++j) m[i][j] /= scale[i];
    }
    return m;
  }

  const Ptr<ObjectRecord> object = New<ObjectRecord>();
  const Ptr<ObjectRecord> ground = New<ObjectRecord>();
  const Ptr<ObjectDrawRecord> draw = New<ObjectDrawRecord>();
  const Ptr<Matrix4> first = New<Matrix4>(), second = New<Matrix4>();
};

// X, then Z, then Y: Y and Z of a quarter each tell this order from X, Y, Z.
TEST_F(ObjectMatrices, APartsMatrixTurnsAboutXThenZThenY) {
  const Ptr<ModelPart> part = New<ModelPart>();
  PlantFloats(part->angles, {0.3, kPi / 2, kPi / 2 + 2 * kPi, 0});  // Z a whole turn more
  PlantFloats(part->translation, {1, 2, 3, 7});
  BuildNodeLocalMatrix(nullptr, part, part->node_matrix);
  const Rows turned = Product(Product(Turn(0, 0.3), Turn(2, kPi / 2)), Turn(1, kPi / 2));
  EXPECT_THAT(HostFloats(part->node_matrix, 16), Is(Placed(turned, {1, 2, 3})));
}

TEST_F(ObjectMatrices, AnObjectsMatrixTurnsAboutXYZOrFacesTheCamera) {
  PlantFloats(object->angles, {0.3, kPi / 2, kPi / 2, 0});
  BuildObjectLocalMatrix(object);
  const Rows turned = Product(Product(Turn(0, 0.3), Turn(1, kPi / 2)), Turn(2, kPi / 2));
  EXPECT_THAT(HostFloats(object->matrix, 16), Is(Placed(turned, {-1, -2, -3})));

  object->placement_flags = ObjectRecord::kFacesCamera;
  PlantFloats(InverseCameraRotation, Flat(Turn(1, 0.4)));
  PlantFloats(object->angles, {5, 5, 0.7, 0});  // X and Y are not read
  BuildObjectLocalMatrix(object);
  EXPECT_THAT(HostFloats(object->matrix, 16),
              Is(Placed(Product(Turn(2, 0.7), Turn(1, 0.4)), {-1, -2, -3})));
}

TEST_F(ObjectMatrices, ThePairIsCopiedWithTheScaleTakenOutOfItsFirstMatrix) {
  const Ptr<Matrix4> pair = New<Matrix4>(2);
  PlantFloats(pair, Flat(Numbered(1)));
  PlantFloats(pair + 1, Flat(Numbered(100)));
  draw->matrices = pair;
  CopyObjectMatrixPair(object, first, second);
  EXPECT_THAT(HostFloats(first, 16), Is(Unscaled(Numbered(1), {2, 4, 8}), 1e-5f));
  EXPECT_THAT(HostFloats(second, 16), Is(Numbered(100), 0));
}

// Without a previous pair the ground's pair is copied; with one, the two are blended by the step.
TEST_F(ObjectMatrices, TheObjectsMatricesComeFromItsGroundOrBlendTowardIt) {
  const Ptr<Matrix4> ground_pair = New<Matrix4>(2), previous = New<Matrix4>(2);
  const Ptr<Matrix4> current = New<Matrix4>(2);
  PlantFloats(ground_pair, Flat(Numbered(1)));
  PlantFloats(ground_pair + 1, Flat(Numbered(50)));
  PlantFloats(current, Flat(Numbered(12)));
  PlantFloats(current + 1, Flat(Numbered(0)));
  PlantFloats(previous, Flat(Numbered(0)));
  PlantFloats(previous + 1, Flat(Numbered(-12)));
  draw->second_matrices = ground_pair;
  object->matrix_pair = current;  // not read on the copy path
  ComputeObjectMatrices(object, first, second);
  EXPECT_THAT(HostFloats(first, 16), Is(Unscaled(Numbered(1), {2, 4, 8}), 1e-5f));
  EXPECT_THAT(HostFloats(second, 16), Is(Numbered(50), 0));

  // Each element of a blend lies the step's twelfths from previous to current: here 12 apart,
  // so the step itself, unclamped when it runs past either end.
  object->previous_matrix_pair = previous;
  for (const i8 step : {3, 12, 0, -1, 15}) {
    object->pair_step = step;
    ComputeObjectMatrices(object, first, second);
    EXPECT_THAT(HostFloats(first, 16), Is(Unscaled(Numbered(step), {2, 4, 8}), 1e-4f)) << +step;
    EXPECT_THAT(HostFloats(second, 16), Is(Numbered(step - 12), 1e-4f)) << +step;
  }
  // The blend leaves the second matrix's rows 2 and 3 in vf12 and vf13, where the fog pair was.
  EXPECT_EQ(vu0::Read(vu0::vf12.w).bits, second->rows[2]->w.Load().bits);
  EXPECT_EQ(vu0::Read(vu0::vf13.w).bits, second->translation->w.Load().bits);
}

}  // namespace
}  // namespace lifted
