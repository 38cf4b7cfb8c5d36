/*
 * Assembles a region's function from a prologue, the basic blocks and one shared exit. The
 * prologue loads the run state into host registers and the stack frame, the blocks work on those,
 * and the exit writes them back. Labels for all blocks exist before any code is emitted, so a jump
 * can go forward as well as back. Each block first checks the pair limit, then emits its pairs in
 * order.
 */
#include "runtime/vu/jit/compiler.h"

#include "runtime/vu/jit/translate.h"

namespace ps2host {
namespace jit {
namespace {

using namespace x64;

// Only measured for field offsets; its values never reach the generated code.
constexpr VuRunState kSampleState;

Operand Parameter(size_t index) { return Register(platform::kArgumentRegisters[index], 8); }

void EmitPrologue(JitEmitContext& code) {
  for (const Operand saved : kSavedRegisters) code.Push(saved);
  code.Op(Alu::kSub, rsp, sizeof(Frame));
  code.Mov(kUnit, Parameter(0));
  code.Mov(code.frame(&Frame::state), Parameter(1));
  code.Mov(kLimit, Parameter(2));
  code.Mov(code.frame(&Frame::stage), Parameter(3));
  code.Mov(kDataMemory, code.unit(&Vu::data));
  code.Mov(kCycle, code.unit(code.unit->pipeline.cycle));

  // The state is still read through its argument register, so nothing above may overwrite that
  // register.
  const JitFieldOffsets state(kSampleState, Parameter(1));
  code.Mov(kPairs, state(&VuRunState::pairs));
  code.Mov(eax, state(&VuRunState::branch_target));
  code.Mov(code.frame(&Frame::pending_target), eax);
  code.MovZeroExtended(eax, state(&VuRunState::end_pending));
  code.Mov(code.frame(&Frame::end_pending), eax);
}

void EmitExit(JitEmitContext& code) {
  code.Bind(code.exit);
  code.Mov(code.unit(code.unit->pipeline.cycle), kCycle);

  const JitFieldOffsets state(kSampleState, rcx);
  code.Mov(rcx, code.frame(&Frame::state));
  // eax arrives with the address to go on at, so it must be stored before it serves as scratch
  // below.
  code.Mov(state(&VuRunState::address), eax);
  code.Mov(state(&VuRunState::pairs), kPairs);
  code.Mov(eax, code.frame(&Frame::pending_target));
  code.Mov(state(&VuRunState::branch_target), eax);
  code.Mov(eax, code.frame(&Frame::end_pending));
  code.Mov(state(&VuRunState::end_pending), al);

  code.Op(Alu::kAdd, rsp, sizeof(Frame));
  // Pops mirror the pushes of the prologue, hence the reverse order.
  for (auto saved = kSavedRegisters.rbegin(); saved != kSavedRegisters.rend(); ++saved) {
    code.Pop(*saved);
  }
  code.Ret();
}

// A block runs only when all of it fits into the limit; the interpreter takes the rest.
void EmitBudgetCheck(JitEmitContext& code, const JitBasicBlock& block) {
  // With 90 pairs done, a limit of 100 and a block of 12, the sum 102 is too high, and the run
  // leaves before the block's first pair. Lea keeps kPairs itself unchanged.
  code.Lea(rax, Memory(8, kPairs, static_cast<i32>(block.size())));
  code.Op(Alu::kCmp, rax, kLimit);
  code.Unless(Condition::kBelowOrEqual, [&] { code.LeaveAt(block.front().pc); });
}

void EmitPair(JitEmitContext& code, Site site) {
  const JitPair& pair = site.Pair();
  EmitPairHead(code, pair);
  EmitLower(code, pair);
  EmitUpper(code, pair);
  // The lower word is the immediate itself here. It is stored after the upper instruction's code,
  // which therefore still finds the previous value in the slot.
  if (pair.upper.LoadsImmediate()) code.Mov(code.ViSlot(lifted::kVuI), pair.lower.bits);
  EmitFlagUpdate(code, pair);
  EmitWriteBack(code, site);
  EmitPairEnd(code, site);
}

void EmitBlock(JitEmitContext& code, const JitBasicBlock& block) {
  code.Bind(code.block_labels.at(block.front().pc));
  // A block can be reached by several jumps, so what was known at the end of the block emitted
  // before it does not hold.
  code.finite = {};
  EmitBudgetCheck(code, block);
  for (size_t k = 0; k < block.size(); ++k) EmitPair(code, {block, k});
}

}  // namespace
}  // namespace jit

JitBlock::Entry JitCompile(const Vu& unit, u32 entry, std::span<const u32> reachable,
                           JitCodeArena& arena) {
  const JitAnalysis analysis(unit.Code(), entry, reachable, unit.IsVu1() && unit.fast_mode);
  JitEmitContext code(unit);
  for (const JitBasicBlock& block : analysis.Blocks()) {
    code.block_labels.emplace(block.front().pc, code.NewLabel());
  }

  jit::EmitPrologue(code);
  // The entry's block need not be the first one emitted.
  code.JumpToPc(entry);
  for (const JitBasicBlock& block : analysis.Blocks()) jit::EmitBlock(code, block);
  jit::EmitExit(code);
  return reinterpret_cast<JitBlock::Entry>(const_cast<u8*>(code.Finish(arena)));
}

}  // namespace ps2host
