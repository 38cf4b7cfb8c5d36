/*
 * Checks when the JIT compiles, when it finds an earlier result again, and that the machine code
 * it writes is encoded and placed correctly. The cache tests load small programs into a unit and
 * read the counters and the number of compiled regions. That number and the switch in the
 * environment belong to the whole process, so tests that depend on them run in a process of their
 * own. The last two tests work below the unit, on the code buffer and on the arena that holds
 * finished code.
 */
#include "runtime/vu/jit/block_cache.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "base/text.h"
#include "platform/environment.h"
#include "runtime/vu/jit/code_buffer.h"
#include "runtime/vu/jit/constant_pool.h"
#include "support/process/own_process.h"
#include "support/vu/vu_fixture.h"

namespace ps2host {
namespace {

// The E bit in the first pair ends the run after the second, so amount is added and the third pair
// is not reached. A run takes two pairs.
std::string Adding(int amount, int unreachable = 0) {
  return Format("NOP[E] \n IADDI vi1, vi1, %d \n IADDI vi2, vi2, %d", amount, unreachable);
}

// The table of compiled regions is the process's: the case is made in a process of its own,
// whatever ran before it in this one.
void UploadAgain() {
  Vu unit(true);
  VifStream stream;
  stream.vu = &unit;
  const auto regions_after = [&](const std::string& program) {
    // Goes through a VIF packet, an upload followed by a start at 0, so that the comparison of the
    // upload with the present memory takes part in the test.
    test::VifPacket().Upload(program).Add({VifCode::Mscal(0)}).FeedTo(stream);
    return GetJitShared().CompiledRegions();
  };

  EXPECT_EQ(regions_after(Adding(1)), 1u);
  const u64 generation = unit.micro_generation;
  EXPECT_EQ(regions_after(Adding(1)), 1u);
  // An upload of identical contents does not count as a change of micro memory.
  EXPECT_EQ(unit.micro_generation, generation);
  EXPECT_EQ(regions_after(Adding(4)), 2u);
  EXPECT_EQ(regions_after(Adding(1)), 2u) << "found again after another program";
  EXPECT_EQ(regions_after(Adding(1, 7)), 2u) << "the change cannot be reached";
  // The five runs so far added 1 + 1 + 4 + 1 + 1, so code found again also gave the right result.
  EXPECT_EQ(unit.Vi(1), 8u);

  // Fast mode and the kind of unit are part of what identifies a region: the same program is
  // compiled anew for each.
  unit.fast_mode = true;
  EXPECT_EQ(regions_after(Adding(1, 7)), 3u);
  Vu other(false);
  stream.vu = &other;
  EXPECT_EQ(regions_after(Adding(1)), 4u);
  // Seven runs of two pairs, all in compiled code.
  EXPECT_EQ(unit.counters.jit_pairs + other.counters.jit_pairs, 14u);
}

TEST(JitCache, UploadingAProgramAgainCompilesNothing) { test::RunInAProcessOfItsOwn(UploadAgain); }

// The block has four pairs. A limit of 3 cannot hold it, so nothing runs; a limit of 10 holds it
// twice, and the two pairs left over are not begun.
TEST(JitCache, ABasicBlockRunsOnlyWhenAllOfItFits) {
  Vu unit(true);
  test::LoadProgram(unit, "loop: NOP \n NOP \n B loop \n NOP");
  VuRunState state;
  EXPECT_FALSE(unit.JitRun(state, 3));
  EXPECT_TRUE(unit.JitRun(state, 10));
  EXPECT_EQ(state.pairs, 8u);
  EXPECT_EQ(state.address, 0u);
  EXPECT_EQ(unit.counters.jit_entries, 1u) << "the loop stays in compiled code";
}

// SUB gives zero in four lanes, so full flags are MAC 0xF and status 0x41. The reader stands in
// the pair after the E bit, the last to run, and decides which flags must be kept. On VU0 they are
// kept without any reader.
TEST(JitCache, FastModeOmitsOnlyFlagsThatTheRegionCannotRead) {
  const auto flags_after = [](bool vu1, const char* reader) {
    Vu unit(vu1);
    unit.fast_mode = true;
    test::LoadProgram(unit, Format("SUB vf1, vf0, vf0 \n NOP[E] \n %s", reader));
    unit.Run(0);
    return std::pair(unit.flags.mac, unit.flags.status);
  };
  EXPECT_EQ(flags_after(true, "NOP"), std::pair(0u, 0u));
  EXPECT_EQ(flags_after(true, "FMAND vi1, vi1"), std::pair(0xFu, 0u));
  EXPECT_EQ(flags_after(true, "FSAND vi1, 1"), std::pair(0xFu, 0x41u));
  EXPECT_EQ(flags_after(false, "NOP"), std::pair(0xFu, 0x41u));
}

TEST(JitCache, TheSwitchLeavesEverythingToTheInterpreter) {
  // The switch is read once in a process, and the table of compiled regions is the process's: the
  // run is made in a process of its own, whatever ran before it in this one.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const auto run_switched_off = [] {
    platform::SetEnv("PS2HOST_VU_JIT", "off");
    Vu unit(true);
    test::LoadProgram(unit, Adding(1));
    const u64 pairs = unit.Run(0);
    // Written to stderr because EXPECT_EXIT matches its pattern against that stream.
    std::fprintf(stderr, "%llu pairs, vi1 %u, %zu regions compiled\n",
                 static_cast<unsigned long long>(pairs), unsigned{unit.Vi(1)},
                 GetJitShared().CompiledRegions());
    std::exit(0);
  };
  EXPECT_EXIT(run_switched_off(), testing::ExitedWithCode(0),
              "^2 pairs, vi1 1, 0 regions compiled\n$");
}

// The expected bytes are the GNU assembler's.
TEST(CodeBuffer, EncodesTheIrregularAddresses) {
  using namespace x64;
  // As a base, rbp and r13 need a displacement even when it is zero, and r12 needs an extra
  // address byte. The constants 127 and 128 lie on either side of what a signed byte holds.
  VuCodeBuffer code;
  code.Mov(eax, Memory(4, rbx));
  code.Mov(eax, Memory(4, rbp));
  code.Mov(Memory(8, r12, -128), r14);
  code.Mov(ecx, Memory(4, r13, 0x780));
  code.Op(Alu::kOr, ecx.As(1), Indexed(1, rdx, r12));
  code.Op(Alu::kAdd, ecx, 127);
  code.Op(Alu::kAdd, ecx, 128);
  code.Sse(kBlendps, xmm5, Indexed(16, rbp, rcx), 3);
  EXPECT_EQ(ToHex(code.Bytes()),
            "8b03"
            "8b4500"
            "4d89742480"
            "418b8d80070000"
            "420a0c22"
            "83c17f"
            "81c180000000"
            "660f3a0c6c0d0003");
}

TEST(CodeArena, EveryRegionReachesThePoolOfItsChunk) {
  JitCodeArena arena;
  // The function loads the constant from the pool and returns, so it gives kFloatMax only if its
  // reference was resolved for the place where it ended up. The extra returns are not executed and
  // set the size of the region.
  const auto compile = [&](size_t padding) {
    VuCodeBuffer code;
    code.Mov(x64::eax, Pooled(kJitPool.largest).As(4));
    for (size_t i = 0; i <= padding; ++i) code.Ret();
    return reinterpret_cast<u32 (*)()>(const_cast<u8*>(code.Finish(arena)));
  };
  // The third does not fit behind the second, and the fourth needs a larger chunk.
  constexpr size_t kChunk = JitCodeArena::kChunkBytes;
  const std::array regions = {compile(0), compile(kChunk / 2), compile(kChunk / 2), compile(kChunk),
                              compile(0)};
  for (const auto region : regions) {
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(region) % 16, 0u);
    EXPECT_EQ(region(), kFloatMax);
  }
}

}  // namespace
}  // namespace ps2host
