// Distances, points through an object's matrix, and the table sine and cosine.
#include "lifted/library/soft_float/routines.h"
#include "lifted/records/object.h"
#include "lifted/records/tables.h"
#include "lifted/script/math/routines.h"
#include "lifted/system/vectors/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

// Checks geometry commands by the floats they store, logged as offsets from the latest slot, and
// calls the object transform directly on vectors. Operands are filled with raw float bits through
// Bits. Values are picked so that results come out exact and can be compared without a tolerance.
class Geometry : public GameTest {
 public:
  Geometry() {
    Stub(FloatToDouble);
    Stub(ScriptStoreFloat, [this](Ptr<ScriptValue> at, F32 v) {
      stored.push_back({at.address - slot.address, HostFloat(v)});
    });
  }
  Ptr<ScriptCommandSlot> Slot(const std::vector<u32>& values) {
    slot = New<ScriptCommandSlot>();
    slot->opcode = 0xE0;
    for (size_t i = 0; i < values.size(); ++i) slot->operands[i32(i)]->value = values[i];
    return slot;
  }
  static u32 Bits(double value) { return GuestFloat(value).bits; }
  Ptr<ScriptCommandSlot> slot;
  std::vector<std::pair<u32, float>> stored;
};

TEST_F(Geometry, TheDistanceBetweenTwoPoints) {
  // The differences are 3, 4 and 12, and 9 + 16 + 144 = 169 gives 13.
  ScriptCmdGetPointDistance(Slot({Bits(1), Bits(2), Bits(3), Bits(4), Bits(6), Bits(15)}));
  ScriptCmdGetPointDistance(Slot({Bits(1), Bits(2), Bits(3), Bits(1), Bits(2), Bits(3)}));
  EXPECT_THAT(stored, ElementsAre(std::pair(52u, 13.0f), std::pair(52u, 0.0f)));
}

TEST_F(Geometry, APointGoesThroughAnObjectsMatrixTurnedHalfAboutYOrIsCopied) {
  const Ptr<ObjectRecord> object = New<ObjectRecord>();
  PlantFloats(&object->matrix, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 10, 20, 30, 1});
  const Ptr<Vec4> source = NewVector(1, 2, 3, 7), destination = NewVector(0, 0, 0);
  // The half turn negates x and z before the matrix: (-1, 2, -3) + (10, 20, 30) = (9, 22, 27), and
  // w becomes 1 whatever the source held.
  EXPECT_EQ(TransformPointByObjectMatrix(destination, object, source), 1);
  EXPECT_EQ(HostFloats(destination), (std::vector<float>{9, 22, 27, 1}));
  // Without an object the result is 0 and the source is copied whole, its w of 7 included.
  EXPECT_EQ(TransformPointByObjectMatrix(destination, nullptr, source), 0);
  EXPECT_EQ(HostFloats(destination), (std::vector<float>{1, 2, 3, 7}));
}

TEST_F(Geometry, HandleCommandsFindNoHandleAndStoreNothing) {
  ScriptCmdTransformPointByHandle(Slot({1, 0, 0, 0}));
  EXPECT_EQ(slot->opcode, 0u);
  ScriptCmdGetHandleHeading(Slot({1, 0}));
  EXPECT_EQ(slot->opcode, 0u);
  EXPECT_TRUE(stored.empty());
}

TEST_F(Geometry, TheTableSineAndCosineWrapTheirStep) {
  PlantFloats(&TableSineTurn, {4.0, 4.0});  // one turn is 4.0
  // Each entry holds its own index, so a stored value names the entry read. A turn is 4096
  // entries; the other 1024 let the cosine read a quarter turn further without wrapping.
  for (i32 i = 0; i < 5120; ++i) SineTable[i] = ToFloat(i);
  const struct {
    double angle;
    float sine;
  } cases[] = {{0, 0}, {1, 1024}, {-1, 3072}, {-4, 0}, {9, 1024}, {-5, 3072}};
  // An angle of 9 is 9216 steps, less two turns 1024. An angle of -5 is -5120, plus two turns
  // 3072.
  for (const auto& c : cases) {
    stored.clear();
    ScriptCmdTableSine(Slot({Bits(c.angle)}));
    ScriptCmdTableCosine(Slot({Bits(c.angle)}));
    EXPECT_THAT(stored, ElementsAre(std::pair(12u, c.sine), std::pair(12u, c.sine + 1024)))
        << c.angle;
  }
}

}  // namespace
}  // namespace lifted
