/*
 * Turns the process-wide counters into one line of text. The counts of barriers, draws, passes and
 * the like are taken as growth, so asking for a report also sets the base for the next one,
 * whoever asks; the figures on deferred passes are running totals.
 */
#include "gpu/work_counters.h"

#include "base/text.h"

namespace ps2gpu {

std::string GpuWorkCounters::Report() {
  using ps2host::Format;
  const auto growth = [](WorkCounter& c) -> unsigned long long { return c.TakeGrowth(); };
  const auto total = [](const WorkCounter& c) -> unsigned long long { return c.Get(); };

  std::string text = Format(
      "%llu barriers, %llu transitions, %llu dispatches, %llu draws, %llu passes, "
      "%llu feedback copies (%llu for blending alone)",
      growth(barriers), growth(transitions), growth(dispatches), growth(draws), growth(passes),
      growth(feedback_copies), growth(blend_only_copies));
  // The indices follow the order of PassEnd, from kAlphaTest at 0 to kOtherWork at 5.
  text += Format(
      "; passes ended by: alpha test %llu, own copy %llu, a source %llu, target %llu, depth %llu, "
      "other work %llu",
      growth(pass_ends[0]), growth(pass_ends[1]), growth(pass_ends[2]), growth(pass_ends[3]),
      growth(pass_ends[4]), growth(pass_ends[5]));
  // With no area counted the share would divide by zero. An area of 300 drawn out of 400 gives
  // 75%.
  if (total(total_area) != 0) {
    text += Format(
        "; deferred passes: %.0f%% of their area drawn, depth not stored %llu, not loaded %llu, "
        "work beside them %llu, textures renamed %llu (in all)",
        100.0 * static_cast<double>(total(area_drawn)) / static_cast<double>(total(total_area)),
        total(depth_not_stored), total(depth_not_loaded), total(work_beside_passes),
        total(texture_renames));
  }
  return text;
}

GpuWorkCounters& GetGpuWorkCounters() {
  static GpuWorkCounters counters;
  return counters;
}

std::string GpuWorkReport() { return GetGpuWorkCounters().Report(); }

}  // namespace ps2gpu
