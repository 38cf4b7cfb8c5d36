// The loader on hand-made and damaged files.

#include "runtime/iop/modules/loader.h"

#include <random>

#include "base/text.h"
#include "fixture.h"
#include "runtime/iop/modules/irx_image.h"
#include "runtime/iop/sif/loadfile.h"
#include "support/iop/modules.h"

namespace ps2host::iop {
namespace {

// The words of SmallModule's file that tests change.
// clang-format off
enum Field {
  // Values are word indices into SmallModule's array, so a byte offset is four times as large:
  // kCode = 39 is byte 156, the offset its segment states. Adding or removing a word there shifts
  // each later index and the byte offsets written in the headers.
  kMagic = 0, kEntry = 6, kSegmentTable, kSectionTable, kSegmentCount = 11,
  kSegmentType = 13, kSegmentOffset, kFileSize = 17, kMemorySize,
  kInformationType = 20, kRelocationsOffset = 29, kRelocationsSize,
  kCode = 39, kRelocations = 47,
};
// clang-format on

// Returns its gp. The six words behind the code are relocated.
Words SmallModule() {
  // clang-format off
  return {
      0x464C457F, 0, 0, 0, 0, 0, 0, 52, 76, 0, 24 << 16, 24 << 16 | 1, 2,  // file header
      1, 4 * kCode, 0, 0, 32, 48,                                          // segment
      0, 0x70000080, 0, 0, 124, 32,                                        // sections
      0, 9, 0, 0, 4 * kRelocations, 48,
      0, 0, 0x20, 0, 0, 0, 'T' << 16 | 'i' << 24, 'n' | 'y' << 8,          // gp and name
      0x03E00008, 0x03801025, 0x10, 0x0C000001, 0x3C020001, 0x3C030002, 0x2442FFF0, 0x3C040000,
      8, 2, 12, 4, 16, 5, 20, 5, 24, 6, 28, 5,
  };
  // clang-format on
}

// Keeps the start routine's result in a member, where a test can read it after Load. It starts at
// -1, which no expected gp equals.
class IopLoader : public IopTest {
 protected:
  bool Load(const Words& file) { return LoadModule("m", BytesOf(file), {}, result); }

  // The offset reaches words without a name of their own: With(kRelocations, 7, 1) changes word
  // 48, the type of the first relocation.
  static Words With(Field field, u32 value, int offset = 0) {
    Words file = SmallModule();
    file[field + offset] = value;
    return file;
  }

