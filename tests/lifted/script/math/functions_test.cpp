// The script's functions, each stored into the variable that its result operand names.
#include "lifted/library/format/routines.h"
#include "lifted/library/math/routines.h"
#include "lifted/render/objects/routines.h"
#include "lifted/script/math/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

// Checks that script functions pass their operands on in the right order and store into the
// operand after their inputs. Integer and float stores go into one list as doubles, which hold
// both kinds exactly, with the offset from the latest slot. That slot has to be built before the
// command runs, as the stubs measure from it.
class MathCommands : public GameTest {
 public:
  MathCommands() {
    Stub(ScriptStoreFloat, [this](Ptr<ScriptValue> at, F32 v) {
      stored.push_back({at.address - slot.address, double(HostFloat(v))});
    });
    Stub(ScriptStoreInt, [this](Ptr<ScriptValue> at, i32 v) {
      stored.push_back({at.address - slot.address, double(v)});
    });
  }
  Ptr<ScriptCommandSlot> Slot(const std::vector<u32>& values) {
    slot = New<ScriptCommandSlot>();
    slot->opcode = 0xA0;
    for (size_t i = 0; i < values.size(); ++i) slot->operands[i32(i)]->value = values[i];
    return slot;
  }
  static u32 Bits(double value) { return GuestFloat(value).bits; }
  Ptr<ScriptCommandSlot> slot;
  std::vector<std::pair<u32, double>> stored;  // operand address in the slot, value
};

TEST_F(MathCommands, AngleFunctionsStoreTheirResults) {
  Stub(FloatSine, [](F32 x) { return x + 1.0f; });
  Stub(FloatCosine, [](F32 x) { return x + 2.0f; });
  Stub(FloatArcTangent2, [](F32 y, F32 x) { return y - x; });
  ScriptCmdSine(Slot({Bits(0.5)}));
  ScriptCmdCosine(Slot({Bits(0.5)}));
  ScriptCmdArcTangent2(Slot({Bits(3), Bits(1)}));
  EXPECT_EQ(slot->opcode, 0u);
  EXPECT_THAT(stored, ElementsAre(std::pair(12u, 1.5), std::pair(12u, 2.5), std::pair(20u, 2.0)));
}

TEST_F(MathCommands, APointIsProjectedAndItsThreeValuesStored) {
  // The factor of 16 makes the projected values differ from the inputs; 1.5 becomes 24. The
  // command stores x, y and z in operands 3 to 5 as they come and leaves w out.
  Stub(ProjectToScreen, [](Ptr<Vec4> point, Ptr<IntVec4> screen) {
    screen->Set(Trunc(point->x * 16.0f), Trunc(point->y * 16.0f), Trunc(point->z * 16.0f),
                Trunc(point->w));
  });
  ScriptCmdProjectPointToScreen(Slot({Bits(1.5), Bits(2), Bits(3)}));
  EXPECT_THAT(stored,
              ElementsAre(std::pair(28u, 24.0), std::pair(36u, 32.0), std::pair(44u, 48.0)));
}

TEST_F(MathCommands, ARandomIntegerIsTheDrawModuloTheBound) {
  i32 draws = 0;
  // The draws are 1000, 1007 and 1014. 1007 modulo -5 is 2, because the remainder takes the sign
  // of the draw, and 1014 modulo 100 is 14.
  Stub(RandomNext, [&] { return 1000 + 7 * draws++; });
  ScriptCmdRandomInt(Slot({1}));
  ScriptCmdRandomInt(Slot({u32(-5)}));
  ScriptCmdRandomInt(Slot({100}));
  EXPECT_EQ(draws, 3);
  EXPECT_THAT(stored, ElementsAre(std::pair(12u, 0.0), std::pair(12u, 2.0), std::pair(12u, 14.0)));
}

// The game traps on a bound of 0.
TEST_F(MathCommands, ARandomIntegerOfABoundOfZeroIsZeroAndStillDraws) {
  i32 draws = 0;
  Stub(RandomNext, [&] { return ++draws; });
  ScriptCmdRandomInt(Slot({0}));
  // The draw still happens, so a bound of 0 moves the random sequence on just like any other
  // bound.
  EXPECT_EQ(draws, 1);
  EXPECT_THAT(stored, ElementsAre(std::pair(12u, 0.0)));
  EXPECT_EQ(slot->opcode, 0u);
}

}  // namespace
}  // namespace lifted
