/*
 * Checks which addresses reach the IOP's RAM and how its allocator hands out and takes back
 * blocks. The cases work on the fixture's vm, either directly or through library exports by way of
 * Call, and both routes share one arena that starts at 0x10000. A bad access ends the run, so
 * StopText runs it and returns the message to compare.
 */
#include "fixture.h"

namespace ps2host::iop {
namespace {

using IopMemory = IopTest;

TEST_F(IopMemory, MirrorsReachRamAndEverythingElseEndsTheRun) {
  vm.Write<u32>(0x1235, 0xAABBCCDD);
  // RAM is 2 MB and repeats up to 0x800000, so 0x00601235 is its fourth copy. The address is odd
  // on purpose: unaligned access works as well.
  for (const u32 mirror : {0x80001235, 0xA0001235, 0x00201235u, 0x00601235u}) {
    EXPECT_EQ(vm.Read<u32>(mirror), 0xAABBCCDD);
  }
  EXPECT_EQ(vm.Read<u32>(0x1FFFFC) + vm.Read<u16>(0x1FFFFE) + vm.Read<u8>(0x1FFFFF), 0u);

  // A word at 0x1FFFFD would need one byte beyond RAM. It is refused, not continued in the mirror
  // that starts at 0x200000.
  for (const u32 bad : {0x1FFFFD, 0x800000, 0x1F800000}) {
    EXPECT_THAT(StopText([&] { vm.Read<u32>(bad); }), HasSubstr("a read of"));
  }
  vm.current_pc = 0x44;
  EXPECT_EQ(StopText([&] { vm.Write<u16>(0x1FFFFF, 7); }),
            "IOP: a write of 0x00000007 to 0x001FFFFF (IOP hardware or unmapped), by the "
            "instruction at 0x00000044 (in a handler)");
}

TEST_F(IopMemory, FreedBlocksMergeAndComeBackZeroed) {
  // Sizes round up to 16: 1 takes 16 bytes, 17 takes 32 and 16 stays, which puts b at 0x10010 and
  // c at 0x10030.
  const u32 a = vm.AllocMemory(1), b = vm.AllocMemory(17), c = vm.AllocMemory(16);
  EXPECT_THAT((Words{a, b, c}), ElementsAre(0x10000, 0x10010, 0x10030));
  vm.Write<u32>(b, 5);

  vm.FreeMemory(b + 16);  // not a block's start
  vm.FreeMemory(b);
  vm.FreeMemory(a);
  // This is the largest free block, the tail behind c, and not the total: the 48 bytes freed in
  // front of c do not count.
  EXPECT_EQ(Call("sysmem", 8), 0x170000 - 0x40);
  // Fits at a only if the 16 and 32 freed bytes became one block.
  EXPECT_EQ(vm.AllocMemory(48), a);
  EXPECT_EQ(vm.Read<u32>(b), 0u);

  vm.FreeMemory(a);
  Call("sysmem", 5, {c});  // merges on both sides
  EXPECT_EQ(Call("sysmem", 4, {0, 0x170000}), 0x10000);
  EXPECT_EQ(vm.AllocMemory(16), 0u);
}

// Rounding 0xFFFFFFF8 up to 16 wraps to 0, which must not pass for a tiny request. If an empty
// block had the address of the next one, freeing it would give away the live block.
TEST_F(IopMemory, OddSizesNeverShareOrInventABlock) {
  EXPECT_EQ(vm.AllocMemory(0xFFFFFFF8), 0u);
  const u32 empty = vm.AllocMemory(0), live = vm.AllocMemory(64);
  vm.FreeMemory(empty);
  EXPECT_NE(vm.AllocMemory(64), live);
}

// The text has more than four characters and only four bytes are left at kNearEnd, so the fifth
// byte is the first one outside, at 0x200000. The message names that byte and not the start of the
// copy. Both directions are covered, as are lengths so large that adding them to the address would
// wrap.
TEST_F(IopMemory, CopiesThatLeaveRamAreBadAccesses) {
  constexpr u32 kNearEnd = 0x1FFFFC;
  const u32 text = PlaceText("too long");
  const struct {
    const char* library;
    i32 index;
    Words arguments;
    const char* access;
  } kCases[] = {
      {"sysclib", 11, {text, kNearEnd, 5}, "a read of 0x00200000"},
      {"sysclib", 12, {text, kNearEnd, 5}, "a read of 0x00200000"},
      {"sysclib", 12, {kNearEnd, text, 5}, "to 0x00200000"},
      {"sysclib", 14, {text, 0, 0xFFFFFFFF}, "to 0x00200000"},
      {"sysclib", 17, {0x1F801000, 1}, "to 0x1F801000"},
      {"sysclib", 19, {kNearEnd, text}, "to 0x00200000"},
      {"sysclib", 20, {kNearEnd, text}, "to 0x00200000"},
      {"sysclib", 23, {kNearEnd, text}, "to 0x00200000"},
      {"sysclib", 30, {kNearEnd, text, 0x7FFFFFFF}, "to 0x00200000"},
      {"sysclib", 42, {kNearEnd, text, text}, "to 0x00200000"},
      {"sifcmd", 12, {1, 0x1FFFF0, 32, 0, 0, 0}, "a read of 0x00200000"},
      {"sifcmd", 23, {0, 0, kNearEnd, 5}, "to 0x00200000"},
      {"cdvdman", 6, {0, 1, kNearEnd, 0}, "to 0x00200000"},
      {"cdvdman", 6, {0, 0xFFFFFFFF, text, 0}, "a write of"},
      {"ioman", 4, {0x800000, 0}, "a read of 0x00800000"},
  };
  InsertDisc(test::IsoBuilder().AddText("A", "a"));
  for (const auto& c : kCases) {
    EXPECT_THAT(StopText([&] { Call(c.library, c.index, c.arguments); }), HasSubstr(c.access))
        << c.library << c.index;
  }
  EXPECT_EQ(Call("sysclib", 14, {0x1F801000, 0, 0}), 0x1F801000) << "an empty block lies anywhere";
}

}  // namespace
}  // namespace ps2host::iop
