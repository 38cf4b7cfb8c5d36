/*
 * Builds small ELF images in memory, loads them into guest memory and checks the bytes, the code
 * range and the error texts that result. The same images go through ReadElfFile, which examines a
 * file without loading it and has to agree with the loader and the bus. The last tests cover SDK
 * routines that the host takes over, found by a code pattern or by name. Guest memory and the
 * registered overrides are global, so a test sets up the memory it relies on and uses addresses of
 * its own for overrides.
 */
#include <cstring>

#include "core_test_support.h"
#include "runtime/core/bus.h"
#include "runtime/core/copied_code.h"
#include "runtime/core/dispatch.h"
#include "runtime/core/elf_file.h"
#include "runtime/core/elf_loader.h"
#include "runtime/core/exceptions.h"
#include "runtime/core/function_table.h"
#include "runtime/core/guest_memory.h"
#include "runtime/core/sdk_routines.h"
#include "support/guest/elf_builder.h"

namespace ps2host {
namespace {

using namespace lifted::reg;
using test::BuildElf;

// Copies the words in the host's byte order, which on a little-endian host is also the order in
// which the guest reads its instructions.
std::vector<u8> Code(std::initializer_list<u32> words) {
  std::vector<u8> bytes(4 * words.size());
  std::memcpy(bytes.data(), words.begin(), bytes.size());
  return bytes;
}

TEST(ElfLoader, CopiesSegmentsAndTakesTheFirstWithBytesAsTheCode) {
  // The fill makes untouched bytes visible: whatever the loader neither copies nor clears still
  // reads 0xEE.
  std::memset(RdramBase, 0xEE, 0x4000);
  const auto file = BuildElf(0x777, {{0x100, {9}, 1, 4},  // not loadable
                                     {0x1000, {}, 8},
                                     {0x2000, {1, 2, 3}, 6},
                                     {0x70003FFF, {4}, 1}});
  EXPECT_EQ(LoadElfIntoGuest("BOOT", file), 0x777u);
  EXPECT_EQ(GuestLoadU8(0x100), 0xEEu);
  EXPECT_EQ(GuestLoad64(0x1000), 0u);
  // Three bytes from the file, three zeros up to the memory size of 6, then two bytes of the fill.
  EXPECT_EQ(GuestLoad64(0x2000), 0xEEEE000000030201u);
  EXPECT_EQ(GuestLoadU8(0x70003FFF), 4u);
  // The segment at 0x1000 comes first but has no bytes in the file, so it is passed over. The
  // range ends after the 3 bytes from the file, not after the 6 in memory.
  EXPECT_EQ(std::pair(ProgramCodeRange.lo, ProgramCodeRange.hi), std::pair(0x2000u, 0x2003u));
}

TEST(ElfLoader, RefusesDamagedFiles) {
  const auto good = BuildElf(0, {{0x1000, {1, 2, 3, 4}, 4}});
  const auto cut = [&](size_t size) { return std::vector(good.begin(), good.begin() + size); };
  // Overwrites four bytes at a file offset. In a 32-bit ELF, 28 holds the offset of the program
  // headers, and 42 their size with their count in the upper half. The first program header starts
  // at 52, with the file offset at +4, the address at +8 and the memory size at +20.
  const auto with = [&](size_t offset, u32 value) {
    auto file = good;
    std::memcpy(&file[offset], &value, 4);
    return file;
  };
  const char* outside = "a segment of BOOT lies outside guest memory";
  const char* past_the_end = "a segment of BOOT lies outside the file";
  const char* truncated = "the program headers of BOOT lie outside the file";
  // The values 0xFFFFFFFE catch sums done in 32 bits: 0xFFFFFFFE + 32 would wrap to 0x1E and seem
  // to lie inside the file. The address 0x70003FFE leaves room for only two of the segment's four
  // bytes.
  const std::pair<std::vector<u8>, const char*> cases[] = {
      {cut(51), "BOOT is not an ELF file"},
      {with(0, 0), "BOOT is not an ELF file"},
      {cut(52 + 23), truncated},
      {with(28, 0xFFFFFFFE), truncated},
      // One header of 0 or 16 bytes: a count of them would read the same bytes again and again.
      {with(42, 0x00010000), "the program headers of BOOT are smaller than 32 bytes"},
      {with(42, 0x00010010), "the program headers of BOOT are smaller than 32 bytes"},
      {cut(good.size() - 1), past_the_end},
      {with(52 + 4, 0xFFFFFFFE), past_the_end},
      {with(52 + 8, 0x70003FFE), outside},
      {with(52 + 20, 0x10000001), outside},
      {with(52 + 20, 3), "a segment of BOOT is larger in the file than in memory"},
  };
  for (const auto& [file, text] : cases) {
    // The loader throws and ReadElfFile returns nothing, but both must give the same text for the
    // same damage.
    EXPECT_EQ(Thrown<Unimplemented>([&] { LoadElfIntoGuest("BOOT", file); }).text, text);
    std::string problem;
    EXPECT_FALSE(ReadElfFile("BOOT", file, problem));
    EXPECT_EQ(problem, text);
  }
}

// The check of a file before a run must find the memories where the loader finds them.
TEST(ElfFile, FindsGuestMemoryWhereTheBusDoes) {
  // No expected results are listed, because the bus is the reference. Many pairs sit on either
  // side of an edge, such as the last byte of the 32 MB of RAM with size 1 and then 2, and
  // 0xFFFFFFFC + 4 wraps to 0 in 32 bits.
  const std::pair<u32, u32> ranges[] = {{0, 1},          {0x1FFFFFF, 1},          {0x1FFFFFF, 2},
                                        {0x2000000, 1},  {0x80100000, 0x1000},    {0xA0000000, 4},
                                        {0x20001000, 4}, {0x31FFFFFC, 8},         {0x10000000, 4},
                                        {0x1000FFFC, 8}, {0x11000000, 4},         {0x12001FFC, 4},
                                        {0x12002000, 4}, {0x1C000000, 4},         {0x1C1FFFFC, 8},
                                        {0x1FC00000, 4}, {0x9FFFFFFC, 8},         {0x70003FFF, 1},
                                        {0x70003FFF, 2}, {0x50000000, 1},         {0xC0000000, 4},
                                        {0xFFFFFFFC, 4}, {0x00001000, 0x20000000}};
  for (const auto& [address, size] : ranges) {
    EXPECT_EQ(GuestMemoryHolds(address, size), GetBus().Translate(address, size) != nullptr)
        << std::hex << address << " " << size;
  }
}

TEST(ElfFile, GivesTheByteThatTheLastSegmentLoadsAtAnAddress) {
  std::string problem;
  // The segments' bytes are views of the file, which must outlive them.
  const std::vector<u8> file = BuildElf(0, {{0x1000, {1, 2, 3, 4, 7, 7, 7, 7}, 9},
                                            {0x80001002, {5}, 1},  // the same memory, kseg0
                                            {0x20001006, {}, 1},   // uncached: zero over bytes
                                            {0x70000000, {6}, 1}});
  const auto elf = ReadElfFile("BOOT", file, problem);
  ASSERT_TRUE(elf) << problem;
  // Later segments win: 0x1002 gives 5 instead of 3, and 0x1006 gives the zero fill instead of 7.
  // 0x1008 is the ninth byte in memory, beyond the eight in the file, so it is 0, as are addresses
  // that no segment covers.
  const std::pair<u32, u8> bytes[] = {{0x0FFF, 0},     {0x1000, 1},    {0x1002, 5}, {0x1003, 4},
                                      {0x1006, 0},     {0x1007, 7},    {0x1008, 0}, {0x80001001, 2},
                                      {0x70000000, 6}, {0x70000001, 0}};
  for (const auto& [address, byte] : bytes) {
    EXPECT_EQ(LoadedByte(*elf, address), byte) << std::hex << address;
  }
}

// A file read only as far as loading needs, from a source that cannot read past `readable`.
TEST(ElfLoader, SaysWhenItsSourceCannotReadTheFile) {
  const auto file = BuildElf(0x777, {{0x3000, {1, 2, 3, 4}, 4}});
  // The source reports the full size whatever `readable` is, so a failure here is a failed read
  // and not a file that is too short. It refers to `file`, which must outlive it.
  const auto source = [&](u64 readable) {
    return ElfSource{file.size(), [&file, readable](u64 offset, std::span<u8> out) {
                       if (offset + out.size() > readable) return false;
                       std::copy_n(&file[offset], out.size(), out.begin());
                       return true;
                     }};
  };
  // 51 bytes fall one short of the ELF header; 72 cover that header but not the whole program
  // header, which ends at 52 + 32 = 84.
  const std::pair<u64, const char*> unread[] = {{51, "BOOT cannot be read"},
                                                {52 + 20, "BOOT cannot be read"}};
  for (const auto& [readable, text] : unread) {
    std::string problem;
    EXPECT_FALSE(ReadElfFile("BOOT", source(readable), problem));
    EXPECT_EQ(problem, text);
  }
  std::string problem;
  const auto headers = ReadElfFile("BOOT", source(52 + 32), problem);
  ASSERT_TRUE(headers) << problem;
  // The headers alone are enough for ReadElfFile to succeed. A byte whose content could not be
  // read is reported as unknown, not as 0.
  EXPECT_EQ(LoadedByte(*headers, 0x3000), std::nullopt);
  EXPECT_EQ(Thrown<Unimplemented>([&] { LoadElfIntoGuest("BOOT", source(file.size() - 1)); }).text,
            "a segment of BOOT cannot be read");
  EXPECT_EQ(LoadElfIntoGuest("BOOT", source(file.size())), 0x777u);
  EXPECT_EQ(GuestLoadU32(0x3000), 0x04030201u);
}

TEST(SdkRoutines, APatternIgnoresRelocationsAndMustOccurOnce) {
  // lui v0; lw v1, (v0); jal. The hash was computed apart from this program.
  static constexpr SdkRoutinePattern kPattern = {"the probe", 3, 0x3C020000, 0x87E7350EDB304BC8,
                                                 SdkKernelStore};
  RegisterSdkRoutinePatterns({&kPattern, 1});
  // Three groups of 12 bytes, at 0x1000, 0x100C and 0x1018. The first loads into a0 instead of v1
  // and does not match; the other two differ only in addresses and jump targets, so both match.
  const auto code = Code({0x3C020041, 0x8C441234, 0x0C040000,    // another register
                          0x3C020042, 0x8C435678, 0x0C050000,    //
                          0x3C020043, 0x8C439ABC, 0x0C060000});  //
  LoadElfIntoGuest("BOOT", BuildElf(0, {{0x1000, code, 36}}));
  // Two matches leave the choice open, so neither place is replaced.
  EXPECT_FALSE(HasOverride(0x100C) || HasOverride(0x1018));

  RegisterOverride(0x1018, SdkGsSyncPath, "earlier");
  // This range holds a single match, but an override registered earlier keeps its place.
  FindSdkRoutines(0x1018, 0x1024);
  EXPECT_EQ(DescribeGuestPc(0x1018), "0x00001018 earlier");

  // Stopping short of 0x1018 leaves one match, at 0x100C, which is now replaced.
  EXPECT_EQ(LogOf([] { FindSdkRoutines(0x1000, 0x1018); }),
            "[host] SDK routine the probe at 0x0000100C runs on the host\n");
  lifted::Context ctx;
  // A kseg0 address: the store must arrive at 0x2000 in RAM.
  ctx.SetWord(a0, 0x80002000);
  ctx.SetWord(a1, 55);
  CallGuestFunction(ctx, 0x100C);
  EXPECT_EQ(GuestLoadU32(0x2000), 55u);
}

TEST(SdkRoutines, NamedRowsAreReplacedAndTheTableIsHandedOn) {
  // Static, so that the binder can use it without a capture and it still exists if the binder is
  // called after this test.
  static size_t rows_bound = 0;
  const FunctionEntry rows[] = {{0x10}, {0x20, nullptr, "sceGsSyncPath"}, {0x30, nullptr, "sceGs"}};
  SetSdkLibraryBinder([](std::span<const FunctionEntry> table) { rows_bound = table.size(); });
  InstallSdkOverrides(rows);
  EXPECT_TRUE(HasOverride(0x20));
  // The whole name has to match; a mere beginning of a known name is not enough.
  EXPECT_FALSE(HasOverride(0x30));
  // The binder receives the complete table, including the unnamed row.
  EXPECT_EQ(rows_bound, 3u);
}

TEST(SdkRoutines, TtyWritesAreTrimmedAndBounded) {
  const auto write = [](const std::string& text) {
    std::memcpy(RdramBase + 0x1000, text.data(), text.size());
    lifted::Context ctx;
    ctx.gpr[a0] = 0x1000;
    ctx.gpr[a1] = text.size();
    const std::string log = LogOf([&] { SdkTtyWrite(ctx); });
    // The guest is told that all its bytes were written, even when the log line was trimmed or
    // cut.
    EXPECT_EQ(ctx.gpr[v0], text.size());
    return log;
  };
  EXPECT_EQ(write("hello\r\n"), "[tty] hello\n");
  // Text that is only a line end leaves nothing after trimming, and then no line is logged.
  EXPECT_EQ(write("\r\n"), "");
  EXPECT_EQ(write(std::string(5000, 'x')), "[tty] " + std::string(4096, 'x') + "\n");
}

}  // namespace
}  // namespace ps2host
