// Turns the sampling profiler's samples into its report.
#pragma once

#include <array>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "base/types.h"
#include "platform/symbols.h"

namespace ps2host {

// Both lists are innermost first and end with zeros.
struct Sample {
  std::array<u64, 8> frames = {};
  std::array<u32, 16> guest_pcs = {};
  u64 time_ns = 0;
};

struct SampleSpan {
  u64 begin_ns;
  u64 end_ns;  // included
};

// Keeps every sample when there are no spans.
void KeepSamplesWithin(const std::vector<SampleSpan>& spans, std::deque<Sample>& samples);

struct SampleTableOptions {
  size_t taken;  // the host tables' percentages are of all samples taken, kept or not
  size_t top;
  std::optional<std::string> stacks_of;  // list whole stacks of functions whose names contain this
  platform::Symbol (*look_up)(u64 address) = platform::LookUpSymbolAndLine;
};

std::string TabulateSamples(const std::deque<Sample>& samples, const SampleTableOptions& options);

}  // namespace ps2host
