// The JIT against the interpreter, on seeded random programs.
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "base/text.h"
#include "runtime/core/exceptions.h"
#include "runtime/core/float_bits.h"
#include "runtime/vu/hash.h"
#include "support/vu/vu_fixture.h"

namespace ps2host {
namespace {

using namespace vu;

// The kinds of program that a batch holds. The rarer an instruction, the longer the stretches in
// which the JIT's analysis leaves work out.
struct Style {
  // Chances for each pair, in percent. The odd encodings are tried before the flag readers, which
  // take their share of what is left.
  u32 branch_percent;
  u32 flag_percent;
  u32 odd_percent = 0;  // of encodings that no compiler emits
  // JR, JALR and branches in delay slots: fast mode cannot see the flag readers behind them.
  bool hidden_targets = true;
};

// Produces programs and register contents from a seed. All draws come from one sequence, so
// adding, removing or moving one changes what the existing seeds stand for.
class Generator {
 public:
  Generator(u32 seed, Style style) : random_(seed), style_(style) {}

  // The engine's own output, since the distributions differ between standard libraries.
  u32 Below(u32 bound) { return static_cast<u32>(random_() % bound); }
  // Below 100 at the most, so a chance of 0 is always false and one of 100 always true.
  bool Percent(u32 chance) { return Below(100) < chance; }

  // Chooses evenly among four sources: patterns at the edges of the format, whole numbers from 0
  // to 4, values between 2^-7 and 512 whose products stay in range, and arbitrary bits. Pure
  // random bits would seldom give equal operands, zeros or boundary cases.
  u32 Value() {
    constexpr u32 kBoundaries[] = {0,          1,          0x007FFFFF, 0x00800000, 0x00800001,
                                   0x3F800000, 0x3F7FFFFF, 0x4EFFFFFF, 0x4F000000, 0x5F800000,
                                   0x7F7FFFFF, 0x7F800000, 0x7FC00000, 0x7FFFFFFF, 0x1F800000};
    const u32 sign = Below(2) << 31;
    switch (Below(4)) {
      case 0: return sign | kBoundaries[Below(std::size(kBoundaries))];
      case 1: return sign | BitsOfFloat(static_cast<float>(Below(5)));
      case 2: return sign | (0x3C000000 + Below(0x08000000));
      default: return static_cast<u32>(random_());
    }
  }
  // A braced list evaluates its elements from left to right, so the lanes are drawn in the same
  // order with every compiler.
  VuVector Vector() { return {Value(), Value(), Value(), Value()}; }

  // Makes 4 to 63 pairs. No ending is needed here, since Machine::Load fills the rest of micro
  // memory with pairs that end the run.
  std::vector<InstructionPair> Program() {
    std::vector<InstructionPair> pairs(4 + Below(60));
    // Remembers whether the previous pair branched. Without hidden_targets, no branch is then
    // placed in its delay slot.
    bool in_delay_slot = false;
    for (u32 index = 0; index < pairs.size(); ++index) {
      InstructionPair& pair = pairs[index];
      pair.upper.bits = Upper();
      const bool branch =
          Percent(style_.branch_percent) && (style_.hidden_targets || !in_delay_slot);
      pair.lower.bits = branch ? Branch(index, static_cast<u32>(pairs.size())) : Lower();
      if (!branch && Percent(5)) {
        pair.upper.bits |= field::kIBit.Place(1);
        pair.lower.bits = Value();
      }
      if (Percent(1)) pair.upper.bits |= field::kEBit.Place(1);
      in_delay_slot = branch;
    }
    return pairs;
  }

 private:
  template <class Op>
  u32 OneOf(std::initializer_list<Op> ops) {
    // An operation that is listed twice comes up twice as often.
    return Encode(ops.begin()[Below(static_cast<u32>(ops.size()))]);
  }

