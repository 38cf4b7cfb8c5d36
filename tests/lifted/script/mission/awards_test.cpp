// Item awards, profile flags, the exit with parameters, the cutscene projection scale and the
// point parameters.
#include "lifted/flow/boot/main_data.h"
#include "lifted/records/game_mode.h"
#include "lifted/records/mission.h"
#include "lifted/records/profile.h"
#include "lifted/script/mission/routines.h"
#include "lifted/system/debug/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

// Checks script commands that write to fixed game records: the award list, the first player
// profile, the exit's parameters, the projection matrix and the point parameters. A test builds a
// command slot with Slot, runs the command on it and reads the records back. Operands are 32-bit
// words, so a float goes in as its bit pattern, made by Bits. Slot gives a nonzero opcode, so a
// command that clears it on finishing can be seen to do so.
class Awards : public GameTest {
 public:
  Ptr<ScriptCommandSlot> Slot(const std::vector<u32>& values) {
    const Ptr<ScriptCommandSlot> slot = New<ScriptCommandSlot>();
    slot->opcode = 0xC0;
    for (size_t i = 0; i < values.size(); ++i) slot->operands[i32(i)]->value = values[i];
    return slot;
  }
  static u32 Bits(double value) { return GuestFloat(value).bits; }
};

TEST_F(Awards, AwardsAreQueuedAndCounted) {
  // Group and item are kept as bytes: 0x103 leaves 3 and 0x207 leaves 7.
  ScriptCmdQueueItemAward(Slot({0x103, 0x207}));
  ScriptCmdQueueItemAward(Slot({4, 9}));
  EXPECT_EQ(ItemAwardCount, 2);
  EXPECT_EQ(ItemAwardList[0]->group, 3);
  EXPECT_EQ(ItemAwardList[0]->item, 7);
  EXPECT_EQ(ItemAwardList[1]->item, 9);
  EXPECT_EQ(PlayerProfiles[0]->unk40, 2u);
}

// The game would write the 17th award past the list.
TEST_F(Awards, AFullAwardListTakesNoMore) {
  ItemAwardCount = kItemAwards;
  ScriptCmdQueueItemAward(Slot({1, 1}));
  EXPECT_EQ(ItemAwardCount, kItemAwards);
  EXPECT_EQ(HostBytes(&ItemAwardList[kItemAwards - 1] + 1, 4), std::vector<u8>(4));
  // The profile's counter rises even though the list took nothing, so the two counts can differ.
  EXPECT_EQ(PlayerProfiles[0]->unk40, 1u);
}

TEST_F(Awards, ProfileFlagsAreSetBitByBit) {
  ScriptCmdSetProfileFlag(Slot({0}));
  // Flag 13 lies in byte 13 / 8 = 1 at bit 13 % 8 = 5, hence the 0x20 below.
  ScriptCmdSetProfileFlag(Slot({13}));
  ScriptCmdSetProfileFlag(Slot({u32(-3)}));
  ScriptCmdSetProfileFlag(Slot({128}));  // past the flags, where the mission marks lie
  EXPECT_EQ(PlayerProfiles[0]->flag_bits[0], 0x01);
  EXPECT_EQ(PlayerProfiles[0]->flag_bits[1], 0x20);
  EXPECT_EQ(PlayerProfiles[0]->mission_marks[0], 0);
  EXPECT_EQ(HostBytes(Ptr<u8>(&PlayerProfiles[0]->flag_bits[0]).PlusBytes(-4), 4),
            std::vector<u8>(4));
}

TEST_F(Awards, AnExitWithParametersWritesAllEvenWhenOneIsPending) {
  GameModeFlags->result_code = 1;
  Match->mission = 4;
  ScriptCmdExitToMissionWithParams(Slot({9, 11, 12, 13, 14, 15, 0x1FE}));
  EXPECT_EQ(Match->mission, 9);
  // Operand 1 lands in word 0 and operand 3 in word 2; word 3 is skipped, so operands 4 and 5 land
  // in words 4 and 5.
  const Ptr<i32> block(0x301FF0);
  EXPECT_EQ(block[0], 11);
  EXPECT_EQ(block[2], 13);
  EXPECT_EQ(block[3], 0);
  EXPECT_EQ(block[4], 14);
  EXPECT_EQ(block[5], 15);
  EXPECT_EQ(*Ptr<u8>(0x302014), 0xFE);
}

TEST_F(Awards, TheCutsceneScaleSetsTheProjectionsTwoScales) {
  ProjectionMatrix->rows[0]->y = 7.0f;
  const Ptr<ScriptCommandSlot> slot = Slot({Bits(512)});
  SetCutsceneFov(slot);
  EXPECT_EQ(slot->opcode, 0u);
  EXPECT_EQ(HostFloat(ProjectionMatrix->rows[0]->x), 512.0f);
  // The y scale is half the x scale: 512 gives 256.
  EXPECT_EQ(HostFloat(ProjectionMatrix->rows[1]->y), 256.0f);
  EXPECT_EQ(HostFloat(ProjectionMatrix->rows[0]->y), 7.0f);
}

TEST_F(Awards, ThePointParametersAreFilled) {
  ScriptCmdSetPointParams(Slot({Bits(1), Bits(2), Bits(3), Bits(4), Bits(5), 6}));
  const Ptr<u8> block(0x2FCE70);
  EXPECT_EQ(block[2], 1);
  EXPECT_EQ(HostFloats(block.As<Vec4>(0x20)), (std::vector<float>{1, 2, 3, 1}));
  EXPECT_EQ(HostFloats(block.As<F32>(0x30), 2), (std::vector<float>{4, 5}));
  // The fourth value is stored twice, here and at 0x30.
  EXPECT_EQ(HostFloats(block.As<F32>(0x0C), 1), (std::vector<float>{4}));
  EXPECT_EQ(*block.As<i32>(0x38), 6);
}

}  // namespace
}  // namespace lifted
