/*
 * Runs IOP code one instruction at a time until the budget is used, the program returns to the
 * host, or a library call stops it. Run fetches a word, moves the program counter on and hands the
 * word to Execute, which passes the kSpecial group to ExecuteSpecial. An empty result means carry
 * on; a Stop from inside an instruction comes from CallLibrary, which runs the host handler that
 * the linker bound to an import stub. Registers live in the Context and everything else in the Vm,
 * so a later call resumes where this one stopped.
 */
#include "runtime/iop/interpreter.h"

#include <optional>

#include "base/log.h"
#include "base/text.h"
#include "runtime/iop/exports/export_names.h"
#include "runtime/iop/instruction.h"
#include "runtime/iop/vm.h"

namespace ps2host::iop {
namespace {

// Counted in instructions beyond the budget, not in time.
constexpr u64 kCriticalSectionGrace = 1'000'000;

constexpr i32 Signed(u32 value) { return static_cast<i32>(value); }

class Interpreter {
 public:
  Interpreter(Vm& vm, Context& context) : vm_(vm), cpu_(context) {}

  // MayOverrun is asked only once the budget is used, and then before every further instruction,
  // so the run ends as soon as the thread turns interrupts back on.
  Stop Run(u64 budget) {
    for (u64 done = 0; done < budget || MayOverrun(done - budget); ++done) {
      const u32 pc = cpu_.pc;
      // These addresses are recognised before the fetch because no code lies there: reaching one
      // means that the outermost function has returned.
      if (!IsRamAddress(pc) && IsReturnAddress(pc)) [[unlikely]]
        return Stop::kReturned;

      vm_.current_pc = pc;
      const Instruction op{vm_.Read<u32>(pc)};
      // Moving on before the instruction executes leaves pc at the delay slot. A branch then has
      // to replace only next_pc, and takes effect one instruction later.
      cpu_.JumpTo(cpu_.next_pc);
      ++vm_.instructions;
      const std::optional<Stop> stop = Execute(op, pc);
      if (stop) [[unlikely]]
        return *stop;
      cpu_.r[0] = 0;  // cheaper than testing each destination
    }
    return Stop::kBudgetUsed;
  }

 private:
  static bool IsReturnAddress(u32 pc) {
    return pc == kRpcReturn || pc == kThreadReturn || pc == kHostCallReturn;
  }

  // Without a current thread there is no critical section to finish, so the budget is strict.
  bool MayOverrun(u64 overrun) {
    const Thread* thread = vm_.CurrentThread();
    return thread != nullptr && thread->interrupts_off && overrun < kCriticalSectionGrace;
  }

  // rs is a copy but rt refers to the register itself, so loads and immediate operations write
  // through it. The address is worked out for every opcode, though only loads and stores use it.
  [[gnu::always_inline]] std::optional<Stop> Execute(Instruction op, u32 pc) {
    const u32 rs = cpu_.r[op.rs()];
    u32& rt = cpu_.r[op.rt()];
    const u32 address = rs + op.signed_immediate();
    switch (op.opcode()) {
      using enum Opcode;
      case kSpecial: return ExecuteSpecial(op, pc, rs, rt);
      case kRegImm: BranchOnSign(op, pc, rs); break;
      case kJ: cpu_.next_pc = JumpTarget(op, pc); break;
      case kJal: Call(pc, JumpTarget(op, pc), kRa); break;
      case kBeq: BranchIf(rs == rt, op, pc); break;
      case kBne: BranchIf(rs != rt, op, pc); break;
      case kBlez: BranchIf(Signed(rs) <= 0, op, pc); break;
      case kBgtz: BranchIf(Signed(rs) > 0, op, pc); break;
      // ADDI shares the code of ADDIU, since overflow raises no exception here; the sum wraps.
      case kAddi:
      case kAddiu: rt = rs + op.signed_immediate(); break;
      case kSlti: rt = Signed(rs) < Signed(op.signed_immediate()); break;
      // The immediate is sign-extended first and then compared as unsigned, so 0xFFFF stands for
      // 0xFFFFFFFF.
      case kSltiu: rt = rs < op.signed_immediate(); break;
      case kAndi: rt = rs & op.immediate(); break;
      case kOri: rt = rs | op.immediate(); break;
      case kXori: rt = rs ^ op.immediate(); break;
      case kLui: rt = op.immediate() << 16; break;
      case kCop0: ExecuteCop0(op, pc); break;
      // The signed type makes the cast extend the sign: byte 0x80 loads as 0xFFFFFF80.
      case kLb: rt = static_cast<u32>(vm_.Read<i8>(address)); break;
      case kLh: rt = static_cast<u32>(vm_.Read<i16>(address)); break;
      case kLw: rt = vm_.Read<u32>(address); break;
      case kLbu: rt = vm_.Read<u8>(address); break;
      case kLhu: rt = vm_.Read<u16>(address); break;
      case kLwl: rt = LoadLeft(address, rt); break;
      case kLwr: rt = LoadRight(address, rt); break;
      case kSb: vm_.Write<u8>(address, static_cast<u8>(rt)); break;
      case kSh: vm_.Write<u16>(address, static_cast<u16>(rt)); break;
      case kSw: vm_.Write<u32>(address, rt); break;
      case kSwl: StoreLeft(address, rt); break;
      case kSwr: StoreRight(address, rt); break;
      default: Reject("instruction", op.word, pc);
    }
    return std::nullopt;
  }