  // Few registers, so that neighbours often depend on each other.
  u32 Register() { return Percent(style_.odd_percent) ? 16 + Below(8) : Below(6); }
  u32 Operands() {
    // Half of the masks are full; the others are arbitrary and may be empty.
    const u32 dest = Percent(50) ? kXyzw : Below(16);
    const u32 s = Register(), t = Register();
    return field::kDest.Place(dest) | field::kS.Place(s) | field::kT.Place(t);
  }

  u32 Upper() {
    const u32 operands = Operands();
    // The COP2 executor runs lower operations in this place too.
    if (Percent(style_.odd_percent)) return operands | EncodeExtended(0x38 + Below(6));
    if (Percent(15)) return operands | Encode(Percent(50) ? UpperOp::kNop : UpperOp::kClip);
    if (Percent(55)) {
      const u32 function = Below(0x32);
      return operands | field::kD.Place(Register()) | function;
    }
    const u32 index = Below(0x2F);
    // Index 0x2B is replaced, so it does not come up here.
    return operands | EncodeExtended(index == 0x2B ? 0x2E : index);
  }

  u32 Lower() {
    using enum LowerOp;
    const u32 operands = Operands();
    if (Percent(style_.odd_percent)) {
      // Upper operations in the lower word, which run, and now and then a word that is rejected.
      const u32 function = Percent(95) ? Below(0x30) : 0x33;
      return field::kOpcode.Place(kLowerSpecialOpcode) | operands | field::kD.Place(Register()) |
             function;
    }
    if (Percent(style_.flag_percent)) {
      const u32 op = OneOf({kFceq, kFcset, kFcand, kFcor, kFcget, kFseq, kFsset, kFsand, kFsor,
                            kFmeq, kFmand, kFmor});
      return op | operands | Below(0x800);
    }
    switch (Below(10)) {
      case 0: return kNopPair.lower.bits;
      case 1:
      case 2: {
        const u32 op = OneOf({kLq, kLq, kSq, kIlw, kIsw, kIaddiu, kIsubiu});
        // Offsets run from -4 to 11. The subtraction is unsigned and wraps, leaving the negative
        // offset in the low bits.
        return op | operands | field::kImm11.Place(Below(16) - 4);
      }
      case 3: return operands | OneOf({kLqi, kSqi, kLqd, kSqd, kIlwr, kIswr});
      case 4: {
        const u32 op = OneOf({kIadd, kIsub, kIaddi, kIand, kIor});
        return op | operands | field::kD.Place(Register());
      }
      case 5: return operands | OneOf({kMove, kMr32, kMfir, kMtir, kMfp});
      case 6: return operands | OneOf({kDiv, kDiv, kSqrt, kRsqrt, kWaitq});
      case 7:
        return operands |
               OneOf({kRnext, kRget, kRinit, kRxor, kXtop, kXitop, kXgkick, kMfp, kWaitp});
      case 8:
        return operands | OneOf({kEsadd, kErsadd, kEleng, kErleng, kEatanxy, kEatanxz, kEsum,
                                 kEsqrt, kErsqrt, kErcpr, kEsin, kEatan, kEexp, kMfp, kMfp, kMfp});
      default: return operands | OneOf({kMove, kLqi});
    }
  }

  u32 Branch(u32 index, u32 length) {
    using enum LowerOp;
    const u32 operands = Operands();
    // The target comes from a register, which Load fills with the address of a pair near the start
    // of the program 60 times in 100.
    if (style_.hidden_targets && Percent(15)) return operands | OneOf({kJr, kJalr});
    const u32 op = OneOf({kB, kBal, kIbeq, kIbne, kIbltz, kIbgtz, kIblez, kIbgez});
    // Offsets count from the pair after the branch, so the target is inside the program: for index
    // 10 and a drawn target of 3 the offset is -8, and 11 - 8 = 3.
    return op | operands | field::kImm11.Place(Below(length) - index - 1);
  }

