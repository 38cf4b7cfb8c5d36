// The element routines that set the GS state between elements.
#include <tuple>

#include "elements_fixture.h"
#include "lifted/records/menu.h"

namespace lifted {
namespace {

using ElementGsState = GameTest;

// The four routines share one table because each is expected to make a single write, so running
// them one after another must leave four records in total. A routine that wrote a second register
// would push the final count past 4.
TEST_F(ElementGsState, EachOneRegisterRoutineWritesItsRegisterAndNothingElse) {
  const struct {
    Fn<void(Ptr<Menu2DElement>)> routine;
    u64 gs_register;
    u64 value;
  } kCases[] = {
      {MenuBlendNormal, 0x42, 0x44},
      {MenuBlendAdditive, 0x42, 0x48},
      {MenuDepthTestGreater, 0x47, 0x70000},
      {MenuDepthTestAlways, 0x47, 0x30000},
  };
  // The reference follows the recorded calls as they grow, so back() after a routine runs is the
  // write that routine just made.
  const auto& writes = Stub(MenuGsRegisterWrite);
  const Ptr<Menu2DElement> element = New<Menu2DElement>();
  for (const auto& c : kCases) {
    c.routine(element);
    EXPECT_EQ(writes.back(), std::make_tuple(c.gs_register, c.value));
  }
  EXPECT_EQ(writes.size(), 4u);
  EXPECT_EQ(HostBytes(element, kMenu2DElementBytes), std::vector<u8>(kMenu2DElementBytes));
}

TEST_F(ElementGsState, TheRestoreSetsTheFixedStateThenBothScissorsAsTheirEntriesName) {
  const auto& writes = Stub(MenuGsRegisterWrite);
  const Ptr<GsRegisterPair> first(0x45FDA0);
  const Ptr<GsRegisterPair> second(0x45FE90);
  // The restore takes the register number as well as the value from these two entries, so both
  // fields are planted at their fixed addresses before the call.
  first->value = 0x01BF00000027F;
  first->reg = 0x40;
  second->value = 0x00DF0000027F;
  second->reg = 0x41;

  MenuGsStateRestore(New<Menu2DElement>());
  EXPECT_THAT(writes,
              ElementsAre(FieldsAre(0x14, 0), FieldsAre(0x42, 0x48), FieldsAre(0x47, 0x7000F),
                          FieldsAre(0x40, 0x01BF00000027F), FieldsAre(0x41, 0x00DF0000027F)));
}

}  // namespace
}  // namespace lifted
