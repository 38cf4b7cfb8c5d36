// The buffer in which one region's machine code is assembled, with its labels and its references
// to the constant pool. It lives for one compilation.
#pragma once

#include <span>
#include <vector>

#include "runtime/vu/jit/x64.h"

namespace ps2host {

class JitCodeArena;

class VuCodeBuffer {
 public:
  using Operand = x64::Operand;
  enum class Label : u32 {};

  Label NewLabel();
  void Bind(Label label);
  void JumpTo(Label label);
  void JumpIf(x64::Condition condition, Label label);

  // The code that `body` emits is jumped over when `condition` holds.
  template <class Body>
  void Unless(x64::Condition condition, Body body) {
    const Label over = NewLabel();
    JumpIf(condition, over);
    body();
    Bind(over);
  }

  // Integer instructions, destination first. At most one operand is in memory.
  void Mov(Operand to, Operand from);
  void Mov(Operand to, u32 value);
  void MovZeroExtended(Operand to, Operand from);
  void MovSignExtended(Operand to, Operand from);
  void MovIf(x64::Condition condition, Operand to, Operand from);
  void SetIf(x64::Condition condition, Operand to);
  void Lea(Operand to, Operand address);
  void Op(x64::Alu operation, Operand to, Operand from);
  void Op(x64::Alu operation, Operand to, i32 value);
  void Shl(Operand to, u8 count);
  void Imul(Operand to, Operand from, i8 factor);
  void Push(Operand reg);
  void Pop(Operand reg);
  void Ret();
  // Through rax, so that the code may lie anywhere.
  void CallRoutine(const void* routine);

  void Sse(x64::Opcode opcode, Operand to, Operand from);
  void Sse(x64::Opcode opcode, Operand to, Operand from, u8 immediate);
  void StoreVector(Operand to, Operand from);
  void Psrad(Operand to, u8 count);

  // Resolves the jumps and the pool references, and places the code. Null when there is no memory.
  const u8* Finish(JitCodeArena& arena);

  std::span<const u8> Bytes() const { return code_; }

 private:
  // A 32-bit field that will hold the distance from the end of its instruction.
  struct LabelFixup {
    size_t field;
    Label label;
  };
  struct PoolReference {
    size_t field;
    size_t instruction_end;
    i32 pool_offset;
  };

  void Emit(u64 value, size_t bytes);
  void EmitOpcode(u32 bytes);
  void EmitLabel(Label label);
  // `reg` is the register or opcode extension of the ModRM byte, `width` the operand size.
  void Instruction(x64::Opcode opcode, u8 width, u8 reg, Operand operand, u32 immediate = 0,
                   size_t immediate_bytes = 0);
  void ModRm(u8 reg, Operand operand);
  void PoolOperand(u8 reg, i32 pool_offset, size_t trailing_bytes);
  void Patch(size_t field, i64 distance);

  std::vector<u8> code_;
  std::vector<PoolReference> pool_references_;
  std::vector<size_t> label_offsets_;
  std::vector<LabelFixup> label_fixups_;
};

}  // namespace ps2host
