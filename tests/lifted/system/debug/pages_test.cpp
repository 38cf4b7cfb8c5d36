/*
 * Checks the debug edit pages, from the page dispatcher DebugEditPage down to single editors, with
 * the row editors replaced by stubs. The fixture makes one machine current for player 1 and fills
 * the page table. A stub then plays the user: it runs in the middle of the page, changes the
 * scratch copy or the float buffer, and the test looks at what the page wrote back to the game's
 * records after it returned.
 */
#include "lifted/flow/boot/routines.h"
#include "lifted/library/stubs/routines.h"
#include "lifted/machine/stats/routines.h"
#include "lifted/mission/objects/routines.h"
#include "lifted/system/debug/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using testing::IsEmpty;

struct DebugPages : GameTest {
  DebugPages() {
    machine->player = 1;
    CurrentMachine = machine;
    // These are code addresses inside the page routine, one for each page. Page n takes entry n -
    // 1, which is why the first test swaps entry 0 to change what page 1 does.
    const u32 entries[7] = {0x2A8138, 0x2A8148, 0x2A8164, 0x2A82E0, 0x2A82F0, 0x2A8430, 0x2A84B8};
    for (i32 i = 0; i < 7; ++i) DebugEditPageTable[i] = entries[i];
  }

  const Ptr<MachineRecord> machine = New<MachineRecord>();
};

TEST_F(DebugPages, APageNumberOutOfRangeOnlyClearsTheLightingFlag) {
  const auto& floats = Stub(EditFloatEntriesNoWrap);
  const auto& lighting = Stub(DebugEditLighting);
  EXPECT_EQ(DebugEditPage(7), 1);
  EXPECT_EQ(LightingPageFlag, 1);
  EXPECT_EQ(lighting.size(), 1u);
  // 0 and 8 lie just outside the pages 1 to 7, and -1 is negative. The flag is raised again on
  // each pass because the call before it has cleared it.
  for (const i32 page : {0, 8, -1}) {
    LightingPageFlag = 1;
    EXPECT_EQ(DebugEditPage(page), 0);
    EXPECT_EQ(LightingPageFlag, 0);
  }
  EXPECT_THAT(floats, IsEmpty());
  DebugEditPage(2);
  EXPECT_THAT(floats, ElementsAre(FieldsAre(Ptr<void>(DebugFloatRows), 3)));
  // A word that leads out of the routine is a call.
  DebugEditPageTable[0] = ReturnOne.pc;
  EXPECT_EQ(DebugEditPage(1), 1);
}

TEST_F(DebugPages, TheCopyPagesWriteTheirCopyBackToTheMachineThatIsCurrentAfterwards) {
  const Ptr<MachineRecord> other = New<MachineRecord>();
  // Two marked bytes: the one at 0x10 is edited by the stub, while the one at 0x4FF is left alone
  // and shows that the far end of the specification is copied as well.
  machine->spec.As<u8>()[0x10] = 7;
  machine->spec.As<u8>()[0x4FF] = 9;
  Stub(EditFloatEntriesNoWrap, [&](Ptr<void> rows, i32 count) {
    EXPECT_EQ(rows, Ptr<void>(SpecificationRows));
    EXPECT_EQ(count, 22);
    DebugEditScratch->spec[0x10] = 8;
    // Changing the current machine inside the editor separates the source of the copy from its
    // destination. The other machine must end with 8 and 9, and the first must keep its 7.
    CurrentMachine = other;
    return 0;
  });
  DebugEditPage(3);
  EXPECT_EQ(other->spec.As<u8>()[0x10], 8);
  EXPECT_EQ(other->spec.As<u8>()[0x4FF], 9);
  EXPECT_EQ(machine->spec.As<u8>()[0x10], 7);

  const Ptr<i16> block = New<i16>(32);
  // The last of the 32 halfwords is not edited, so finding -5 there afterwards shows that the
  // write-back did not damage the end of the block.
  block[31] = -5;
  other->spec->animation_parameters = block;
  Stub(EditHalfEntries, [&](Ptr<void>, i32 count, Ptr<void>, i32 wrap) {
    EXPECT_EQ(count, 13);
    EXPECT_EQ(wrap, 0);
    DebugEditScratch->halfword_block.As<i16>()[0] = 77;
    return 0;
  });
  DebugEditPage(5);
  EXPECT_EQ(block[0], 77);
  EXPECT_EQ(block[31], -5);
}

TEST_F(DebugPages, TheIntegerWordsGoThroughFloats) {
  // The third word, 33554433, needs 26 bits and a float keeps 24, so it comes back as 33554432
  // although nobody edited it.
  const i32 words[8] = {12, -7, (1 << 25) + 1, 0, 1, 2, 3, 4};
  for (i32 k = 0; k < 8; ++k) DebugIntegerWords[k] = words[k];
  Stub(EditFloatEntriesNoWrap, [](Ptr<void>, i32 count) {
    EXPECT_EQ(count, 16);
    EXPECT_EQ(DebugEditScratch->floats[1], F32(-7.0f));
    // The way back cuts toward zero and saturates: 12.7 becomes 12, -0.5 becomes 0, and 3.0e9, too
    // large for a signed word, becomes 0x7FFFFFFF.
    DebugEditScratch->floats[0] = 12.7f;
    DebugEditScratch->floats[3] = -0.5f;
    DebugEditScratch->floats[4] = 3.0e9f;
    return 0;
  });
  DebugEditPage(6);
  EXPECT_EQ(DebugIntegerWords[0], 12);
  EXPECT_EQ(DebugIntegerWords[1], -7);
  EXPECT_EQ(DebugIntegerWords[2], 1 << 25);  // 24 significant bits
  EXPECT_EQ(DebugIntegerWords[3], 0);
  EXPECT_EQ(DebugIntegerWords[4], 0x7FFFFFFF);
}

