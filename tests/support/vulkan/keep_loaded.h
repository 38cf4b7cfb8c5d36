// The Vulkan loader unloads its layers and drivers with the last instance. The sanitizers could
// then no longer tell that a leak is theirs.
#pragma once

namespace test {

void KeepVulkanLibrariesLoaded();

}  // namespace test