  i32 result = -1;
};

// The 0x8000 bytes taken first put the module at 0x18000 instead of the arena's start at 0x10000,
// so the low half of the base has its top bit set. The jump shows the arithmetic: word 1 is byte
// 4, 4 + 0x18000 = 0x18004, and a quarter of that is 0x6001. The gp of 0x20 becomes 0x18020.
TEST_F(IopLoader, RelocatesEachTypeAndSetsGp) {
  vm.AllocMemory(0x8000);
  ASSERT_TRUE(Load(SmallModule()));
  EXPECT_EQ(result, 0x18020);
  // 0x18000 - 0x10 needs no carry, for either high half; the last one has no low half.
  EXPECT_THAT(WordsAt(0x18008, 6),
              ElementsAre(0x18010, 0x0C006001, 0x3C020002, 0x3C030003, 0x24427FF0, 0x3C040002));
}

TEST_F(IopLoader, ABadFileIsRefusedWithItsReasonAndChangesNothing) {
  // Offsets near 2^32 catch sums that wrap: 0xFFFFFFF0 + 32 is 16 in 32 bits and would seem to lie
  // inside. Others miss by little. Entry 48 equals the memory size, and a relocation at 45 would
  // end at 49 in a segment of 48 bytes. A file size of 64 still fits in the file, 156 + 64 = 220
  // of 236 bytes, so the comparison with the memory size has to refuse it.
  const std::pair<Words, const char*> kCases[] = {
      {Words{0x464C457F}, "it is not an ELF file"},
      {With(kMagic, 0), "it is not an ELF file"},
      {With(kSegmentTable, 0xFFFFFFF0), "a header table lies outside the file"},
      {With(kSectionTable, 200), "a header table lies outside the file"},
      {With(kSegmentCount, 24 << 16), "it has no loadable segment"},
      {With(kSegmentType, 4), "it has no loadable segment"},
      {With(kSegmentOffset, 0xFFFFFFF0), "its segment lies outside the file"},
      {With(kMemorySize, 0), "its segment is empty"},
      {With(kFileSize, 64), "its segment is larger in the file than in memory"},
      {With(kEntry, 48), "its entry lies outside its segment"},
      {With(kRelocationsOffset, 0xFFFFFFFC), "its sections do not fit in the file"},
      {With(kRelocationsSize, 0xFFFFFFF8), "its sections do not fit in the file"},
      {With(kRelocations, 45), "a relocation at 0x2D lies outside its segment"},
  };
  for (const auto& [file, reason] : kCases) {
    EXPECT_FALSE(Load(file));
    EXPECT_EQ(log.Take(), Format("[iop] cannot load m: %s\n", reason));
  }
  // Checked once after all the cases: a single block leaked by one of them would leave the arena
  // smaller than its full size.
  EXPECT_EQ(vm.LargestFreeBlock(), kArenaEnd - kArenaBegin);
}

// Unlike a damaged file, which makes Load return false, these stop the whole run, and StopText
// returns the message. A size of 0xFFFFFFFF must not wrap to a small block when it is rounded up.
TEST_F(IopLoader, WhatCannotBeLinkedOrPlacedEndsTheRun) {
  EXPECT_EQ(StopText([&] { Load(With(kRelocations, 7, 1)); }), "IOP: m: relocation type 7");
  EXPECT_EQ(StopText([&] { Load(With(kMemorySize, 0xFFFFFFFF)); }), "IOP: no IOP memory for m");
  // Room for the module, but not for its start routine's stack.
  EXPECT_EQ(StopText([&] { Load(With(kMemorySize, vm.LargestFreeBlock() - 64)); }),
            "IOP: no IOP memory for m");
}

TEST_F(IopLoader, AStartRoutineThatNeverEndsIsGivenUpInVirtualTime) {
  // The word at the handler's address is what enters the native function. Copied over the module's
  // first instruction, it makes the start routine sleep with nobody to wake it. The other word,
  // 0x1000FFFF, is a branch to itself.
  const u32 sleep = PlaceHandler([](Vm& vm, Context&) {
    vm.BlockCurrentThread(WaitKind::kSleeping);
    return Outcome::kWaits;
  });
  // One sleeps and one spins.
  for (const u32 first_instruction : {vm.Read<u32>(sleep), 0x1000FFFFu}) {
    const u64 start = IopClockMicros();
    EXPECT_EQ(StopText([&] { Load(With(kCode, first_instruction)); }),
              "IOP: m's start routine did not finish");
    // Both kinds must be given up after 5.0 to 5.6 seconds of the IOP's own clock, whether the
    // thread uses instructions or none.
    EXPECT_NEAR(static_cast<double>(IopClockMicros() - start), 5.3e6, 0.3e6);
  }
}

TEST_F(IopLoader, AFileInIopMemoryIsMeasuredAndNamed) {
  const auto load = [](u32 address) { return HandleLoadfileRpc(6, BytesOf({address, 0})); };
  // Changing the information section's type hides the name, so the loader makes one from the
  // measured size: 59 words are 236 bytes. The module is not on the run list, hence result 0. The
  // address may come as a mirror with the top bit set.
  EXPECT_EQ(load(Place(With(kInformationType, 1)) | 0x80000000), BytesOf({1, 0}));
  EXPECT_THAT(log.Take(),
              HasSubstr("IOP: module unnamed-236 from IOP memory at 0x00010000 loaded as 1"));
  EXPECT_EQ(load(Place(With(kRelocationsSize, 0xFFFFFFF8))), BytesOf({~0u, 0}));

  // The file's own name is "Tiny", so the run list is matched without regard to case.
  AddModuleToRun("TINY");
  const u32 file = Place(SmallModule());
  // Id 2 shows that the refused file used up none. The file's 236 bytes take a block of 240, the
  // module follows directly, and its gp lies 0x20 into it.
  EXPECT_EQ(load(file), BytesOf({2, file + 240 + 0x20}));
}

// Twelve random bytes are overwritten in a fresh copy each round, and the fixed seed repeats the
// same damage in each run. The name lookup's result is dropped, as it only has to survive the
// file. The contents must point into the file's own bytes, which therefore have to outlive the
// image.
TEST(IrxImage, NoDamageMakesTheParserLeaveTheFileOrTheModule) {
  std::mt19937 random(9);
  int accepted = 0;
  for (int round = 0; round < 5000; ++round) {
    std::vector<u8> file(test::ProviderModule().begin(), test::ProviderModule().end());
    for (int i = 0; i < 12; ++i) file[random() % file.size()] = static_cast<u8>(random());
    IrxModuleName(FindElfFile(file).value_or(file));

    std::string error;
    const std::optional<IrxImage> image = ParseIrx(file, error);
    ASSERT_EQ(image.has_value(), error.empty());
    if (!image) continue;
    ++accepted;
    ASSERT_LE(image->contents.size(), image->memory_size);
    ASSERT_LE(image->contents.data() + image->contents.size(), file.data() + file.size());
  }
  // Guards the test itself: if nearly all files were refused, or nearly none, the checks above
  // would prove little.
  EXPECT_THAT(accepted, testing::AllOf(testing::Gt(500), testing::Lt(4900)));
}

}  // namespace
}  // namespace ps2host::iop
