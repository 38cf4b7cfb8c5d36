/*
 * Fills a record so that its load sums meet its three capacities exactly, then changes a few
 * values at a time and looks at which failures are reported. CollectCheckFailures also tidies the
 * record it checks, clearing some slots and copying others, so what a test sees later depends on
 * the calls made before. NormalizeAssembly is also called directly where only that tidying
 * matters.
 */
#include "lifted/system/assembly/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

struct AssemblyChecks : GameTest {
  // Every slot filled, each part loading 10 of the first and 5 of the second kind.
  AssemblyChecks() {
    for (i32 slot = 0; slot < AssemblyRecord::kSlotCount; ++slot) {
      // Counting from 1 keeps the numbers off 0, which stands for an empty slot. Slot 10 therefore
      // holds part 11.
      assembly->part_ids[slot] = static_cast<i16>(slot + 1);
      Loads(slot)->first = 10;
      Loads(slot)->second = 5;
    }
    assembly->slot6_capacity = 130;  // 13 parts of 10
    assembly->slot1_capacity = 20;   // slots 2, 9, 12 and 13
    // This limit is on the second kind of load: 13 parts of 5.
    assembly->slot3_capacity = 65;
  }

  Ptr<PartLoads> Loads(i32 slot) const {
    return assembly.As<PartLoads>(static_cast<i32>(AssemblyRecord::kSlotOffsets[slot]));
  }

  // Initialised before the constructor's body runs, which fills it.
  const Ptr<AssemblyRecord> assembly = New<AssemblyRecord>();
};

TEST_F(AssemblyChecks, AnEmptyRecordFailsEveryCheck) {
  const Ptr<AssemblyRecord> empty = New<AssemblyRecord>();
  // All four failures at once. The capacity checks fail here at 0 against 0, although a filled
  // record passes when sum and capacity are equal.
  EXPECT_EQ(CollectCheckFailures(empty), 0xFu);
}

TEST_F(AssemblyChecks, EachLimitPassesAtItsSumAndFailsOneBelow) {
  EXPECT_EQ(CollectCheckFailures(assembly), 0u);
  const struct {
    Ptr<u16> limit;
    u32 failure;
  } limits[] = {{&assembly->slot6_capacity, kSlot6Overloaded},
                {&assembly->slot1_capacity, kSlot1Overloaded},
                {&assembly->slot3_capacity, kSlot3Overloaded}};
  for (const auto& limit : limits) {
    *limit.limit = *limit.limit - 1;
    EXPECT_EQ(CollectCheckFailures(assembly), limit.failure);
    *limit.limit = *limit.limit + 1;
  }
  // A negative part number is a part all the same.
  assembly->part_ids[5] = -4;
  EXPECT_EQ(CheckRequiredSlots(assembly), 1);
}

TEST_F(AssemblyChecks, ASlot3PartOfType3Or4ClearsAndExcusesSlot4) {
  for (const u8 type : {3, 4}) {
    // Filled again in each round, because the check below clears it.
    assembly->part_ids[4] = 5;
    assembly->slot3_type = type;
    EXPECT_EQ(CollectCheckFailures(assembly), 0u);
    EXPECT_EQ(assembly->part_ids[4], 0);
  }
  assembly->slot3_type = 2;
  // Slot 4 is still empty from the loop, and type 2 does not excuse it.
  EXPECT_EQ(CollectCheckFailures(assembly), kMissingRequiredSlot);
}

TEST_F(AssemblyChecks, Slots12And13NeedASlot2PartOfType0) {
  assembly->slot2_type = 1;
  NormalizeAssembly(assembly);
  EXPECT_EQ(assembly->part_ids[12], 0);
  EXPECT_EQ(assembly->part_ids[13], 0);
  EXPECT_EQ(Loads(12)->first, 10);  // the data stays
}

TEST_F(AssemblyChecks, APairedPartFillsBothSlotsAndIsCountedOnce) {
  // Only in slot 10.
  assembly->part_ids[11] = 0;
  assembly->slot10_paired = 1;
  Loads(10)->first = 20;
  Loads(10)->second = 10;
  EXPECT_EQ(CollectCheckFailures(assembly), 0u);  // 110 + 20 and 55 + 10: slot 11 is not counted
  EXPECT_EQ(assembly->part_ids[11], 11);
  EXPECT_EQ(Loads(11)->first, 20);
  EXPECT_EQ(assembly->slot11_paired, 1);
  Loads(10)->first = 21;
  // One more than the limit: 110 + 21 is 131 against 130.
  EXPECT_EQ(CheckSlot6Capacity(assembly), 0);

  // In both slots, different: slot 11's wins, and a second pass changes nothing.
  assembly->part_ids[11] = 40;
  Loads(11)->first = 1;
  NormalizeAssembly(assembly);
  EXPECT_EQ(assembly->part_ids[10], 40);
  EXPECT_EQ(Loads(10)->first, 1);
  NormalizeAssembly(assembly);
  EXPECT_EQ(assembly->part_ids[10], 40);
  EXPECT_EQ(assembly->part_ids[11], 40);
}

}  // namespace
}  // namespace lifted
