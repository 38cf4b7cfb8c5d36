#include "lifted/kit/quadword.h"

#include <cstring>

#include "runtime/core/bus.h"

namespace lifted {
namespace {

// Null when the bytes are not all plain memory, or when stores to them must pass the write
// watches.
u8* Direct(Ptr<void> block, u32 bytes) {
  if (ps2host::MemoryWatchMode &&
      ps2host::GetBus().MayCoverWatch(ps2host::FoldGuestAddress(block.address), bytes)) {
    return nullptr;
  }
  return ps2host::TranslateGuestAddress(block.address, bytes);
}

}  // namespace

void MoveQuad(Ptr<void> to, Ptr<void> from) { StoreQuad(to, LoadQuad(from)); }

void MoveQuads(Ptr<void> to, Ptr<void> from, u32 count) {
  for (u32 i = 0; i < count; ++i) MoveQuad(to.As<Quadword>() + i, from.As<Quadword>() + i);
}

void MoveBlock(Ptr<void> to, Ptr<void> from, u32 bytes) {
  u8* target = Direct(to, bytes);
  const u8* source = Direct(from, bytes);
  // An ascending copy onto its own tail repeats bytes, which memmove would not.
  const auto lead = reinterpret_cast<u64>(target) - reinterpret_cast<u64>(source);
  if (target && source && lead >= bytes) {
    std::memmove(target, source, bytes);
    return;
  }
  for (u32 i = 0; i < bytes; ++i) to.As<u8>()[i] = from.As<u8>()[i];
}

void FillBlock(Ptr<void> to, u8 value, u32 bytes) {
  if (u8* target = Direct(to, bytes)) {
    std::memset(target, value, bytes);
    return;
  }
  for (u32 i = 0; i < bytes; ++i) to.As<u8>()[i] = value;
}

}  // namespace lifted