TEST_F(DebugPages, TheParameterGroupsAreEditedAsWordsAndCutBackToTheirFields) {
  // Three groups of 14 bytes each, so group 1 starts at 14 and group 2 at 28. Their fields are
  // bytes and signed halfwords.
  const Ptr<u8> groups = NewBytes(42).As<u8>();
  machine->spec->param_groups = groups;
  groups[14 + 3] = 200;
  groups.As<i16>(28 + 8)[0] = -1;
  groups.As<i16>(10)[0] = 300;
  Stub(EditWordEntries, [](Ptr<void> rows, i32 count, Ptr<void>, i32 wrap) {
    EXPECT_EQ(rows, Ptr<void>(ParamGroupRows));
    EXPECT_EQ(count, 54);
    EXPECT_EQ(wrap, 0);
    EXPECT_EQ(ParamEditBuffer[0], 300);  // group 0's +10 first
    EXPECT_EQ(ParamEditBuffer[8], 200);  // group 1's +3
    EXPECT_EQ(ParamEditBuffer[17], -1);  // group 2's +8
    // Both values are too wide for their fields. The byte at 17 keeps 0xFF of 0x1FF, and the
    // halfword at 12 keeps 0x2345 of 0x12345.
    ParamEditBuffer[8] = 0x1FF;
    ParamEditBuffer[1] = 0x12345;
    return 0;
  });
  DebugEditParamGroups();
  EXPECT_EQ(groups[17], 0xFF);
  EXPECT_EQ(groups.As<i16>(12)[0], 0x2345);
  EXPECT_EQ(groups.As<i16>(36)[0], -1);
  EXPECT_EQ(groups.As<i16>(10)[0], 300);

  const auto& builds = Stub(ComputeMachineStats);
  const auto& floats = Stub(EditFloatEntriesNoWrap);
  DebugEditPage(4);
  EXPECT_THAT(floats, ElementsAre(FieldsAre(Ptr<void>(MachineBuildRows), 55)));
  EXPECT_THAT(builds, ElementsAre(FieldsAre(Ptr<MachineSpecification>(&machine->spec),
                                            Ptr<AssemblyRecord>(&Assemblies[1]),
                                            Ptr<PlayerProfileRecord>(&PlayerProfiles[1]))));
}

TEST_F(DebugPages, AWeaponItemsRowsPointIntoItsParameterRecord) {
  const Ptr<u8> definitions = NewBytes(16 + 8 * 4).As<u8>();
  const Ptr<u8> parameters = NewBytes(256).As<u8>();
  ItemDefinitions = definitions;
  // Definitions are 8 bytes each after a 16-byte head, so definition 3 starts at 40 and its second
  // word, at 44, holds the address of the parameter record.
  definitions.As<u32>(20 + 3 * 8)[0] = parameters.address;
  machine->weapon_slot = 2;
  const Ptr<WeaponItem> item = &machine->spec->weapon_items[2];
  item->definition = 3;
  item->kind = 6;
  item->unk68 = 40;
  item->unk6A = -3;
  const auto& floats = Stub(EditFloatEntriesNoWrap, [](Ptr<void>, i32) {
    WeaponKind6Floats[0] = 12.7f;
    WeaponKind6Floats[1] = -0.5f;
    return 0;
  });
  DebugEditWeaponKind0(machine);  // not its kind
  EXPECT_THAT(floats, IsEmpty());
  parameters.As<F32>(152)[0] = 2.5f;
  DebugEditWeaponKind6(machine);
  EXPECT_THAT(floats, ElementsAre(FieldsAre(Ptr<void>(WeaponKind6Rows), 14)));
  // The rows run in threes, each 64 bytes after the last: 24, 88, 152 are one field in parameter
  // groups 0, 1 and 2. Kind 0 below has rows for group 3 too, at 216.
  const i32 targets[12] = {24, 88, 152, 28, 92, 156, 20, 84, 148, 32, 96, 160};
  for (i32 r = 0; r < 12; ++r) {
    EXPECT_EQ(WeaponKind6Rows[r]->target.Load(), Ptr<void>(parameters + targets[r])) << r;
  }
  EXPECT_EQ(item->unk68, 12);
  EXPECT_EQ(item->unk6A, 0);
  EXPECT_EQ(parameters.As<F32>(216)[0], F32(2.5f));  // group 2 over group 3

  item->kind = 0;
  item->unk68 = 40;
  Stub(EditFloatEntriesNoWrap, [](Ptr<void> rows, i32 count) {
    EXPECT_EQ(rows, Ptr<void>(WeaponKind0Rows));
    EXPECT_EQ(count, 18);
    EXPECT_EQ(WeaponKind0Floats[0], F32(40.0f));
    return 0;
  });
  DebugEditWeaponKind0(machine);
  const i32 kind0[16] = {24, 88, 152, 216, 28, 92, 156, 220, 20, 84, 148, 212, 32, 96, 160, 224};
  for (i32 r = 0; r < 16; ++r) {
    EXPECT_EQ(WeaponKind0Rows[r]->target.Load(), Ptr<void>(parameters + kind0[r])) << r;
  }
  EXPECT_EQ(item->unk68, 40);
  item->definition = 0;
  // With definition 0 the routine must leave this row's target as it finds it, so the null put
  // here has to survive the call.
  WeaponKind0Rows[0]->target = nullptr;
  DebugEditWeaponKind0(machine);
  EXPECT_EQ(WeaponKind0Rows[0]->target.Load(), Ptr<void>(nullptr));
}

}  // namespace
}  // namespace lifted
