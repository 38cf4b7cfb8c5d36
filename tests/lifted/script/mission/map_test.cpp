// Map markers and the map's object bits from scripts.
#include "lifted/hud/message_box/records.h"
#include "lifted/script/mission/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

// Checks the two script commands that feed the map: one appends a marker to a counted list, the
// other sets bits in a set of 1024 objects. Both finish in one call and write to global tables,
// which the tests read back. For numbers that do not fit, the tests look at the bytes around the
// tables, which must still be zero.
class MapCommands : public GameTest {
 public:
  Ptr<ScriptCommandSlot> Slot(const std::vector<u32>& values) {
    const Ptr<ScriptCommandSlot> slot = New<ScriptCommandSlot>();
    slot->opcode = 0x90;
    for (size_t i = 0; i < values.size(); ++i) slot->operands[i32(i)]->value = values[i];
    return slot;
  }
  static u32 Bits(double value) { return GuestFloat(value).bits; }
};

TEST_F(MapCommands, AMarkerIsAppendedAndKeepsTheShownByteItFound) {
  MapMarkerCount = 3;
  MapMarkerTable[3]->shown = 0;
  // The last two operands are cut to bytes: 0x107 gives kind 7, and 0x100 gives 0 for always_shown
  // although the word is not zero.
  const Ptr<ScriptCommandSlot> slot = Slot({Bits(1), Bits(2), Bits(3), 0x107, 0x100});
  ScriptCmdAddMapMarker(slot);
  EXPECT_EQ(slot->opcode, 0u);
  EXPECT_EQ(MapMarkerCount, 4);
  EXPECT_EQ(MapMarkerTable[3]->kind, 7);
  EXPECT_EQ(MapMarkerTable[3]->shown, 0);
  EXPECT_EQ(MapMarkerTable[3]->always_shown, 0);
  EXPECT_EQ(HostFloats(&MapMarkerTable[3]->position), (std::vector<float>{1, 2, 3, 1}));
}

// The game would write the 33rd over the world markers behind the list.
TEST_F(MapCommands, AFullMarkerListTakesNoMore) {
  MapMarkerCount = 32;
  ScriptCmdAddMapMarker(Slot({Bits(1), Bits(2), Bits(3), 1, 1}));
  EXPECT_EQ(MapMarkerCount, 32);
  EXPECT_EQ(HostBytes(&MapMarkerTable[32], 32), std::vector<u8>(32));
}

TEST_F(MapCommands, ObjectBitsAreSetForEveryOperandButNone) {
  // An operand of -1 names no object, so a script can fill fewer than 16.
  std::vector<u32> values(16, u32(-1));
  values[0] = 3;
  values[5] = 12;
  values[15] = 1023;
  MapObjectBits0[1] = 0x01;
  ScriptCmdSetMapObjectBits(Slot(values));
  EXPECT_EQ(MapObjectBits0[0], 0x08);
  // Object 12 is bit 4 of byte 1, so its 0x10 joins the 0x01 that was already there.
  EXPECT_EQ(MapObjectBits0[1], 0x11);
  EXPECT_EQ(MapObjectBits0[127], 0x80);
}

// The game would set bits before the set or past it.
TEST_F(MapCommands, NumbersOutsideTheSetArePassedOver) {
  std::vector<u32> values(16, u32(-1));
  values[0] = u32(-8);
  values[1] = 1024;
  ScriptCmdSetMapObjectBits(Slot(values));
  // Four bytes are checked on either side of the 128 of the set: -8 would fall in byte -1 and 1024
  // in byte 128.
  EXPECT_EQ(HostBytes(Ptr<u8>(&MapObjectBits0[0]).PlusBytes(-4), 4 + 128 + 4),
            std::vector<u8>(136));
}

}  // namespace
}  // namespace lifted
