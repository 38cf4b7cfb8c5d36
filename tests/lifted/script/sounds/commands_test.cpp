// The commands that place sound points and heights: raw copies of their operands, one record each.

#include "lifted/script/sounds/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

class SoundCommands : public GameTest {
 public:
  // Operands are raw words, so a float has to come through Bits. The opcode only has to be nonzero
  // for its clearing to show.
  Ptr<ScriptCommandSlot> Queued(const std::vector<u32>& values) {
    const Ptr<ScriptCommandSlot> slot = New<ScriptCommandSlot>();
    slot->opcode = 0x33;
    for (size_t i = 0; i < values.size(); ++i) slot->operands[u32(i)]->value = values[i];
    return slot;
  }
  static u32 Bits(double value) { return GuestFloat(value).bits; }
};

// Operand 0 is the slot, 1 to 3 the position and 4 the radius. Starting from a count of 2 shows
// that the record goes to index 2. The value 0x7FC00001 is a NaN, which never equals itself, so
// the fields are compared as bits, and a copy that altered its payload would be caught.
TEST_F(SoundCommands, APointIsAppendedWithTheOperandsBitsAndTheCommandFinishes) {
  SoundPointCount = 2;
  const Ptr<ScriptCommandSlot> slot = Queued({7, Bits(1.5), 0x7FC00001, Bits(-3), Bits(12)});
  ScriptCmdAddSoundPoint(slot);
  EXPECT_EQ(slot->opcode, 0u);
  EXPECT_EQ(SoundPointCount, 3);
  const Ptr<SoundPoint> point = &SoundPointTable[2];
  EXPECT_EQ(point->position->x.Load().bits, Bits(1.5));
  EXPECT_EQ(point->position->y.Load().bits, 0x7FC00001u);
  EXPECT_EQ(point->position->z.Load().bits, Bits(-3));
  EXPECT_EQ(point->slot, 7);
  EXPECT_EQ(point->radius.Load().bits, Bits(12));
}

// The operands come as slot, height and range, and the first record goes to index 0.
TEST_F(SoundCommands, AHeightIsAppendedWithTheOperandsBitsAndTheCommandFinishes) {
  const Ptr<ScriptCommandSlot> slot = Queued({9, Bits(40), Bits(8)});
  ScriptCmdAddSoundHeight(slot);
  EXPECT_EQ(slot->opcode, 0u);
  EXPECT_EQ(SoundHeightCount, 1);
  EXPECT_EQ(SoundHeightTable[0]->height.Load().bits, Bits(40));
  EXPECT_EQ(SoundHeightTable[0]->slot, 9);
  EXPECT_EQ(SoundHeightTable[0]->range.Load().bits, Bits(8));
}

// The game would write the 65th point over the first height, and the 17th height over what follows.
TEST_F(SoundCommands, AFullTableTakesNothingMoreAndTheCommandStillFinishes) {
  // Only the counts are raised. The records stay zero, so a stray write is easy to see.
  SoundPointCount = kSoundPoints;
  SoundHeightCount = kSoundHeights;
  const Ptr<ScriptCommandSlot> point = Queued({7, Bits(1), Bits(2), Bits(3), Bits(4)});
  const Ptr<ScriptCommandSlot> height = Queued({9, Bits(40), Bits(8)});
  ScriptCmdAddSoundPoint(point);
  ScriptCmdAddSoundHeight(height);
  EXPECT_EQ(point->opcode, 0u);
  EXPECT_EQ(height->opcode, 0u);
  EXPECT_EQ(SoundPointCount, kSoundPoints);
  EXPECT_EQ(SoundHeightCount, kSoundHeights);
  // The range takes in the first height, where a point too many would land, and one 16-byte record
  // beyond the last, where a height too many would.
  EXPECT_EQ(HostBytes(&SoundHeightTable[0], 16 * (kSoundHeights + 1)),
            std::vector<u8>(16 * (kSoundHeights + 1)));
}

}  // namespace
}  // namespace lifted
