// A figure is one line of `./dev bench`: a name, a number and a goal. The directory bench/core/
// holds the figures called core.*:
//
//   const bench::Figure kRamVsBus("core.ram_vs_bus", bench::AtLeast(5), [] {
//     return bench::TimeRatio(ReadThroughBus, ReadThroughFastPath);
//   });
#pragma once

#include <benchmark/benchmark.h>

#include <functional>

namespace bench {

struct Goal {
  double bound;
  bool is_minimum;
};

constexpr Goal AtLeast(double bound) { return {bound, true}; }
constexpr Goal AtMost(double bound) { return {bound, false}; }

// Constructing one, at namespace scope, adds it to the program's figures.
struct Figure {
  Figure(const char* name, Goal goal, std::function<double()> measure);
};

// Wall-clock seconds for one call: the best of several rounds, since other load only adds time.
double Seconds(const std::function<void()>& work);

// Seconds(first) / Seconds(second), with their rounds interleaved so that both meet the same load.
double TimeRatio(const std::function<void()>& first, const std::function<void()>& second);

using benchmark::ClobberMemory;
using benchmark::DoNotOptimize;

}  // namespace bench
