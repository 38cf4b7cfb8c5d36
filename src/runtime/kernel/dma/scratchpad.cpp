/*
 * Moves DMA data into and out of the scratchpad, treated as a ring. ForEachPiece cuts a range
 * wherever it meets the scratchpad's end, the three copy functions supply what is done with each
 * piece, and the offset it ends on is their result. While stores are watched, CopyFromScratchpad
 * and the sink go word by word through the bus; otherwise they move a piece at once where they
 * can.
 */
#include "runtime/kernel/dma/scratchpad.h"

#include <algorithm>
#include <cstring>

#include "runtime/core/bus.h"
#include "runtime/core/guest_memory.h"
#include "runtime/kernel/dma/registers.h"
#include "runtime/kernel/vif1/source_address.h"

namespace ps2host {
namespace {

// Splits `bytes` from `offset` at the scratchpad's end: visit(offset, bytes done, bytes now).
template <typename Visit>
u32 ForEachPiece(u32 offset, u64 bytes, Visit visit) {
  // From offset 0x3FF0, 32 bytes become 16 at 0x3FF0 and 16 at 0, and the result is 0x10. Zero
  // bytes visit nothing and return the offset unchanged.
  for (u64 done = 0; done < bytes;) {
    const auto piece = static_cast<u32>(std::min<u64>(bytes - done, kScratchpad.size - offset));
    visit(offset, done, piece);
    done += piece;
    offset = (offset + piece) % kScratchpad.size;
  }
  return offset;
}

void NoteSource(u32 address) { g_vifSourceAddress.store(address, std::memory_order_relaxed); }

}  // namespace

u32 CopyFromScratchpad(u32 offset, u32 destination, u32 quadwords) {
  Bus& bus = GetBus();
  return ForEachPiece(offset, u64{quadwords} * kQuadwordBytes, [&](u32 from, u64 done, u32 bytes) {
    const u32 to = destination + static_cast<u32>(done);
    // A null pointer sends the piece through the bus below, one word at a time.
    u8* direct = !MemoryWatchMode && OutsideDeviceSegments(to) ? bus.Translate(to, bytes) : nullptr;
    if (direct) {
      std::memmove(direct, ScratchpadBase + from, bytes);
      return;
    }
    for (u32 i = 0; i < bytes; i += sizeof(u32)) {
      bus.Write(to + i, bus.Read(kScratchpad.base + from + i, sizeof(u32)), sizeof(u32));
    }
  });
}

u32 CopyBytesToScratchpad(u32 offset, std::span<const u8> bytes) {
  return ForEachPiece(offset, bytes.size(), [&](u32 to, u64 done, u32 count) {
    GetBus().WriteBlock(kScratchpad.base + to, bytes.data() + done, count);
  });
}

u32 ScratchpadDmaSink(u32 offset, std::span<const u32> words, u32 source) {
  return ForEachPiece(offset, words.size_bytes(), [&](u32 to, u64 done, u32 bytes) {
    const u32* piece = words.data() + done / sizeof(u32);
    const u32 piece_source = source + static_cast<u32>(done);
    if (!MemoryWatchMode) {
      std::memmove(ScratchpadBase + to, piece, bytes);  // The source may be the scratchpad too.
      NoteSource(piece_source + bytes - sizeof(u32));
      return;
    }
    for (u32 i = 0; i < bytes; i += sizeof(u32)) {
      // Set before the store, so that whatever reacts to it already finds the address this word
      // came from.
      NoteSource(piece_source + i);
      GetBus().Write(kScratchpad.base + to + i, piece[i / sizeof(u32)], sizeof(u32));
    }
  });
}

}  // namespace ps2host
