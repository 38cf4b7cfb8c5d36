// Tallies for the tools' reports.
#pragma once

#include <algorithm>
#include <map>
#include <vector>

#include "base/types.h"

namespace ps2host {

template <class Key>
using Counts = std::map<Key, u64>;

// The 16 largest counts, in descending order.
template <class Key>
std::vector<std::pair<Key, u64>> MostFrequent(const Counts<Key>& counts) {
  std::vector<std::pair<Key, u64>> ranked(counts.begin(), counts.end());
  std::ranges::sort(ranked, [](const auto& a, const auto& b) {
    return a.second != b.second ? a.second > b.second : a.first < b.first;
  });
  ranked.resize(std::min<size_t>(ranked.size(), 16));
  return ranked;
}

}  // namespace ps2host
