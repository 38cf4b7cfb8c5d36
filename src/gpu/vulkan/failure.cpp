/*
 * Logs dropped work at most five times for each distinct `work` text, which the map's keys only
 * point to and so must outlive.
 */
#include "gpu/vulkan/failure.h"

#include <map>
#include <mutex>
#include <string_view>

namespace ps2gpu::vulkan {

void ReportDropped(const char* work, const char* want) {
  static std::mutex mutex;
  static std::map<std::string_view, LogLimit> limits;
  const std::lock_guard lock(mutex);
  LogLimit& limit = limits.try_emplace(work, 5).first->second;
  if (limit.Take()) ps2host::Log("[ps2gpu] %s was dropped: no %s", work, want);
}

}  // namespace ps2gpu::vulkan
