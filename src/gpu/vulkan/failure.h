// How the renderer's parts fail: with an exception while they are being made, and afterwards with a
// few lines in the log while the work that needed them is dropped.
#pragma once

#include <volk.h>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include "base/log.h"
#include "base/types.h"
#include "gpu/vulkan/device/vulkan_state.h"

namespace ps2gpu::vulkan {

// Never leaves CreateVulkanGsRenderer.
struct SetupError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

inline void Require(VkResult result, const char* call) {
  std::string error;
  if (!VkSucceeded(result, call, &error)) throw SetupError(error);
}

// Makes something that the renderer cannot do without. `failure` is what its maker is told.
template <class Make>
auto Essential(const char* failure, Make make) {
  try {
    return make();
  } catch (const SetupError& cause) {
    ps2host::Log("[ps2gpu] %s: %s", failure, cause.what());
    throw SetupError(failure);
  }
}

// Makes something that the renderer can do without; null when that fails.
template <class Part, class... Arguments>
std::unique_ptr<Part> Optional(const char* name, Arguments&&... arguments) {
  try {
    return std::make_unique<Part>(std::forward<Arguments>(arguments)...);
  } catch (const SetupError& cause) {
    ps2host::Log("[ps2gpu] going on without %s: %s", name, cause.what());
    return nullptr;
  }
}

// Keeps a failure that comes back in every frame from filling the log.
class LogLimit {
 public:
  explicit constexpr LogLimit(u64 lines) : lines_(lines) {}
  bool Take() { return taken_++ < lines_; }

 private:
  u64 lines_;
  std::atomic<u64> taken_{0};
};

// Says that `work`, a literal, was dropped for want of something: five times for each kind.
void ReportDropped(const char* work, const char* want);

}  // namespace ps2gpu::vulkan
