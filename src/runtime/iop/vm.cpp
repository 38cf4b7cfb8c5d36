/*
 * Implements the VM's checked RAM access, argument and string reading, zeroed allocation and
 * thread state changes. A block that leaves RAM ends in RaiseIopError, which throws, so callers
 * get a span that they can use whole. Blocking and waking only mark the thread, and waking may set
 * `reschedule`; no switch to another thread is made here.
 */
#include "runtime/iop/vm.h"

#include <algorithm>

#include "base/text.h"
#include "runtime/core/bus.h"
#include "runtime/core/exceptions.h"

namespace ps2host::iop {
namespace {

[[noreturn]] void RaiseBadAccess(const Vm& vm, const std::string& access) {
  RaiseIopError(Format("%s (IOP hardware or unmapped), by the instruction at 0x%08X%s",
                       access.c_str(), vm.current_pc, vm.DescribeCurrentThread().c_str()));
}

// Where a block that does not fit leaves RAM.
u32 FirstAddressOutside(u32 address) {
  // Subtracting the offset gives the start of the RAM image that the address uses, and adding
  // kRamSize gives the first byte past it. An address already outside RAM is itself the bad one.
  return IsRamAddress(address) ? address - RamOffset(address) + kRamSize : address;
}

}  // namespace

void RaiseIopError(const std::string& message) { throw Unimplemented("IOP: " + message); }

void IopBadRead(const Vm& vm, u32 address) {
  RaiseBadAccess(vm, Format("a read of 0x%08X", address));
}

void IopBadWrite(const Vm& vm, u32 address, u32 value) {
  RaiseBadAccess(vm, Format("a write of 0x%08X to 0x%08X", value, address));
}

std::span<const u8> Vm::BlockToRead(u32 address, u64 size) const {
  // A size of 0 skips the check, so an empty transfer passes whatever its address is.
  if (size != 0 && !IsRamBlock(address, size)) IopBadRead(*this, FirstAddressOutside(address));
  return {ram_ + RamOffset(address), size};
}

std::span<u8> Vm::BlockToWrite(u32 address, u64 size) {
  // The data is not known at this point, so the error reports 0 as the value.
  if (size != 0 && !IsRamBlock(address, size)) IopBadWrite(*this, FirstAddressOutside(address), 0);
  return {ram_ + RamOffset(address), size};
}

void Vm::WriteBytes(u32 address, std::span<const u8> bytes) {
  const std::span<u8> block = BlockToWrite(address, bytes.size());
  // The bytes may be a block of this same RAM.
  if (!block.empty()) std::memmove(block.data(), bytes.data(), block.size());
}

void Vm::WriteWords(u32 address, std::initializer_list<u32> words) {
  for (const u32 word : words) {
    Write<u32>(address, word);
    address += 4;
  }
}

void Vm::WriteString(u32 address, std::string_view text) {
  // The extra byte is for the terminator; it also keeps the block from being empty, which back()
  // relies on.
  const std::span<u8> block = BlockToWrite(address, text.size() + 1);
  std::ranges::copy(text, block.begin());
  block.back() = 0;
}

std::string Vm::ReadString(u32 address, u32 limit) const {
  std::string text;
  // Leaving RAM ends the text quietly, just as a zero byte or the limit does.
  for (; text.size() < limit && IsRamAddress(address); ++address) {
    const char character = Read<char>(address);
    if (character == 0) break;
    text += character;
  }
  return text;
}

std::string Vm::ReadCheckedString(u32 address, u32 limit) const {
  std::string text = ReadString(address, limit);
  const u32 end = address + static_cast<u32>(text.size());
  // Text shorter than the limit stopped at a zero byte or outside RAM, and only in the second case
  // is its end not a RAM address.
  if (text.size() < limit && !IsRamAddress(end)) IopBadRead(*this, end);
  return text;
}

u32 Vm::Argument(const Context& context, u32 position) const {
  // The first four arguments come in registers, but the stack keeps room for them too, so position
  // 4 is at $sp + 16.
  return position < 4 ? context.r[kA0 + position] : Read<u32>(context.r[kSp] + 4 * position);
}

u32 Vm::AllocMemory(u32 size) {
  const Allocator::Block block = allocator_.Allocate(size);
  std::ranges::fill(BlockToWrite(block.address, block.size), 0);
  return block.address;
}

std::string Vm::DescribeCurrentThread() const {
  const Thread* thread = Find(threads, current_thread);
  if (thread == nullptr) return " (in a handler)";
  return Format(" (IOP thread %u, $ra 0x%08X)", thread->id, thread->registers.r[kRa]);
}

void Vm::MakeReady(Thread& thread) {
  thread.wait_kind = WaitKind::kNone;
  thread.ready_sequence = ++ready_sequence_;
  const Thread* current = CurrentThread();
  // A lower number is more urgent, so a thread of equal priority does not displace the current
  // one. In a handler, each wake asks for a reschedule.
  if (in_handler || (current != nullptr && thread.priority < current->priority)) reschedule = true;
}

void Vm::Wake(Thread& thread, i32 result) {
  // The woken thread sees the result in $v0, as the return value of the call that it blocked in.
  thread.registers.r[kV0] = static_cast<u32>(result);
  MakeReady(thread);
}

bool Vm::BlockCurrentThread(WaitKind kind, u32 object) {
  Thread* thread = CurrentThread();
  // Without a current thread there is nothing to block; false tells the caller that no wait has
  // begun.
  if (thread == nullptr) return false;
  thread->wait_kind = kind;
  thread->wait_object = object;
  thread->wait_start = IopClockMicros();
  return true;
}

bool Vm::DelayCurrentThread(u64 due) {
  if (!BlockCurrentThread(WaitKind::kDelayed)) return false;
  CurrentThread()->delay_due = due;
  return true;
}

Vm& GetVm() {
  // The VM works directly on the bus's IOP RAM, so what the SIF writes through the bus is visible
  // to IOP code without a copy.
  static Vm vm(std::span<u8, kRamSize>(GetBus().Translate(kIopRam.base, kRamSize), kRamSize));
  return vm;
}

}  // namespace ps2host::iop
