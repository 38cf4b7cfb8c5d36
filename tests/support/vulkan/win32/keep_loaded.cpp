#include "support/vulkan/keep_loaded.h"

namespace test {

void KeepVulkanLibrariesLoaded() {}  // No sanitizer runs here.

}  // namespace test
