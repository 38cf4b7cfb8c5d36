// Binding the table of counted lists: offsets become addresses once, and the table is recorded.

#include "lifted/pilot/steps/routines.h"
#include "lifted/system/debug/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

class ListTables : public GameTest {
 public:
  // A table of `offsets.size()` lists of length 3, whose offsets are `offsets`.
  Ptr<ListTable> NewTable(const std::vector<u32>& offsets) {
    const Ptr<ListTable> table = NewBytes(0x10 + 8 * u32(offsets.size()) + 8).As<ListTable>();
    table->count = u32(offsets.size());
    for (u32 j = 0; j < offsets.size(); ++j) {
      table->lists[j]->length = 3;
      table->lists[j]->list = offsets[j];
    }
    // A word past the last entry, which the binding must leave alone.
    table->lists[u32(offsets.size())]->list = 0x40;
    return table;
  }
  static std::vector<u32> Lists(Ptr<ListTable> table, u32 count) {
    std::vector<u32> lists;
    for (u32 j = 0; j <= count; ++j) lists.push_back(table->lists[j]->list);
    return lists;
  }
};

TEST_F(ListTables, TheOffsetsBecomeAddressesOnceAndEachCallRecordsTheTable) {
  const Ptr<ListTable> table = NewTable({0x20, 0x38});
  const u32 t = table.address;

  EXPECT_EQ(BindListTable(table), 1);
  EXPECT_EQ(ItemDefinitions.Load().address, t);
  EXPECT_EQ(table->bound, 1u);
  EXPECT_THAT(Lists(table, 2), ElementsAre(t + 0x20, t + 0x38, 0x40));

  const Ptr<ListTable> other = NewTable({});
  EXPECT_EQ(BindListTable(other), 1);
  EXPECT_EQ(other->bound, 1u);
  EXPECT_THAT(Lists(other, 0), ElementsAre(0x40));
  EXPECT_EQ(ItemDefinitions.Load().address, other.address);

  // Bound before: nothing is converted twice, but the table is recorded again.
  EXPECT_EQ(BindListTable(table), 1);
  EXPECT_THAT(Lists(table, 2), ElementsAre(t + 0x20, t + 0x38, 0x40));
  EXPECT_EQ(ItemDefinitions.Load().address, t);
}

TEST_F(ListTables, AnyBoundFlagIsGivenBackAsItStands) {
  const Ptr<ListTable> table = NewTable({0x20});
  table->bound = 7;
  EXPECT_EQ(BindListTable(table), 7);
  EXPECT_EQ(table->bound, 7u);
  EXPECT_THAT(Lists(table, 1), ElementsAre(0x20, 0x40));
}

}  // namespace
}  // namespace lifted
