/*
 * Adds up GPU time by kind of work and CPU waits by reason, and turns both into report text. A
 * time report takes the zone and draw times and resets them, whereas submissions, busy time and
 * waits keep growing. One mutex guards everything but the two atomic counters, so one thread can
 * record while another reports.
 */
#include "gpu/gpu_times.h"

#include <algorithm>
#include <bit>
#include <numeric>
#include <string_view>
#include <utility>

#include "base/text.h"

namespace ps2gpu {
namespace {

using ps2host::Format;

// Indexed by GpuZone, so the order must follow the enum. A missing entry would be a null pointer
// handed to %s.
constexpr std::array<const char*, kGpuZoneCount> kZoneNames = {
    "other",   "draws",   "swizzle", "image<->linear", "memory copies", "feedback copies",
    "decodes", "uploads", "clears",  "DATE",           "read-backs",    "effects"};
constexpr size_t kDrawsListed = 12;
constexpr u64 kShortestReportedWaitNs = 100'000;
constexpr u32 kTargetBaseMask = 0x1FF;

GpuZoneCallback& ZoneCallback() {
  static GpuZoneCallback callback;
  return callback;
}

// The whole must not be 0; TakeTimeReport returns early on an empty total.
double Percent(u64 part, u64 whole) {
  return 100.0 * static_cast<double>(part) / static_cast<double>(whole);
}

std::string DescribeTexture(DrawKey key) {
  if (key.from_target) return Format("from target %X", key.texture & kTargetBaseMask);
  return key.texture == 0 ? "untextured" : "textured";
}

std::string ListCostliestDraws(const DrawTargetGpuTime& draw_ns, u64 total_ns) {
  // The time comes first in the pair, so the descending sort puts the costliest draws on top and
  // breaks ties by key.
  std::vector<std::pair<u64, u32>> draws;
  for (const auto& [key, ns] : draw_ns) draws.emplace_back(ns, key);
  std::ranges::sort(draws, std::greater{});
  // The min keeps resize from padding a shorter list with empty entries.
  draws.resize(std::min(draws.size(), kDrawsListed));

  std::string text;
  for (const auto& [ns, bits] : draws) {
    const auto key = std::bit_cast<DrawKey>(bits);
    text += Format("\n[gpu]     draws into %X/%02X, %s%s: %.1f%%", u32{key.fbp}, u32{key.psm},
                   DescribeTexture(key).c_str(), key.shader_blend ? ", shader blend" : "",
                   Percent(ns, total_ns));
  }
  return text;
}

}  // namespace

void GpuTimes::AddZoneTime(GpuZone zone, DrawKey key, u64 ns) {
  std::lock_guard lock(mutex_);
  zone_ns_[static_cast<size_t>(zone)] += ns;
  if (zone == GpuZone::kDraws) draw_ns_[std::bit_cast<u32>(key)] += ns;
}

void GpuTimes::NoteWait(const char* reason, double seconds) {
  std::lock_guard lock(mutex_);
  wait_seconds_ += seconds;
  // Compared by text and not by pointer, so equal reasons from different places share a row.
  const auto row = std::ranges::find(wait_reasons_, std::string_view(reason), &WaitReason::text);
  if (row != wait_reasons_.end()) {
    ++row->count;
    row->seconds += seconds;
  } else if (wait_reasons_.size() < kMaxWaitReasons) {
    wait_reasons_.push_back({reason, 1, seconds});
  }
}

std::string GpuTimes::TakeTimeReport() {
  std::lock_guard lock(mutex_);
  const auto zone_ns = std::exchange(zone_ns_, {});
  const u64 total_ns = std::accumulate(zone_ns.begin(), zone_ns.end(), u64{0});
  if (total_ns == 0) return {};

  // Whole milliseconds, rounded down: 16,700,000 ns prints as 16 ms.
  std::string text = "GPU " + std::to_string(total_ns / 1'000'000) + " ms:";
  for (size_t zone = 0; zone < kGpuZoneCount; ++zone) {
    if (zone_ns[zone] == 0) continue;
    text += Format(" %s %.1f%%", kZoneNames[zone], Percent(zone_ns[zone], total_ns));
  }
  return text + ListCostliestDraws(std::exchange(draw_ns_, {}), total_ns);
}

std::string GpuTimes::SubmissionReport() const {
  using Count = unsigned long long;
  std::lock_guard lock(mutex_);
  std::string text =
      Format("%llu submissions, the GPU busy %.1f s, %.1f s waiting for them", Count{submissions_},
             static_cast<double>(busy_ns_) / 1e9, wait_seconds_);
  for (const WaitReason& reason : wait_reasons_) {
    text += Format("; %s %llu, %.1f s", reason.text, Count{reason.count}, reason.seconds);
  }
  return text;
}

GpuTimes& GetGpuTimes() {
  static GpuTimes times;
  return times;
}

void SetGpuZoneCallback(GpuZoneCallback callback) { ZoneCallback() = std::move(callback); }

void RecordGpuWait(const char* reason, u64 begin_ns, u64 end_ns) {
  // Unsigned, so the end must not lie before the beginning, or the wait would wrap to a huge one.
  const u64 ns = end_ns - begin_ns;
  // The callback runs before NoteWait takes the mutex, so it may ask for a report without a
  // deadlock. A wait of exactly 100,000 ns is not passed on.
  if (ZoneCallback() && ns > kShortestReportedWaitNs) ZoneCallback()(reason, begin_ns, end_ns);
  GetGpuTimes().NoteWait(reason, static_cast<double>(ns) / 1e9);
}

}  // namespace ps2gpu
