// What one run leaves for the next in the cache directory: the driver's compiled code, and the list
// of the draw pipelines that were needed. Without a directory nothing is read or written.
#pragma once

#include <atomic>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "gpu/vulkan/device/vulkan_gpu.h"
#include "gpu/vulkan/pipelines/pipeline_key.h"

namespace ps2gpu::vulkan {

// What the writer thread is given: copies of everything it writes, and the flag it clears when
// done.
struct PipelineCacheSaveJob {
  VkDevice device;
  VkPipelineCache cache;
  std::string directory;
  const char* list_name;
  std::string list;
  std::atomic<bool>* running;
};

class PipelineCache {
 public:
  PipelineCache(const VulkanGpu& gpu, std::string directory, u64 save_interval_ns);
  // Waits for a save that is still being written.
  ~PipelineCache();
  PipelineCache(const PipelineCache&) = delete;
  PipelineCache& operator=(const PipelineCache&) = delete;

  // May be null. Any thread may make pipelines through it.
  VkPipelineCache handle() const { return cache_; }
  bool has_files() const { return !directory_.empty(); }

  // The list of this kind of device, in the file's order. A damaged file counts as empty.
  std::vector<BakedPipelineKey> ReadList() const;

  // The keys that the next save writes.
  const std::set<BakedPipelineKey>& saved_keys() const { return saved_pipeline_keys_; }
  void KeepListed(BakedPipelineKey key) { saved_pipeline_keys_.insert(key); }
  void KeepBuilt(BakedPipelineKey key) {
    if (saved_pipeline_keys_.insert(key).second) pipelines_dirty_ = true;
  }

  // Starts writing the files, on a thread of its own, if there is something new and the last save
  // is long enough ago.
  void SaveIfDue();

 private:
  std::string CachePath(const char* name) const { return directory_ + '/' + name; }
  std::optional<std::vector<u8>> ReadFile(const char* name) const;
  void CreateCache(const VkPhysicalDeviceProperties& device);
  std::string ListText() const;
  static void SavePipelineCache(const PipelineCacheSaveJob& job);

  const VkDevice device_;
  const std::string directory_;
  const bool baked_;
  const u64 save_interval_ns_;
  Owned<VkPipelineCache, &vkDestroyPipelineCache> cache_;

  std::set<BakedPipelineKey> saved_pipeline_keys_;
  bool pipelines_dirty_ = false;
  u64 last_cache_save_;
  // The writer's thread is let go, as the process may end without ending the renderer: the flag is
  // the last of the cache that it touches.
  std::atomic<bool> cache_writer_running_{false};
};

}  // namespace ps2gpu::vulkan
