/*
 * Encodes x86-64 instructions into one growing byte vector and hands the result to an arena. Most
 * emitters only choose an opcode and the register for the ModRM byte; Instruction then writes
 * prefix, REX, opcode, address and immediate in the order the processor demands. Distances to
 * labels and pool constants are unknown at that time, so four zero bytes are emitted and their
 * position is noted. Finish fills these fields in, which is why every label that is jumped to has
 * to be bound before it.
 */
#include "runtime/vu/jit/code_buffer.h"

#include <bit>

#include "base/bits.h"
#include "runtime/vu/jit/code_arena.h"

namespace ps2host {
namespace {

using x64::Operand;

// W selects 64-bit operands. R, X and B are the fourth bits of the ModRM register, the index and
// the base.
constexpr u8 kRex = 0x40, kRexW = 8, kRexR = 4, kRexX = 2, kRexB = 1;
// Low register numbers that mean something else as the base of an address.
constexpr u8 kSibFollows = 4, kNoBase = 5;
// In the SIB byte, index 4 without REX.X means none, so rsp cannot be an index, while r12 can.
constexpr u8 kNoIndex = 4;

enum Mod : u8 { kNoDisplacement, kDisplacement8, kDisplacement32, kRegisterDirect };

// 127 survives the round trip through i8; 128 comes back as -128 and does not.
constexpr bool FitsInByte(i32 value) { return value == static_cast<i8>(value); }
constexpr bool IsExtended(u8 reg) { return reg >= 8; }
// The layout of both the ModRM and the SIB byte.
constexpr u8 Fields(u8 high, u8 middle, u8 low) {
  // Only three bits of a register fit here: r12 leaves 4, and its top bit has to travel in the REX
  // byte.
  return static_cast<u8>(high << 6 | (middle & 7) << 3 | (low & 7));
}
// Most integer opcodes come as a pair: one for bytes, the next for anything wider.
constexpr x64::Opcode Sized(u32 byte_opcode, Operand operand) {
  return {byte_opcode + (operand.bytes != 1)};
}
// The enumerators are added as they are, so they must equal the processor's condition codes: equal
// is 4, and 0x0F80 becomes 0x0F84.
constexpr u32 Conditional(u32 opcode, x64::Condition condition) {
  return opcode + static_cast<u8>(condition);
}

}  // namespace

VuCodeBuffer::Label VuCodeBuffer::NewLabel() {
  label_offsets_.emplace_back();
  return static_cast<Label>(label_offsets_.size() - 1);
}

// The offset is that of the next byte emitted. Jumps may come before or after this, because
// offsets are looked up only in Finish.
void VuCodeBuffer::Bind(Label label) { label_offsets_[static_cast<u32>(label)] = code_.size(); }

void VuCodeBuffer::JumpTo(Label label) {
  EmitOpcode(0xE9);
  EmitLabel(label);
}

void VuCodeBuffer::JumpIf(x64::Condition condition, Label label) {
  EmitOpcode(Conditional(0x0F80, condition));
  EmitLabel(label);
}

void VuCodeBuffer::Mov(Operand to, Operand from) {
  // Register to register also takes the load form. The width comes from whichever operand is
  // certain to be a register.
  if (to.IsRegister()) return Instruction(Sized(0x8A, to), to.bytes, to.reg, from);
  Instruction(Sized(0x88, from), from.bytes, from.reg, to);
}

void VuCodeBuffer::Mov(Operand to, u32 value) {
  // The immediate has at most four bytes, and the processor sign-extends it for an 8-byte operand:
  // 0x80000000 would set the upper half to ones.
  Instruction(Sized(0xC6, to), to.bytes, 0, to, value, to.bytes == 1 ? 1 : 4);
}

void VuCodeBuffer::MovZeroExtended(Operand to, Operand from) {
  // The source size picks the opcode and the destination size the REX.W bit. A source wider than a
  // byte is read as 16 bits.
  Instruction(Sized(0x0FB6, from), to.bytes, to.reg, from);
}

void VuCodeBuffer::MovSignExtended(Operand to, Operand from) {
  Instruction(Sized(0x0FBE, from), to.bytes, to.reg, from);
}

void VuCodeBuffer::MovIf(x64::Condition condition, Operand to, Operand from) {
  Instruction({Conditional(0x0F40, condition)}, to.bytes, to.reg, from);
}

void VuCodeBuffer::SetIf(x64::Condition condition, Operand to) {
  Instruction({Conditional(0x0F90, condition)}, to.bytes, 0, to);
}

void VuCodeBuffer::Lea(Operand to, Operand address) {
  Instruction({0x8D}, to.bytes, to.reg, address);
}

void VuCodeBuffer::Op(x64::Alu operation, Operand to, Operand from) {
  // The operation's number serves twice: as the row of eight opcodes here (compare is 7, so 0x38,
  // or 0x3B for 32-bit registers) and as the opcode extension in the immediate form.
  const u32 row = static_cast<u32>(operation) << 3;
  if (to.IsRegister()) return Instruction(Sized(row + 2, to), to.bytes, to.reg, from);
  Instruction(Sized(row, from), from.bytes, from.reg, to);
}

void VuCodeBuffer::Op(x64::Alu operation, Operand to, i32 value) {
  // The processor sign-extends a one-byte immediate, so 127 takes the short form and 128 needs
  // four bytes.
  const bool short_form = to.bytes == 1 || FitsInByte(value);
  const u32 opcode = to.bytes == 1 ? 0x80 : short_form ? 0x83 : 0x81;
  Instruction({opcode}, to.bytes, static_cast<u8>(operation), to, static_cast<u32>(value),
              short_form ? 1 : 4);
}

void VuCodeBuffer::Shl(Operand to, u8 count) { Instruction({0xC1}, to.bytes, 4, to, count, 1); }

void VuCodeBuffer::Imul(Operand to, Operand from, i8 factor) {
  Instruction({0x6B}, to.bytes, to.reg, from, static_cast<u8>(factor), 1);
}

void VuCodeBuffer::Push(Operand reg) {
  // The register sits in the opcode itself, without a ModRM byte: r12 becomes 41 54. The operand
  // is 64 bits wide without REX.W.
  if (IsExtended(reg.reg)) Emit(kRex | kRexB, 1);
  EmitOpcode(0x50 + (reg.reg & 7));
}

void VuCodeBuffer::Pop(Operand reg) {
  if (IsExtended(reg.reg)) Emit(kRex | kRexB, 1);
  EmitOpcode(0x58 + (reg.reg & 7));
}

void VuCodeBuffer::Ret() { EmitOpcode(0xC3); }

void VuCodeBuffer::CallRoutine(const void* routine) {
  EmitOpcode(0x48B8);  // mov rax, imm64
  Emit(reinterpret_cast<std::uintptr_t>(routine), 8);
  EmitOpcode(0xFFD0);  // call rax
}

void VuCodeBuffer::Sse(x64::Opcode opcode, Operand to, Operand from) {
  Instruction(opcode, to.bytes, to.reg, from);
}

void VuCodeBuffer::Sse(x64::Opcode opcode, Operand to, Operand from, u8 immediate) {
  Instruction(opcode, to.bytes, to.reg, from, immediate, 1);
}

void VuCodeBuffer::StoreVector(Operand to, Operand from) {
  // In the store form the ModRM register is the source, hence the swapped roles. The address need
  // not be aligned.
  Instruction({0x0F11}, from.bytes, from.reg, to);  // movups
}

void VuCodeBuffer::Psrad(Operand to, u8 count) {
  Instruction({0x0F72, 0x66}, to.bytes, 4, to, count, 1);
}

const u8* VuCodeBuffer::Finish(JitCodeArena& arena) {
  for (const LabelFixup& fixup : label_fixups_) {
    const size_t target = label_offsets_[static_cast<u32>(fixup.label)];
    // For a field at 11 and a target at 40 the distance is 40 - 15 = 25. A backward jump wraps
    // around in size_t, and the cast makes it negative again.
    Patch(fixup.field, static_cast<i64>(target - (fixup.field + sizeof(i32))));
  }
  // The distance from the pool to the code has to be known before the pool references can be
  // patched. With 512, an instruction ending at 20 and a constant at 16, the field becomes 16 -
  // 532 = -516.
  const std::optional<size_t> from_pool = arena.Reserve(code_.size());
  if (!from_pool) return nullptr;
  for (const PoolReference& reference : pool_references_) {
    Patch(reference.field,
          reference.pool_offset - static_cast<i64>(*from_pool + reference.instruction_end));
  }
  return arena.Place(code_);
}

void VuCodeBuffer::Emit(u64 value, size_t bytes) {
  for (size_t i = 0; i < bytes; ++i) code_.push_back(static_cast<u8>(value >> 8 * i));
}

void VuCodeBuffer::EmitOpcode(u32 bytes) {
  // Highest byte first, unlike Emit: 0x0F80 is written as 0F 80.
  if (bytes > 0xFF) EmitOpcode(bytes >> 8);
  Emit(bytes, 1);
}

void VuCodeBuffer::EmitLabel(Label label) {
  label_fixups_.push_back({code_.size(), label});
  Emit(0, sizeof(i32));
}

void VuCodeBuffer::Instruction(x64::Opcode opcode, u8 width, u8 reg, Operand operand, u32 immediate,
                               size_t immediate_bytes) {
  // The prefix must precede REX, since the processor ignores a REX byte that is not directly
  // before the opcode.
  if (opcode.prefix != 0) Emit(opcode.prefix, 1);
  const u8 rex = (width == 8 ? kRexW : 0) | (IsExtended(reg) ? kRexR : 0) |
                 (IsExtended(operand.index.value_or(0)) ? kRexX : 0) |
                 (IsExtended(operand.reg) ? kRexB : 0);
  if (rex != 0) Emit(kRex | rex, 1);
  EmitOpcode(opcode.bytes);
  if (operand.kind == Operand::Kind::kPool) {
    PoolOperand(reg, operand.displacement, immediate_bytes);
  } else {
    ModRm(reg, operand);
  }
  Emit(immediate, immediate_bytes);
}

void VuCodeBuffer::ModRm(u8 reg, Operand operand) {
  if (operand.IsRegister()) return Emit(Fields(kRegisterDirect, reg, operand.reg), 1);

  const u8 base = operand.reg & 7;
  // Base 5 without a displacement has another meaning, so an address of plain rbp or r13 gets a
  // zero displacement byte.
  const Mod mod = operand.displacement == 0 && base != kNoBase ? kNoDisplacement
                  : FitsInByte(operand.displacement)           ? kDisplacement8
                                                               : kDisplacement32;
  // Base 4 announces a SIB byte, so rsp and r12 need one even without an index: [rsp + 8] with
  // register 0 is 44 24 08.
  const bool has_sib = operand.index || base == kSibFollows;
  Emit(Fields(mod, reg, has_sib ? kSibFollows : base), 1);
  if (has_sib) Emit(Fields(0, operand.index.value_or(kNoIndex), base), 1);
  Emit(static_cast<u32>(operand.displacement), mod == kDisplacement32 ? 4 : mod == kDisplacement8);
}

// Relative to the end of the instruction, which an immediate may still push back.
void VuCodeBuffer::PoolOperand(u8 reg, i32 pool_offset, size_t trailing_bytes) {
  Emit(Fields(kNoDisplacement, reg, kNoBase), 1);
  pool_references_.push_back(
      {code_.size(), code_.size() + sizeof(i32) + trailing_bytes, pool_offset});
  Emit(0, sizeof(i32));
}

// The field has 32 bits, so the distance must lie within 2 GiB either way.
void VuCodeBuffer::Patch(size_t field, i64 distance) {
  StoreUnaligned(&code_[field], static_cast<i32>(distance));
}

}  // namespace ps2host
