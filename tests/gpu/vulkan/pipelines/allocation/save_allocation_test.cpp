// A save of the pipeline cache when memory runs out, at each of the allocations that start it.
#include <gmock/gmock.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <memory>
#include <new>
#include <thread>

#include "base/files.h"
#include "gpu/vulkan/device/vulkan_state.h"
#include "gpu/vulkan/pipelines/pipeline_cache.h"
#include "support/files/scratch.h"
#include "support/files/wall_clock.h"
#include "support/log/log_capture.h"
#include "support/vulkan/validated_gpu.h"

namespace {

// This thread's allocation that fails, counted from the next one; 0 fails none.
thread_local int g_allocations_to_failure = 0;
thread_local bool g_allocation_failed = false;

// The same for the threads that the test's own thread does not stand for: the writer's.
thread_local bool g_test_thread = false;
std::atomic<int> g_elsewhere_to_failure = 0;
std::atomic<bool> g_elsewhere_failed = false;

}  // namespace

void* operator new(size_t size) {
  if (g_allocations_to_failure != 0 && --g_allocations_to_failure == 0) {
    g_allocation_failed = true;
    throw std::bad_alloc();
  }
  if (!g_test_thread && g_elsewhere_to_failure.load() != 0 && --g_elsewhere_to_failure == 0) {
    g_elsewhere_failed = true;
    throw std::bad_alloc();
  }
  if (void* block = std::malloc(size)) return block;
  throw std::bad_alloc();
}
void operator delete(void* block) noexcept { std::free(block); }
void operator delete(void* block, size_t) noexcept { std::free(block); }

namespace test {
namespace {

using ps2gpu::vulkan::PipelineCache;

// Whether the destructor, which waits for the writer, ends. One that would wait for ever is left.
bool EndsItsLife(std::unique_ptr<PipelineCache> cache) {
  std::packaged_task<void()> destroy([cache = std::move(cache)]() mutable {
    g_test_thread = true;
    cache.reset();
  });
  std::future<void> destroyed = destroy.get_future();
  std::thread(std::move(destroy)).detach();
  return destroyed.wait_for(test::WallClockLimit(std::chrono::minutes(1))) ==
         std::future_status::ready;
}

// The list's text and the writer's thread allocate; each allocation fails in its turn.
TEST(PipelineCacheSave, MemoryThatRunsOutLeavesNoWriterToWaitForAndALaterFrameSaves) {
  ValidatedGpu gpu;
  const ScratchDirectory directory;
  const std::string list =
      directory / (ps2gpu::StatesInPipelines ? "gpu_pipelines_baked.txt" : "gpu_pipelines.txt");
  LogCapture log;
  for (int failing = 1;; ++failing) {
    auto cache = std::make_unique<PipelineCache>(*gpu, directory.path(), 0);
    cache->KeepBuilt(0x89);
    g_allocation_failed = false;
    g_allocations_to_failure = failing;
    EXPECT_NO_THROW(cache->SaveIfDue()) << "allocation " << failing;
    g_allocations_to_failure = 0;
    if (!g_allocation_failed) {
      EXPECT_GT(failing, 2) << "the list and the thread allocate";
      ASSERT_TRUE(EndsItsLife(std::move(cache)));
      EXPECT_TRUE(ps2host::IsFile(list));
      break;
    }
    EXPECT_THAT(log.Take(), testing::HasSubstr("[gpu] the pipelines were not saved: no memory "
                                               "for the writer (std::bad_alloc)\n"))
        << "allocation " << failing;
    cache->SaveIfDue();
    if (!EndsItsLife(std::move(cache))) {
      ADD_FAILURE() << "a save that failed at allocation " << failing << " is waited for";
      std::fflush(nullptr);
      std::_Exit(1);
    }
    EXPECT_TRUE(ps2host::IsFile(list)) << "allocation " << failing;
    ps2host::RemoveEntry(list);
  }
}

// The writer's own allocations, of the driver's blob and the files' paths, fail each in its turn:
// the game goes on, the destructor ends, and the next save writes the files.
TEST(PipelineCacheSave, MemoryThatRunsOutInTheWriterEndsNeitherTheGameNorTheWait) {
  ValidatedGpu gpu;
  const ScratchDirectory directory;
  const std::string list =
      directory / (ps2gpu::StatesInPipelines ? "gpu_pipelines_baked.txt" : "gpu_pipelines.txt");
  LogCapture log;
  g_test_thread = true;
  for (int failing = 1;; ++failing) {
    auto cache = std::make_unique<PipelineCache>(*gpu, directory.path(), 0);
    cache->KeepBuilt(0x89);
    g_elsewhere_failed = false;
    g_elsewhere_to_failure = failing;
    cache->SaveIfDue();
    ASSERT_TRUE(EndsItsLife(std::move(cache))) << "allocation " << failing;
    g_elsewhere_to_failure = 0;
    if (!g_elsewhere_failed) {
      EXPECT_GT(failing, 2) << "the blob and the paths allocate";
      EXPECT_TRUE(ps2host::IsFile(list));
      break;
    }
    EXPECT_THAT(log.Take(), testing::HasSubstr("[gpu] the pipelines were not saved: no memory "
                                               "for the writer (std::bad_alloc)\n"))
        << "allocation " << failing;
    ps2host::RemoveEntry(list);
  }
  g_test_thread = false;
}

}  // namespace
}  // namespace test
