#include "gpu/vulkan/pipelines/pipeline_cache.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <system_error>

#include "base/bits.h"
#include "base/clock.h"
#include "base/files.h"
#include "base/log.h"
#include "base/text.h"

namespace ps2gpu::vulkan {
namespace {

constexpr char kBlobName[] = "gpu_pipeline_cache.bin";
constexpr u64 kLargestFile = u64{1} << 30;

const char* ListName(bool baked) { return baked ? "gpu_pipelines_baked.txt" : "gpu_pipelines.txt"; }

void ReportDamaged(const std::string& path, const char* reason) {
  ps2host::Log("[gpu] %s is damaged and ignored: %s", path.c_str(), reason);
}

// Not every driver checks that it is a cache at all.
bool HasCacheHeader(std::span<const u8> blob) {
  using Header = VkPipelineCacheHeaderVersionOne;
  if (blob.size() < sizeof(Header)) return false;
  const auto size = ps2host::LoadUnaligned<u32>(&blob[offsetof(Header, headerSize)]);
  const auto version = ps2host::LoadUnaligned<u32>(&blob[offsetof(Header, headerVersion)]);
  return version == VK_PIPELINE_CACHE_HEADER_VERSION_ONE && size >= sizeof(Header) &&
         size <= blob.size();
}

// A driver takes the data of another device or of another version of itself without a word, and
// makes every pipeline afresh: after an update of the driver, on every start.
bool IsFromThisDriver(std::span<const u8> blob, const VkPhysicalDeviceProperties& device) {
  using Header = VkPipelineCacheHeaderVersionOne;
  return ps2host::LoadUnaligned<u32>(&blob[offsetof(Header, vendorID)]) == device.vendorID &&
         ps2host::LoadUnaligned<u32>(&blob[offsetof(Header, deviceID)]) == device.deviceID &&
         std::equal(std::begin(device.pipelineCacheUUID), std::end(device.pipelineCacheUUID),
                    &blob[offsetof(Header, pipelineCacheUUID)]);
}

void WriteFileReplacing(const std::string& path, std::span<const u8> contents) {
  std::string error;
  if (!ps2host::ReplaceFileAtomically(path, contents, error)) {
    ps2host::Log("[gpu] the pipelines were not saved: %s", error.c_str());
  }
}

}  // namespace

PipelineCache::PipelineCache(const VulkanGpu& gpu, std::string directory, u64 save_interval_ns)
    : device_(gpu.device()),
      directory_(std::move(directory)),
      baked_(StatesInPipelines),
      save_interval_ns_(save_interval_ns),
      last_cache_save_(ps2host::MonotonicNanoseconds()) {
  // The process may end while a save is written, as the writer is let go, and leave its temporary
  // file: as large as the driver's blob, one for each such end.
  if (has_files()) {
    for (const char* name : {kBlobName, ListName(false), ListName(true)}) {
      ps2host::RemoveStaleTemporariesOf(CachePath(name));
    }
  }
  CreateCache(gpu.properties());
}

PipelineCache::~PipelineCache() {
  while (cache_writer_running_) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

std::optional<std::vector<u8>> PipelineCache::ReadFile(const char* name) const {
  if (!has_files() || !ps2host::IsFile(CachePath(name))) return std::nullopt;
  std::string error;
  auto contents = ps2host::ReadWholeFile(CachePath(name), kLargestFile, error);
  if (!contents) ps2host::Log("[gpu] %s", error.c_str());
  return contents;
}

void PipelineCache::CreateCache(const VkPhysicalDeviceProperties& device) {
  const auto create = [&](std::span<const u8> data) {
    const VkPipelineCacheCreateInfo info{.sType = VK_STRUCTURE_TYPE_PIPELINE_CACHE_CREATE_INFO,
                                         .initialDataSize = data.size(),
                                         .pInitialData = data.data()};
    return cache_.Create(device_, vkCreatePipelineCache, info) == VK_SUCCESS;
  };
  if (const auto blob = ReadFile(kBlobName)) {
    if (!HasCacheHeader(*blob)) {
      ReportDamaged(CachePath(kBlobName), "the driver cannot use it");
    } else if (!IsFromThisDriver(*blob, device)) {
      ps2host::Log("[gpu] %s is of another graphics device or driver, and made afresh",
                   CachePath(kBlobName).c_str());
    } else if (create(*blob)) {
      return;
    } else {
      ReportDamaged(CachePath(kBlobName), "the driver cannot use it");
    }
  }
  // A run that makes no pipeline new to the list would otherwise leave a damaged, oversized or
  // missing file as it is, and every later start would make its pipelines without it.
  pipelines_dirty_ = has_files();
  if (!create({})) ps2host::Log("[ps2gpu] going on without a pipeline cache");
}

std::vector<BakedPipelineKey> PipelineCache::ReadList() const {
  const auto contents = ReadFile(ListName(baked_));
  if (!contents) return {};
  std::vector<BakedPipelineKey> keys;
  for (std::string_view line : ps2host::SplitAtAny(ps2host::AsText(*contents), " \t\r\n")) {
    if (line.starts_with("0x")) line.remove_prefix(2);
    const auto key = ps2host::ParseNumber<u64>(line, 16);
    const auto states = StatesOf(key.value_or(0));
    if (!key || states.has_value() != baked_ || (states && states->unused != 0)) {
      ReportDamaged(CachePath(ListName(baked_)), "a line is no pipeline key");
      return {};
    }
    keys.push_back(*key);
  }
  return keys;
}

void PipelineCache::SaveIfDue() {
  if (!pipelines_dirty_ || !cache_ || !has_files() || cache_writer_running_) return;
  const u64 now = ps2host::MonotonicNanoseconds();
  if (now - last_cache_save_ < save_interval_ns_) return;

  last_cache_save_ = now;
  pipelines_dirty_ = false;
  // The flag is set for the thread alone: whatever fails before it runs clears it again, else the
  // destructor would wait for no writer.
  try {
    PipelineCacheSaveJob job{.device = device_,
                             .cache = cache_,
                             .directory = directory_,
                             .list_name = ListName(baked_),
                             .list = ListText(),
                             .running = &cache_writer_running_};
    cache_writer_running_ = true;
    try {
      std::thread(SavePipelineCache, std::move(job)).detach();
    } catch (...) {
      cache_writer_running_ = false;
      throw;
    }
  } catch (const std::system_error& error) {
    // A machine short of memory or threads ends no game over a file that only saves time: a later
    // frame tries again.
    pipelines_dirty_ = true;
    ps2host::Log("[gpu] the pipelines were not saved: no thread for the writer (%s)", error.what());
  } catch (const std::exception& error) {
    pipelines_dirty_ = true;
    ps2host::Log("[gpu] the pipelines were not saved: no memory for the writer (%s)", error.what());
  }
}

std::string PipelineCache::ListText() const {
  std::string text;
  for (const BakedPipelineKey key : saved_pipeline_keys_) {
    text += baked_ ? ps2host::Format("%016llX\n", static_cast<unsigned long long>(key))
                   : ps2host::Format("%08X\n", KeyOf(key).Word());
  }
  return text;
}

void PipelineCache::SavePipelineCache(const PipelineCacheSaveJob& job) {
  // What the writer throws would end the game, over a file that only saves time, and leave the
  // destructor waiting for it.
  try {
    size_t size = 0;
    if (vkGetPipelineCacheData(job.device, job.cache, &size, nullptr) == VK_SUCCESS && size != 0) {
      std::vector<u8> blob(size);
      // Should the cache have grown meanwhile, the part that fits is a valid cache too.
      const VkResult result = vkGetPipelineCacheData(job.device, job.cache, &size, blob.data());
      if (result >= VK_SUCCESS && size != 0) {
        WriteFileReplacing(job.directory + '/' + kBlobName, {blob.data(), size});
      }
    }
    if (!job.list.empty()) {
      WriteFileReplacing(job.directory + '/' + job.list_name, ps2host::AsBytes(job.list));
    }
  } catch (const std::exception& error) {
    ps2host::Log("[gpu] the pipelines were not saved: no memory for the writer (%s)", error.what());
  }
  *job.running = false;
}

}  // namespace ps2gpu::vulkan