  std::mt19937 random_;
  Style style_;
};

// A unit, and what its runs have shown to the outside.
struct Machine {
  // The sink keeps a pointer to this object, so a Machine must stay where it was constructed.
  Machine(bool vu1, bool jit) : unit(vu1) {
    unit.jit_allowed = jit;
    // Random tags ask for up to megabytes, so only the start of each piece is looked at.
    unit.kick_sink = [this](const u32* words, u32 count) {
      // The length is hashed before the words, so a kick that differs beyond the words looked at
      // still shows if its size differs. The hash runs on over the whole batch.
      kicked = HashStep(kicked, count);
      for (const u32 word : std::span(words, std::min(count, 16u))) kicked = HashStep(kicked, word);
    };
  }

  // Sets memory, registers, flags and pipeline anew, because one machine serves all programs of a
  // batch. Two machines given the same arguments start in the same state.
  void Load(u32 seed, std::span<const InstructionPair> program, u32 start) {
    InstructionPair ending = kNopPair;
    ending.upper.bits |= field::kEBit.Place(1);
    // Covers all of micro memory, from start and around its end. Where no program pair goes, a
    // pair with the E bit does, so a jump out of the program ends the run one pair later.
    for (u32 index = 0; index < unit.Code().PairCount(); ++index) {
      std::memcpy(&unit.micro[unit.Code().Wrap(start + index * kPairBytes)],
                  index < program.size() ? &program[index] : &ending, kPairBytes);
    }
    // The memory was written directly and not through an upload, so the change has to be announced
    // here, or code compiled for the previous program could be taken as current.
    ++unit.micro_generation;

    // The inverted seed keeps these values apart from the sequence that made the program.
    Generator values(~seed, {});
    unit.regs = {};
    // Leaves out vf0, which is a constant.
    for (VuVector& reg : std::span(unit.regs.vf).subspan(1)) reg = values.Vector();
    for (u32& reg : std::span(unit.regs.vi, kViCount)) {
      reg = values.Percent(60) ? start / kPairBytes + values.Below(24) : values.Value();
    }
    for (u32* word :
         {&unit.regs.vi[lifted::kVuI], &unit.regs.vi[lifted::kVuQ], &unit.p, &unit.top}) {
      *word = values.Value();
    }
    unit.regs.acc = values.Vector();
    for (VuVector& quadword : unit.Data()) quadword = values.Vector();
    unit.flags = {};
    unit.pipeline = {};
  }

  // The pairs run, or the word that was rejected.
  std::string Run(u32 address, u64 limit) {
    try {
      return std::to_string(unit.Run(address, limit));
    } catch (const lifted::Abort& abort) {
      return Format("rejected %08X", abort.pc);
    }
  }

