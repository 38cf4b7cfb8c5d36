// Polar to cartesian, horizontal vectors, and distances to objects.
#include "lifted/library/math/routines.h"
#include "lifted/library/soft_float/routines.h"
#include "lifted/records/machine.h"
#include "lifted/records/object.h"
#include "lifted/script/math/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

// Checks vector commands on the XZ plane and distances from the script player's machine. Run turns
// its values into float operands, empties the log, calls the command and returns the offsets and
// values stored, so cases do not see each other's results. The distance test needs an integer
// operand and so fills its slot by hand.
class Vectors : public GameTest {
 public:
  Vectors() {
    Stub(FloatToDouble);
    Stub(ScriptStoreFloat, [this](Ptr<ScriptValue> at, F32 v) {
      stored.push_back({at.address - slot.address, HostFloat(v)});
    });
  }
  std::vector<std::pair<u32, float>> Run(Fn<void(Ptr<ScriptCommandSlot>)> command,
                                         const std::vector<double>& values) {
    slot = New<ScriptCommandSlot>();
    slot->opcode = 0xF0;
    for (size_t i = 0; i < values.size(); ++i)
      slot->operands[i32(i)]->value = GuestFloat(values[i]).bits;
    stored.clear();
    command(slot);
    EXPECT_EQ(slot->opcode, 0u);
    return stored;
  }
  Ptr<ScriptCommandSlot> slot;
  std::vector<std::pair<u32, float>> stored;
};

TEST_F(Vectors, PolarToCartesianScalesTheCosineAndTheSine) {
  // The fixed results ignore the angle, leaving only the scaling by the length in operand 1: 8 *
  // 0.5 = 4 and 8 * -0.25 = -2.
  Stub(FloatCosine, [](F32) { return GuestFloat(0.5); });
  Stub(FloatSine, [](F32) { return GuestFloat(-0.25); });
  EXPECT_THAT(Run(ScriptCmdPolarToCartesian, {1, 8}),
              ElementsAre(std::pair(20u, 4.0f), std::pair(28u, -2.0f)));
}

TEST_F(Vectors, ASumIsLimitedToItsLengthAndAVectorShortened) {
  EXPECT_THAT(Run(ScriptCmdAddClampedVectorXZ, {3, 0, 0, 4, 10}),
              ElementsAre(std::pair(44u, 3.0f), std::pair(52u, 4.0f)));
  // The sum (3, 4) has length 5, twice the limit of 2.5, so both parts are halved.
  EXPECT_THAT(Run(ScriptCmdAddClampedVectorXZ, {3, 0, 0, 4, 2.5}),
              ElementsAre(std::pair(44u, 1.5f), std::pair(52u, 2.0f)));
  // A length equal to the limit is left as it is.
  EXPECT_THAT(Run(ScriptCmdAddClampedVectorXZ, {3, 0, 0, 4, 5}),
              ElementsAre(std::pair(44u, 3.0f), std::pair(52u, 4.0f)));
  // A length of 0 exceeds the limit of -1, but the result has to stay zero and not come from a
  // division by that length.
  EXPECT_THAT(Run(ScriptCmdAddClampedVectorXZ, {0, 0, 0, 0, -1}),
              ElementsAre(std::pair(44u, 0.0f), std::pair(52u, 0.0f)));
  // 2.4 and 3.2 as the console rounds them, toward zero.
  const float x = HostFloat((F32(3.0f) * F32(4.0f)) / F32(5.0f));
  const float z = HostFloat((F32(4.0f) * F32(4.0f)) / F32(5.0f));
  EXPECT_THAT(Run(ScriptCmdShortenVectorXZ, {3, 4, 1}),
              ElementsAre(std::pair(28u, x), std::pair(36u, z)));
  EXPECT_THAT(Run(ScriptCmdShortenVectorXZ, {3, 4, 5}),
              ElementsAre(std::pair(28u, 0.0f), std::pair(36u, 0.0f)));
  // A negative amount lengthens: 5 + 5 = 10 doubles the vector.
  EXPECT_THAT(Run(ScriptCmdShortenVectorXZ, {3, 4, -5}),
              ElementsAre(std::pair(28u, 6.0f), std::pair(36u, 8.0f)));
}

TEST_F(Vectors, DistancesFromTheScriptMachineToAnObject) {
  ScriptPlayerIndex = 1;
  PlayerRecords[1]->position->Set(1.0f, 10.0f, 1.0f, 1.0f);
  const Ptr<ObjectRecord> pool = New<ObjectRecord>(2);
  ObjectPools[0] = pool;
  pool[1]->position->Set(4.0f, -2.0f, 5.0f, 1.0f);
  slot = New<ScriptCommandSlot>();
  // Operand 0 stays 0 and selects pool 0, and operand 1 selects its second object.
  slot->operands[1]->value = 1;
  ScriptCmdGetDistanceToObject(slot);
  ScriptCmdGetDistanceToObjectXZ(slot);
  // The differences are 3, -12 and 4, which give 13; without the height, 3 and 4 give 5.
  EXPECT_THAT(stored, ElementsAre(std::pair(20u, 13.0f), std::pair(20u, 5.0f)));
}

}  // namespace
}  // namespace lifted
