/*
 * Queues jobs that do not conflict with one another, then draws them as a batch, whole or split
 * into bands of rows. Each band goes through the queue in order, so later jobs land on top of
 * earlier ones. The end of a batch resets the queue, the footprint and the pixel estimate
 * together.
 */
#include "runtime/gs/raster/rasteriser.h"

#include "base/profile.h"
#include "runtime/gs/raster/job_pool.h"

namespace ps2host::gs {

void Rasteriser::Submit(const RasterState& state, std::span<const Vertex> vertices) {
  DrawJob job(state, vertices);
  if (job.bounds.empty()) return;
  if (Footprint::ConflictsWithItself(job)) {
    // Everything queued must be in memory before this job, which is then drawn serially: a default
    // `Band` owns every row.
    FinishJobs();
    pixels_drawn_ += DrawPrimitive(memory_, job, Band{});
    return;
  }

  // Tested before `Add`, since drawing the batch clears the footprint and would drop this job's
  // entry.
  if (footprint_.ConflictsWith(job)) FinishJobs();
  footprint_.Add(job);
  estimated_pixels_ += job.pixel_estimate;
  jobs_.push_back(std::move(job));
  if (jobs_.size() >= kMaxQueuedJobs) FinishJobs();
}

void Rasteriser::DrawBatch() {
  const ProfileZone zone(Zone::kGsDrawing);
  if (estimated_pixels_ < kMinBandedPixels) {
    RasteriseBand(Band{});
  } else {
    JobPool& pool = pool_ != nullptr ? *pool_ : GetJobPool();
    const u32 bands = pool.Participants() * kBandsPerThread;
    pool.Run(bands, [this, bands](u32 index) { RasteriseBand({index, bands}); });
  }
  jobs_.clear();
  footprint_.Clear();
  estimated_pixels_ = 0;
}

void Rasteriser::RasteriseBand(Band band) {
  // Summed locally, so that threads touch the shared atomic once per band.
  u64 written = 0;
  for (const DrawJob& job : jobs_) {
    if (band.Meets(job.bounds.y0, job.bounds.y1)) written += DrawPrimitive(memory_, job, band);
  }
  pixels_drawn_ += written;
}

}  // namespace ps2host::gs
