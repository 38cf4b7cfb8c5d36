/*
 * Hands out memory by moving an offset through the current slot's chunks, adding a chunk when none
 * has room.
 */
#include "gpu/vulkan/recording/vertex_ring.h"

#include <algorithm>
#include <cstring>

#include "base/bits.h"
#include "gpu/vulkan/failure.h"

namespace ps2gpu::vulkan {

RingSpace VertexRing::RingAlloc(u64 bytes, const char* work) {
  gpu_.BeginRecording();
  if (frame_ != gpu_.frames_begun()) ResetVertexRing();
  bytes = ps2host::AlignUp(bytes, kAlignment);

  std::vector<GpuBuffer>& chunks = chunks_[gpu_.slot()];
  // With the offset at 8388352 in an 8 MiB chunk, a request for 300 bytes is rounded to 512 and
  // would end past 8388608, so it starts the next chunk. The tail stays unused for that frame.
  while (chunk_ < chunks.size() && offset_ + bytes > chunks[chunk_].size) {
    ++chunk_;
    offset_ = 0;
  }
  if (chunk_ == chunks.size()) {
    // A request larger than kChunkBytes gets a chunk of its own size.
    auto chunk = CreateUploadBuffer(gpu_, std::max(bytes, kChunkBytes));
    if (!chunk) {
      ReportDropped(work, "upload memory");
      return {};
    }
    chunks.push_back(std::move(*chunk));
  }
  const u64 offset = std::exchange(offset_, offset_ + bytes);
  return {chunks[chunk_].mapped + offset, chunks[chunk_].buffer, offset};
}

RingSpace VertexRing::Upload(std::span<const std::byte> bytes, const char* work) {
  const RingSpace space = RingAlloc(bytes.size(), work);
  if (space) std::memcpy(space.data, bytes.data(), bytes.size());
  return space;
}

// A slot is recorded again only after the GPU has finished its last frame.
void VertexRing::ResetVertexRing() {
  // The chunks themselves are kept, so later frames reuse their memory.
  frame_ = gpu_.frames_begun();
  chunk_ = 0;
  offset_ = 0;
}

}  // namespace ps2gpu::vulkan
