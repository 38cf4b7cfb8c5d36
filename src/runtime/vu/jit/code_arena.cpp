/*
 * Hands out space in the newest chunk, and starts another when a region does not fit; what is left
 * of the old one stays unused. A caller first reserves, then generates code for the offset it was
 * given, and then places it, with no other Reserve or Place in between.
 */
#include "runtime/vu/jit/code_arena.h"

#include <algorithm>
#include <utility>

#include "base/bits.h"
#include "base/log.h"
#include "runtime/vu/jit/constant_pool.h"

namespace ps2host {
namespace {

constexpr size_t kCodeAlignment = 16;
constexpr size_t kPageBytes = 4096;

}  // namespace

std::optional<size_t> JitCodeArena::Reserve(size_t size) {
  const bool has_room = !chunks_.empty() && size <= chunks_.back()->size() - used_;
  if (!has_room && !AddChunk(size)) return std::nullopt;
  return used_;
}

const u8* JitCodeArena::Place(std::span<const u8> code) {
  const platform::ExecutableMemory& chunk = *chunks_.back();
  // Chunk sizes are multiples of 4096, so rounding up to 16 cannot carry `used_` past the end,
  // where the subtraction in Reserve would wrap.
  const size_t offset = std::exchange(used_, AlignUp(used_ + code.size(), kCodeAlignment));
  std::ranges::copy(code, chunk.writable() + offset);
  chunk.Publish(offset, code.size());
  return chunk.executable() + offset;
}

bool JitCodeArena::AddChunk(size_t code_size) {
  // A region too large for a usual chunk gets a chunk of its own size, with the pool included.
  const size_t size = AlignUp(std::max(kJitPoolBytes + code_size, kChunkBytes), kPageBytes);
  std::string error;
  auto chunk = platform::ExecutableMemory::Create(size, error);
  if (chunk == nullptr) {
    if (!std::exchange(failure_logged_, true)) {
      Log("[vu] no memory for compiled code (%s): interpreting", error.c_str());
    }
    return false;
  }
  StoreUnaligned(chunk->writable(), kJitPool);
  chunks_.push_back(std::move(chunk));
  used_ = kJitPoolBytes;
  return true;
}

}  // namespace ps2host
