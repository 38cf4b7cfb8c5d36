// The current stored assembly handed to the assembly limits with the slots' part records.

#include "lifted/menu/machine_view/routines.h"
#include "lifted/menu/part_rules/routines.h"
#include "lifted/menu/text/routines.h"
#include "lifted/records/profile.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using AssemblyTest = GameTest;

TEST_F(AssemblyTest, TheCurrentRowAndTheSlotRecordsGoToTheCheckWhoseAnswerComesBack) {
  std::vector<i32> parts;
  std::vector<u32> records;
  const Ptr<char> why = NewString("too heavy");
  // Both arrays are copied while the call is running, so the checks below do not depend on the
  // arguments staying valid after it returns.
  Stub(AssemblyCheckText, [&](Ptr<i32> assembly, Ptr<Ptr<void>> list) {
    for (i32 k = 0; k < 15; ++k) parts.push_back(assembly[k]);
    for (i32 k = 0; k < 15; ++k) records.push_back(Ptr<void>(list[k]).address);
    return why;
  });
  for (i32 k = 0; k < 15; ++k) {
    // Row 1 holds 100 to 114 and row 2 holds 200 to 214, so a wrongly chosen row would show in the
    // values.
    PlayerData[0]->class_file_rows[1][k] = 100 + k;
    PlayerData[0]->class_file_rows[2][k] = 200 + k;  // at 0x4825F8
  }
  // A slot holding -1 is passed on as it is, and its record pointer is still expected in the list.
  PlayerData[0]->class_file_rows[2][0] = -1;
  PlayerData[0]->class_file_row = 2;

  EXPECT_EQ(CheckCurrentAssembly(), why);
  EXPECT_EQ(Ptr<i32>(PlayerData[0]->class_file_rows[2]).address, 0x4825F8u);
  EXPECT_THAT(
      parts, ElementsAre(-1, 201, 202, 203, 204, 205, 206, 207, 208, 209, 210, 211, 212, 213, 214));
  // The records are unevenly spaced (0xA0 bytes, then 0xB0, then 0xC0), so no single stride would
  // give these addresses.
  EXPECT_THAT(records, ElementsAre(0x4829D0, 0x482A70, 0x482B20, 0x482BE0, 0x482CB0, 0x482D40,
                                   0x482E10, 0x482EA0, 0x482F30, 0x482FC0, 0x483060, 0x483100,
                                   0x4831A0, 0x483230, 0x4832E0));
}

TEST_F(AssemblyTest, APassingAssemblyGivesNoText) {
  Stub(AssemblyCheckText);
  EXPECT_EQ(CheckCurrentAssembly().address, 0u);
}

}  // namespace
}  // namespace lifted
