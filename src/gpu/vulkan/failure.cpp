#include "gpu/vulkan/failure.h"

namespace ps2gpu::vulkan {

void ReportDropped(const char* work, const char* want) {
  static LogLimit limit(5);
  if (limit.Take()) ps2host::Log("[ps2gpu] %s was dropped: no %s", work, want);
}

}  // namespace ps2gpu::vulkan
