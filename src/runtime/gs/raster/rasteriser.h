// The software GS. Primitives are queued and drawn in batches, by several threads at once when
// that pays; local memory always ends up as if they had been drawn one by one. Model's thread.
#pragma once

#include <atomic>
#include <vector>

#include "runtime/gs/raster/footprint.h"
#include "runtime/gs/raster/primitives.h"

namespace ps2host::gs {

class JobPool;

class Rasteriser {
 public:
  static constexpr size_t kMaxQueuedJobs = 1024;
  // A batch of fewer estimated pixels is not worth waking the pool for.
  static constexpr u64 kMinBandedPixels = 8192;
  // Threads take bands as they come free, so that one that the system holds up delays little.
  static constexpr u32 kBandsPerThread = 4;

  explicit Rasteriser(LocalMemory& memory) : memory_(memory) {}

  // In place of the process's pool. One without workers makes all drawing serial.
  void UsePool(JobPool& pool) { pool_ = &pool; }

  void Submit(const RasterState& state, std::span<const Vertex> vertices);

  void FinishJobs() {
    if (!jobs_.empty()) DrawBatch();
  }

  size_t queued_jobs() const { return jobs_.size(); }
  // Writes to frame buffers so far.
  u64 pixels_drawn() const { return pixels_drawn_; }

 private:
  void DrawBatch();
  void RasteriseBand(Band band);

  LocalMemory& memory_;
  JobPool* pool_ = nullptr;
  std::vector<DrawJob> jobs_;
  Footprint footprint_;
  u64 estimated_pixels_ = 0;
  std::atomic<u64> pixels_drawn_{0};
};

}  // namespace ps2host::gs