  // rs and rt arrive as values, so an instruction whose destination is also an operand still
  // computes from the old contents.
  [[gnu::always_inline]]
  std::optional<Stop> ExecuteSpecial(Instruction op, u32 pc, u32 rs, u32 rt) {
    u32& rd = cpu_.r[op.rd()];
    switch (static_cast<Special>(op.function())) {
      using enum Special;
      case kSll: rd = rt << op.shift(); break;
      case kSrl: rd = rt >> op.shift(); break;
      case kSra: rd = static_cast<u32>(Signed(rt) >> op.shift()); break;
      case kSllv: rd = rt << (rs & 31); break;
      case kSrlv: rd = rt >> (rs & 31); break;
      case kSrav: rd = static_cast<u32>(Signed(rt) >> (rs & 31)); break;
      case kJr: cpu_.next_pc = rs; break;
      case kJalr: Call(pc, rs, op.rd()); break;
      case kSyscall: return CallLibrary(op, pc);
      // RaiseIopError does not return, so control cannot run on into the next case.
      case kBreak: RaiseIopError(Format("break at 0x%08X", pc));
      case kMfhi: rd = cpu_.hi; break;
      case kMthi: cpu_.hi = rs; break;
      case kMflo: rd = cpu_.lo; break;
      case kMtlo: cpu_.lo = rs; break;
      // One operand is widened before the multiplication, or the upper half would be lost. -2
      // times 3 leaves 0xFFFFFFFF in hi and 0xFFFFFFFA in lo.
      case kMult: SetProduct(static_cast<u64>(i64{Signed(rs)} * Signed(rt))); break;
      case kMultu: SetProduct(u64{rs} * rt); break;
      case kDiv: Divide(Signed(rs), Signed(rt)); break;
      case kDivu: Divide(rs, rt); break;
      case kAdd:
      case kAddu: rd = rs + rt; break;
      case kSub:
      case kSubu: rd = rs - rt; break;
      case kAnd: rd = rs & rt; break;
      case kOr: rd = rs | rt; break;
      case kXor: rd = rs ^ rt; break;
      case kNor: rd = ~(rs | rt); break;
      case kSlt: rd = Signed(rs) < Signed(rt); break;
      case kSltu: rd = rs < rt; break;
      default: Reject("instruction", op.word, pc);
    }
    return std::nullopt;
  }

