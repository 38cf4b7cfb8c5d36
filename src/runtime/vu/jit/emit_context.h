// What every part of the translation shares: the host registers' roles, the stack frame, the way to
// the unit's fields and to the routines, and the ways out of a basic block.
#pragma once

#include <array>
#include <cstddef>
#include <map>
#include <variant>

#include "platform/calling_convention.h"
#include "runtime/vu/jit/code_buffer.h"
#include "runtime/vu/vu.h"

namespace ps2host {

struct JitStage;

namespace jit {

// These last for the whole region, across calls. rax, rcx, rdx and xmm0 to xmm5 are scratch.
inline constexpr x64::Operand kUnit = x64::rbx;
inline constexpr x64::Operand kDataMemory = x64::rbp;
inline constexpr x64::Operand kStickyMac = x64::r12.As(4);  // see JitEmitContext::sticky_pending
inline constexpr x64::Operand kLimit = x64::r13;
inline constexpr x64::Operand kCycle = x64::r14;
inline constexpr x64::Operand kPairs = x64::r15;
inline constexpr std::array kSavedRegisters = {x64::rbx, x64::rbp, x64::r12,
                                               x64::r13, x64::r14, x64::r15};

// Within a pair: the upper instruction's result, and the lower's until its write-back.
inline constexpr x64::Operand kUpperResult = x64::xmm0;
inline constexpr x64::Operand kLowerResult = x64::xmm5;

// The stack frame, from rsp up.
struct Frame {
  std::byte home_area[platform::kHomeAreaBytes];
  VuVector lower_result;  // while a routine is called
  VuRunState* state;
  JitStage* stage;
  u32 move_changes;    // not 0: this pair's MOVE, MR32 or MFIR changes its register
  u32 own_target;      // what this pair's branch decided, or kNoBranch
  u32 pending_target;  // the branch to take after this pair, or kNoBranch
  u32 end_pending;
  u64 padding;
};
static_assert((sizeof(Frame) + 8 * kSavedRegisters.size() + /* return address */ 8) % 16 == 0);

}  // namespace jit

// Turns a field of a record into an operand, by measuring where it lies in one instance. Generated
// code holds only such offsets, so it serves every instance.
template <class Record>
class JitFieldOffsets {
 public:
  JitFieldOffsets(const Record& sample, x64::Operand base) : sample_(sample), base_(base) {}

  const Record* operator->() const { return &sample_; }

  template <class Field>
  x64::Operand operator()(const Field& field) const {
    const auto offset =
        reinterpret_cast<const std::byte*>(&field) - reinterpret_cast<const std::byte*>(&sample_);
    return x64::Memory(sizeof(Field), base_, static_cast<i32>(offset));
  }
  template <class Field>
  x64::Operand operator()(Field Record::* member) const {
    return (*this)(sample_.*member);
  }

 private:
  const Record& sample_;
  x64::Operand base_;
};

// Lanes that are known, at this point of a basic block, to hold no infinity or NaN pattern.
class JitFiniteLanes {
 public:
  static constexpr u32 kAcc = vu::kVfCount;

  bool Knows(u32 reg, vu::LaneMask lanes) const { return (lanes & ~lanes_[reg]) == 0; }
  void Set(u32 reg, vu::LaneMask lanes, bool finite) {
    lanes_[reg] = finite ? lanes_[reg] | lanes : lanes_[reg] & ~lanes;
  }

 private:
  std::array<vu::LaneMask, vu::kVfCount + 1> lanes_ = {vu::kXyzw};  // VF0 is constant
};

class JitEmitContext : public VuCodeBuffer {
 public:
  using Argument = std::variant<Operand, u32>;

  explicit JitEmitContext(const Vu& compiled_for);

  Operand Vf(u32 reg) const { return unit(unit->regs.vf[reg]); }
  Operand ViSlot(u32 reg) const { return unit(unit->regs.vi[reg]); }
  static bool IsWritableVi(u32 reg) { return reg != 0 && reg < vu::kViCount; }

  void LoadVi(Operand to, u32 reg) { MovZeroExtended(to, ViSlot(reg).As(2)); }
  // VI[reg] = the low half of eax.
  void StoreVi(u32 reg);
  void LoadBroadcast(Operand to, Operand word);
  // `value` takes the other lanes from `old`.
  void KeepLanes(Operand value, vu::LaneMask lanes, Operand old);
  // Writes those lanes of an aligned field. `value` ends as the whole field.
  void StoreLanes(Operand field, Operand value, vu::LaneMask lanes);

  // The unit is the first argument. No argument may be in a scratch register other than rax.
  template <class Routine>
  void Call(Routine* routine, std::initializer_list<Argument> arguments) {
    LoadArguments(arguments);
    CallRoutine(reinterpret_cast<const void*>(routine));
  }
  // For a routine that takes the stage and can fail.
  template <class Routine>
  void CallOrLeave(Routine* routine, Argument argument) {
    Call(routine, {frame(&jit::Frame::stage), argument});
    Op(x64::Alu::kCmp, x64::al, 0);
    JumpIf(x64::Condition::kEqual, exit);
  }
  // For a call between a lower instruction and its write-back.
  template <class EmitCall>
  void CallKeepingLowerResult(EmitCall emit_call) {
    StoreVector(frame(&jit::Frame::lower_result), jit::kLowerResult);
    emit_call();
    Sse(x64::kMovups, jit::kLowerResult, frame(&jit::Frame::lower_result));
  }

  // On to the block that begins at `pc`, or out of the region if there is none.
  void JumpToPc(u32 pc);
  void LeaveAt(u32 pc);

  const JitFieldOffsets<Vu> unit;
  const JitFieldOffsets<jit::Frame> frame;
  // The only way out of the region. eax holds the address at which the run goes on.
  const Label exit;
  std::map<u32, Label> block_labels;

  JitFiniteLanes finite;
  // kStickyMac holds MAC flags whose sticky status bits have not been set yet.
  bool sticky_pending = false;

 private:
  void LoadArguments(std::initializer_list<Argument> arguments);
};

}  // namespace ps2host
