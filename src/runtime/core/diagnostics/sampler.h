// The sampling profiler (--sample): a thread of its own stops one chosen thread at a fixed period
// and notes where it is. Any thread may call.
#pragma once

#include <atomic>
#include <string>

#include "base/types.h"

namespace ps2host {

// Samples are taken only while this is set. The frame end sets it at SampleFromFrame.
inline std::atomic<bool> SamplingActive{false};
inline std::atomic<u64> SampleFromFrame{0};

// Which thread is to call StartSampler when it starts. With none of them set, the sampled thread
// is taken to run guest code, and its guest call chain is noted too.
inline std::atomic<bool> SampleGsThread{false};
inline std::atomic<bool> SampleVif1Worker{false};
inline std::atomic<bool> SampleRendererThread{false};

// Starts sampling the calling thread, unless a thread is being sampled already.
void StartSampler();

// The GPU renderer thread's start hook while that thread is the one to sample.
void SampledRendererThreadHook();

// Once there is a span (of the monotonic clock), only the samples within spans count. The kernel
// adds one for each blank that it takes late, so the report shows what made frames late.
void AddSampleSpan(u64 begin_ns, u64 end_ns);

// PS2HOST_SAMPLE_TOP, or kDefaultSampleTop.
inline constexpr int kDefaultSampleTop = 30;
int SampleTopFromEnvironment();

// Stops the sampler and returns the `top` rows of each table; empty when no sampler was running.
std::string SampleReport(int top);

}  // namespace ps2host