  // Modules only save and restore the status register, so it reads as "interrupts on".
  void ExecuteCop0(Instruction op, u32 pc) {
    constexpr u32 kMfc0 = 0, kMtc0 = 4, kOperation = 16, kRfe = 16;
    constexpr u32 kStatusRegister = 12, kStatus = 0x401;
    // Registers other than the status register read as 0. MTC0 and RFE are accepted without any
    // effect, and everything else is rejected.
    if (op.rs() == kMfc0) {
      cpu_.r[op.rt()] = op.rd() == kStatusRegister ? kStatus : 0;
    } else if (op.rs() != kMtc0 && !(op.rs() == kOperation && op.function() == kRfe)) {
      Reject("COP0 instruction", op.word, pc);
    }
  }

  static u32 JumpTarget(Instruction op, u32 pc) { return (pc & 0xE0000000) | op.jump_index() << 2; }

  // The offset counts words from the delay slot, not from the branch: 0xFFFF is -1 and leads to pc
  // + 4 - 4, the branch itself.
  void BranchIf(bool taken, Instruction op, u32 pc) {
    if (taken) cpu_.next_pc = pc + 4 + (op.signed_immediate() << 2);
  }

  // BLTZ, BGEZ and their linking forms, which link whether or not they branch.
  void BranchOnSign(Instruction op, u32 pc, u32 value) {
    // The rt field selects the form: 0 is BLTZ, 1 is BGEZ, and 16 and 17 are the same two with
    // linking.
    const bool on_not_negative = (op.rt() & 1) != 0;
    // Matches 16 and 17. The value to test was copied earlier, so writing the link register cannot
    // change the decision even when that register is the one tested.
    if (op.rt() >> 1 == 0b1000) cpu_.r[kRa] = pc + 8;
    BranchIf((Signed(value) >= 0) == on_not_negative, op, pc);
  }

  // The link is pc + 8 because the instruction at pc + 4 is the delay slot and has already run
  // when the function returns. The target comes in by value, so JALR may link into the register it
  // jumps through.
  void Call(u32 pc, u32 target, u32 link_register) {
    cpu_.r[link_register] = pc + 8;
    cpu_.next_pc = target;
    if (vm_.trace) [[unlikely]]
      CountCall(pc, target);
  }

  // Kept out of line so that the usual path, without tracing, stays small.
  [[gnu::noinline]] void CountCall(u32 pc, u32 target) {
    CallCount& calls = vm_.call_counts[target];
    ++calls.count;
    calls.last_caller = pc;
  }

  // The unaligned accesses move the part of a register that lies in one aligned word.
  static u32 WordOf(u32 address) { return address & ~3u; }
  // For an address that ends in 1, 8 bits of the word lie below the addressed byte and 16 above
  // it.
  static u32 BitsBelow(u32 address) { return (address & 3) * 8; }
  static u32 BitsAbove(u32 address) { return 24 - BitsBelow(address); }
  // The moved bits must already be 0 outside the mask; the shifts of the callers see to that.
  static u32 Merge(u32 kept, u32 moved, u32 mask) { return (kept & ~mask) | moved; }

  // Fills the upper end of the register. For an address that ends in 1 the shift is 16: the low
  // two bytes of the word become the top half, and the low half of the register stays.
  u32 LoadLeft(u32 address, u32 value) const {
    const u32 shift = BitsAbove(address);
    return Merge(value, vm_.Read<u32>(WordOf(address)) << shift, ~0u << shift);
  }

  // Fills the lower end. To load a word from address 1, LWR at 1 takes the top three bytes of word
  // 0, and LWL at 4 adds the lowest byte of word 4 on top.
  u32 LoadRight(u32 address, u32 value) const {
    const u32 shift = BitsBelow(address);
    return Merge(value, vm_.Read<u32>(WordOf(address)) >> shift, ~0u >> shift);
  }

  // Memory is changed a whole word at a time, so the bytes that the store must not touch are read
  // first and written back. For an address that ends in 1, the top half of the register goes into
  // the low two bytes.
  void StoreLeft(u32 address, u32 value) {
    const u32 word = WordOf(address), shift = BitsAbove(address);
    vm_.Write<u32>(word, Merge(vm_.Read<u32>(word), value >> shift, ~0u >> shift));
  }

