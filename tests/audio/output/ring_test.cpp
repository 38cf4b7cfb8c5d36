// The ring between the engine and the device, with each side on its own thread.

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>
#include <thread>

#include "audio/output/ring_reader.h"

// The sanitizers have their own operator new, so under them the allocations go uncounted.
#if defined(__has_feature)
#if __has_feature(thread_sanitizer) || __has_feature(address_sanitizer)
#define GV2_SANITIZED 1
#endif
#endif

namespace {

thread_local bool counting_allocations = false;
std::atomic<int> allocations{0};
#ifdef GV2_SANITIZED
constexpr bool kCountsAllocations = false;
#else
constexpr bool kCountsAllocations = true;
#endif

}  // namespace

#ifndef GV2_SANITIZED
// Counts what the reader's thread allocates. GCC takes the free of what this new returned for a
// mismatch.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void* operator new(std::size_t size) {
  if (counting_allocations) ++allocations;
  if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
  throw std::bad_alloc();
}
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
#endif

namespace ps2host::audio {
namespace {

constexpr u32 kFrames = 200'000;

// The producer writes frames numbered in order, in blocks of changing size, as fast as it can.
void ProduceNumberedFrames(AudioRing& ring, u32 channels) {
  std::vector<float> block;
  for (u32 next = 0, size = 1; next < kFrames; size = size % 997 + 13) {
    block.clear();
    for (u32 i = 0; i < size && next + i < kFrames; ++i) {
      for (u32 c = 0; c < channels; ++c) block.push_back(static_cast<float>(next + i) + c * 0.25f);
    }
    const u32 offered = static_cast<u32>(block.size() / channels);
    next += offered - ring.Write(block, channels);
    if (offered == 0) break;
  }
}

TEST(Ring, HandsOverEveryFrameInOrder) {
  AudioRing ring;
  std::thread producer(ProduceNumberedFrames, std::ref(ring), 6);
  u64 position = 0;
  bool in_order = true;
  while (position < kFrames) {
    const u64 end = ring.WritePosition();
    for (; position < end; ++position) {
      const SpeakerFrame& frame = ring[position];
      in_order &= frame[0] == static_cast<float>(position) && frame[5] == frame[0] + 1.25f;
      in_order &= frame[6] == 0 && frame[7] == 0;
    }
    ring.ReleaseUpTo(position);
  }
  producer.join();
  EXPECT_TRUE(in_order);
  EXPECT_EQ(ring.WritePosition(), kFrames);
}

TEST(Ring, TheReaderNeverAllocates) {
  AudioRing ring;
  OutputStatistics statistics;
  RingReader reader(ring, statistics);
  reader.SetTargetFill(10 * kFramesPerMs);
  std::atomic<bool> done{false};
  float loudest = 0;
  bool finite = true;

  std::vector<float> out(480 * 8);
  std::thread device([&] {
    counting_allocations = true;
    while (!done) {
      for (const u32 channels : {2u, 8u}) {
        const std::span<float> period(out.data(), 480 * channels);
        reader.ReadAudioRing(period, channels);
        for (const float sample : period) {
          finite &= std::isfinite(sample) && std::abs(sample) <= 1.01f;
          loudest = std::max(loudest, std::abs(sample));
        }
      }
      reader.RequestResync();
      reader.SetGain(0.5f);
    }
    counting_allocations = false;
  });

  std::vector<float> tone(2 * 480);
  for (u32 round = 0; round < 3000; ++round) {
    for (size_t i = 0; i < tone.size(); ++i) {
      tone[i] = 0.9f * static_cast<float>(std::sin((round * 480 + i / 2) * 0.13));
    }
    ring.Write(tone, 2);
    if (round % 8 == 0) std::this_thread::yield();
  }
  done = true;
  device.join();
  if (kCountsAllocations) {
    EXPECT_EQ(allocations, 0);
  }
  EXPECT_TRUE(finite);
  EXPECT_GT(loudest, 0.2f);
}

}  // namespace
}  // namespace ps2host::audio
