/*
 * Emits the short sequences that the translation shares: access to registers and vector lanes,
 * jumps by program address, and routine arguments. Jumps to an address outside the region become
 * exits with that address in eax.
 */
#include "runtime/vu/jit/emit_context.h"

namespace ps2host {
namespace {

using namespace x64;

constexpr jit::Frame kSampleFrame{};

}  // namespace

JitEmitContext::JitEmitContext(const Vu& compiled_for)
    : unit(compiled_for, jit::kUnit), frame(kSampleFrame, rsp), exit(NewLabel()) {}

void JitEmitContext::StoreVi(u32 reg) {
  // Writes to register 0 and to numbers past the integer registers are dropped without any code.
  if (!IsWritableVi(reg)) return;
  MovZeroExtended(eax, ax);
  Mov(ViSlot(reg), eax);
}

void JitEmitContext::LoadBroadcast(Operand to, Operand word) {
  Sse(kMovd, to, word);
  Sse(kPshufd, to, to, Broadcast(0));
}

void JitEmitContext::KeepLanes(Operand value, vu::LaneMask lanes, Operand old) {
  u8 from_old = 0;
  // A set bit in the blend takes that lane from `old`; with all lanes kept, nothing is emitted.
  for (const u32 lane : vu::Lanes(vu::kXyzw & ~lanes)) from_old |= 1 << lane;
  if (from_old != 0) Sse(kBlendps, value, old, from_old);
}

void JitEmitContext::StoreLanes(Operand field, Operand value, vu::LaneMask lanes) {
  KeepLanes(value, lanes, field);
  // The store covers the whole field, and the unselected lanes get their own contents back.
  if (lanes != 0) StoreVector(field, value);
}

void JitEmitContext::JumpToPc(u32 pc) {
  const auto block = block_labels.find(pc);
  if (block == block_labels.end()) return LeaveAt(pc);
  JumpTo(block->second);
}

void JitEmitContext::LeaveAt(u32 pc) {
  Mov(eax, pc);
  JumpTo(exit);
}

void JitEmitContext::LoadArguments(std::initializer_list<Argument> arguments) {
  auto next = platform::kArgumentRegisters.begin();
  // Argument registers are filled in order, so a later argument must not live in one already
  // written.
  Mov(Register(*next++, 8), jit::kUnit);
  for (const Argument& argument : arguments) {
    if (const auto* operand = std::get_if<Operand>(&argument)) {
      Mov(Register(*next++, operand->bytes), *operand);
    } else {
      Mov(Register(*next++, 4), std::get<u32>(argument));
    }
  }
}

}  // namespace ps2host
