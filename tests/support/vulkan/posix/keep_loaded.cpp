/*
 * Pins the validation layer and one driver in memory by opening each with RTLD_NODELETE; the
 * result is not checked, so a library that does not open is passed over.
 */
#include "support/vulkan/keep_loaded.h"

#include <dlfcn.h>

#include <initializer_list>

namespace test {

void KeepVulkanLibrariesLoaded() {
  for (const char* name : {"libVkLayer_khronos_validation.so", "libvulkan_lvp.so"}) {
    dlopen(name, RTLD_LAZY | RTLD_LOCAL | RTLD_NODELETE);
  }
}

}  // namespace test