  Vu unit;
  u64 kicked = 0;
};

// A failed assertion leaves only this function, so the caller has to wrap the call to stop as
// well.
void ExpectSameState(const Machine& reference, const Machine& compiled) {
  const Vu &a = reference.unit, &b = compiled.unit;
  for (u32 reg = 0; reg < kVfCount; ++reg) ASSERT_EQ(a.regs.vf[reg], b.regs.vf[reg]) << "vf" << reg;
  ASSERT_EQ(std::to_array(a.regs.vi), std::to_array(b.regs.vi));
  ASSERT_EQ(a.regs.acc, b.regs.acc);
  ASSERT_EQ(a.p, b.p);
  ASSERT_EQ(a.pipeline.cycle, b.pipeline.cycle);
  ASSERT_EQ(a.end_address, b.end_address);
  ASSERT_TRUE(std::ranges::equal(a.Data(), b.Data()));
  ASSERT_EQ(reference.kicked, compiled.kicked);
  ASSERT_EQ(a.flags.clip, b.flags.clip);
  // Fast mode may leave out MAC and status flags that the program does not read, so those cannot
  // be compared. The clip flags above must agree in either mode.
  if (b.fast_mode) return;
  ASSERT_EQ(a.flags, b.flags);
  ASSERT_EQ(a.pipeline.current, b.pipeline.current);
}

// Uses the assembler's notation, so the program of a failing seed can be loaded as it is printed.
std::string Listing(std::span<const InstructionPair> program, u32 start) {
  std::string text = Format(".org 0x%X\n", start);
  for (const InstructionPair& pair : program) {
    text += Format("RAWUPPER 0x%08X | RAWLOWER 0x%08X\n", pair.upper.bits, pair.lower.bits);
  }
  return text;
}

// Runs each program on both engines and stops at the first difference. The batches start 10,000
// seeds apart and use 1,500 each, so they share none.
void CompareEngines(u32 first_seed, Style style, bool vu1 = true, bool fast = false) {
  constexpr u32 kPrograms = 1500;
  // Kept for the whole batch, so the counters add up and the compiled unit goes through many
  // changes of its micro memory.
  Machine reference(vu1, /*jit=*/false), compiled(vu1, /*jit=*/true);
  compiled.unit.fast_mode = fast;
  for (u32 seed = first_seed; seed < first_seed + kPrograms; ++seed) {
    // Also supplies the start address and the limits below, so the seed and the style reproduce a
    // case completely.
    Generator generator(seed, style);
    const std::vector<InstructionPair> program = generator.Program();
    // Some programs wrap at the end of micro memory.
    const u32 start =
        reference.unit.Code().Wrap(generator.Percent(10) ? -0x40u : generator.Below(0x100));
    SCOPED_TRACE(Format("seed %u\n", seed) + Listing(program, start));
    reference.Load(seed, program, start);
    compiled.Load(seed, program, start);

    // The limit falls anywhere. A second run goes on from there; fast mode does not keep flags for
    // it.
    for (u32 run = 0, address = start; run < (fast ? 1u : 2u); ++run) {
      const u64 limit = 1 + generator.Below(400);
      const std::string outcome = reference.Run(address, limit);
      ASSERT_EQ(outcome, compiled.Run(address, limit));
      // After a rejection only the word is compared, and the program is given up.
      if (outcome.starts_with("rejected")) break;
      ASSERT_NO_FATAL_FAILURE(ExpectSameState(reference, compiled));
      // Both engines continue from the same address, the reference's, which the check above has
      // shown to be equal.
      address = reference.unit.end_address;
    }
  }
  // These guard against a batch that passes without testing much: programs must average over 30
  // pairs, which is 45,000 in all, and more than three quarters of the pairs must run as compiled
  // code.
  EXPECT_GT(compiled.unit.counters.pairs, 30 * kPrograms);
  EXPECT_GT(compiled.unit.counters.jit_pairs, compiled.unit.counters.pairs * 3 / 4);
  EXPECT_GT(compiled.unit.counters.kicks, 100u);
}

TEST(RandomPrograms, StraightCode) {
  CompareEngines(10'000, {.branch_percent = 1, .flag_percent = 4});
}
// With nearly a third of the lower words touching flags, updates are often read while still on
// their way.
TEST(RandomPrograms, FlagReaders) {
  CompareEngines(20'000, {.branch_percent = 6, .flag_percent = 30});
}
TEST(RandomPrograms, DenseBranches) {
  CompareEngines(30'000, {.branch_percent = 25, .flag_percent = 8});
}
TEST(RandomPrograms, OnVu0) {
  CompareEngines(40'000, {.branch_percent = 8, .flag_percent = 8}, /*vu1=*/false);
}
TEST(RandomPrograms, OddEncodings) {
  CompareEngines(50'000, {.branch_percent = 6, .flag_percent = 8, .odd_percent = 8});
}
// Hidden targets are off here: the analysis could not see a flag reader behind them and would
// leave out flags that are then read.
TEST(RandomPrograms, FastMode) {
  CompareEngines(60'000, {.branch_percent = 8, .flag_percent = 4, .hidden_targets = false}, true,
                 /*fast=*/true);
}

}  // namespace
}  // namespace ps2host
