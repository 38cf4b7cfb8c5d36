/*
 * Replaces the global operator new and delete to count heap allocations, then feeds the same
 * scenes round after round in each thread mode, with software drawing on and off, until a round
 * must allocate nothing.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>

#include "runtime/gs/gs.h"
#include "runtime/gs/ring/gs_threads.h"
#include "support/gs/scenes.h"

namespace {
// Atomic, since any thread of the process may allocate.
std::atomic<size_t> g_allocations{0};
}

void* operator new(size_t size) {
  ++g_allocations;
  if (void* block = std::malloc(size)) return block;
  throw std::bad_alloc();
}
void operator delete(void* block) noexcept { std::free(block); }
void operator delete(void* block, size_t) noexcept { std::free(block); }

namespace ps2host::gs {
namespace {

TEST(Allocation, NoneOnceTheBuffersHaveGrown) {
  using Mode = GsThreads::Mode;
  for (const Mode mode : {Mode::kInline, Mode::kSingle, Mode::kSplit}) {
    for (const bool software : {true, false}) {
      Gs model;
      model.software_raster = software;
      model.hooks.on_draw_run = [](const DrawRunCall&) {};
      GsThreads threads(model);
      threads.Start(mode);
      const auto allocations_of_a_round = [&] {
        const size_t before = g_allocations;
        for (const test::GsScene& scene : test::GsScenes()) threads.Input().GifData(1, scene.gif);
        threads.Input().FrameEnd(0);
        // Without the drain, work still queued on other threads could be counted in a later round.
        threads.Drain();
        return g_allocations - before;
      };
      // The first two rounds may grow buffers, and their sum shows that the counter works at all.
      EXPECT_GT(allocations_of_a_round() + allocations_of_a_round(), 0u);
      EXPECT_EQ(allocations_of_a_round(), 0u);
    }
  }
}

}  // namespace
}  // namespace ps2host::gs