  // The counterpart for the lower end: at an address that ends in 1, the low three bytes of the
  // register go into the top three bytes of the word.
  void StoreRight(u32 address, u32 value) {
    const u32 word = WordOf(address), shift = BitsBelow(address);
    vm_.Write<u32>(word, Merge(vm_.Read<u32>(word), value << shift, ~0u << shift));
  }

  void SetProduct(u64 product) {
    cpu_.hi = static_cast<u32>(product >> 32);
    cpu_.lo = static_cast<u32>(product);
  }

  // In 64 bits, where signed and unsigned operands both fit and no quotient overflows.
  void Divide(i64 dividend, i64 divisor) {
    // Division by zero does not trap. 5 / 0 leaves -1 in lo and -5 / 0 leaves 1, with the dividend
    // in hi. Unsigned operands are never negative here, so they give 0xFFFFFFFF.
    if (divisor == 0) {
      cpu_.lo = dividend >= 0 ? ~0u : 1;
      cpu_.hi = static_cast<u32>(dividend);
    } else {
      // The quotient is cut towards zero and the remainder has the dividend's sign: -7 / 2 gives
      // -3 and -1. 0x80000000 / -1 is 2^31 in 64 bits and is stored as 0x80000000.
      cpu_.lo = static_cast<u32>(dividend / divisor);
      cpu_.hi = static_cast<u32>(dividend % divisor);
    }
  }

  [[gnu::noinline]] std::optional<Stop> CallLibrary(Instruction op, u32 pc) {
    // A code below the first handler code wraps to a huge index, so the one comparison below
    // rejects codes on both sides of the range.
    const u32 index = op.code() - Instruction::kFirstHandlerCode;
    if (index >= vm_.handlers.size()) Reject("syscall", op.code(), pc);

    // Copied before the call, because the handler works on the same registers and the trace should
    // show what was passed in.
    const std::array arguments{cpu_.r[kA0], cpu_.r[kA1], cpu_.r[kA2], cpu_.r[kA3]};
    const Outcome outcome = vm_.handlers[index](vm_, cpu_);
    if (vm_.trace) TraceLibraryCall(pc, arguments, outcome);

    // A call that must repeat leaves the program counter on the stub, so the SYSCALL runs again
    // when the thread resumes. Otherwise control goes straight to the caller, and the second word
    // of the stub is not executed.
    cpu_.JumpTo(outcome == Outcome::kWaitsAndRepeats ? pc : cpu_.r[kRa]);
    if (outcome == Outcome::kWaits || outcome == Outcome::kWaitsAndRepeats) return Stop::kBlocked;
    // A pending reschedule waits while a handler runs and is taken up by a later library call
    // outside it.
    if (outcome == Outcome::kYields || (vm_.reschedule && !vm_.in_handler)) return Stop::kYielded;
    return std::nullopt;
  }

  void TraceLibraryCall(u32 pc, const std::array<u32, 4>& arguments, Outcome outcome) const {
    const ImportStub& stub = vm_.stubs[pc];
    const std::string caller = vm_.in_handler ? "handler" : Format("t%u", vm_.current_thread);
    // The return address is 8 past the calling instruction, hence the subtraction.
    Log("[iop] %s %s#%u %s(%08X, %08X, %08X, %08X) -> %08X%s from %08X", caller.c_str(),
        stub.library.c_str(), static_cast<u32>(stub.index),
        ExportName(stub.library, stub.index).c_str(), arguments[0], arguments[1], arguments[2],
        arguments[3], cpu_.r[kV0], outcome == Outcome::kWaits ? " (waits)" : "", cpu_.r[kRa] - 8);
  }

  // Since it does not return, the switches can end in it without giving a result.
  [[noreturn, gnu::noinline]] static void Reject(const char* what, u32 value, u32 pc) {
    RaiseIopError(Format("%s 0x%08X at 0x%08X", what, value, pc));
  }

  Vm& vm_;
  Context& cpu_;
};

}  // namespace

// The Interpreter holds just two references, so building one for each step costs next to nothing
// and loses no state.
Stop IopStep(Vm& vm, Context& context, u64 budget) { return Interpreter(vm, context).Run(budget); }

}  // namespace ps2host::iop
