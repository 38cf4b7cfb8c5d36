/*
 * Pairs equal keys of two packet sequences by divide and conquer. Each range first loses its equal
 * head and tail, then splits at keys that occur once on both sides, and the gaps between go
 * through the same steps again. A gap without such keys is settled by a table if small and
 * otherwise stays unpaired. Pairs go into one shared list as they are found, so the steps must run
 * from front to back for the list to rise.
 */
#include "runtime/gs/between/align.h"

#include <algorithm>
#include <optional>
#include <unordered_map>

namespace ps2host::gs {
namespace {

// Bounds the time and memory of one table. It also keeps the lengths within the table's u16: the
// shorter side of an allowed gap has at most 256 keys, since 257 * 257 is already 66049.
constexpr u64 kMaxTableCells = 65536;

struct KeyHash {
  size_t operator()(const PacketKey& key) const { return key.tag * 0x9E3779B97F4A7C15 ^ key.regs; }
};

// The longest subsequence whose `b` rises, by patience sorting.
std::vector<PacketPair> LongestRising(std::span<const PacketPair> pairs) {
  // `pile_tops[n]` is the pair with the lowest `b` that ends a rising run of n + 1 pairs. With `b`
  // = 2, 0, 1, the 0 replaces the 2, and the 1 opens a second pile with the 0 as predecessor,
  // which gives 0, 1.
  std::vector<size_t> pile_tops;
  std::vector<std::optional<size_t>> predecessor(pairs.size());
  for (size_t i = 0; i < pairs.size(); ++i) {
    const auto pile = std::ranges::lower_bound(pile_tops, pairs[i].b, {},
                                               [&](size_t top) { return pairs[top].b; });
    if (pile != pile_tops.begin()) predecessor[i] = pile[-1];
    if (pile == pile_tops.end()) {
      pile_tops.push_back(i);
    } else {
      *pile = i;
    }
  }
  std::vector<PacketPair> rising;
  if (pile_tops.empty()) return rising;
  for (std::optional<size_t> i = pile_tops.back(); i; i = predecessor[*i])
    rising.push_back(pairs[*i]);
  std::ranges::reverse(rising);
  return rising;
}

// Ranges are [from, to) in both sequences.
class Aligner {
 public:
  Aligner(std::span<const PacketKey> a, std::span<const PacketKey> b,
          std::vector<PacketPair>& pairs)
      : a_(a), b_(b), pairs_(pairs) {}

  void Align(PacketPair from, PacketPair to) {
    const auto both_remain = [&] { return from.a < to.a && from.b < to.b; };
    while (both_remain() && a_[from.a] == b_[from.b]) pairs_.push_back({from.a++, from.b++});
    // The tail is trimmed now but pushed after the middle, because its pairs come last.
    const u32 end_a = to.a;
    while (both_remain() && a_[to.a - 1] == b_[to.b - 1]) to = {to.a - 1, to.b - 1};
    if (both_remain()) AlignMiddle(from, to);
    while (to.a < end_a) pairs_.push_back({to.a++, to.b++});
  }

 private:
  void AlignMiddle(PacketPair from, PacketPair to) {
    const std::vector<PacketPair> anchors = LongestRising(UniquePairs(from, to));
    if (anchors.empty()) {
      if (u64{to.a - from.a} * (to.b - from.b) <= kMaxTableCells) AlignByTable(from, to);
      return;
    }
    // Each anchor is left out of the ranges on both sides of it, so the recursion ends.
    for (const PacketPair anchor : anchors) {
      Align(from, anchor);
      pairs_.push_back(anchor);
      from = {anchor.a + 1, anchor.b + 1};
    }
    Align(from, to);
  }

  // The keys that occur once on each side, in the order of A.
  std::vector<PacketPair> UniquePairs(PacketPair from, PacketPair to) const {
    struct Occurrences {
      u32 in_a = 0;
      u32 in_b = 0;
      u32 index_b = 0;
    };
    std::unordered_map<PacketKey, Occurrences, KeyHash> counts;
    for (u32 i = from.a; i < to.a; ++i) ++counts[a_[i]].in_a;
    for (u32 j = from.b; j < to.b; ++j) {
      Occurrences& count = counts[b_[j]];
      ++count.in_b;
      count.index_b = j;
    }
    std::vector<PacketPair> unique;
    for (u32 i = from.a; i < to.a; ++i) {
      const Occurrences& count = counts[a_[i]];
      if (count.in_a == 1 && count.in_b == 1) unique.push_back({i, count.index_b});
    }
    return unique;
  }

  void AlignByTable(PacketPair from, PacketPair to) {
    const u32 columns = to.b - from.b + 1;
    // The extra row and column of zeros stand for an exhausted side, so the filling needs no
    // bounds checks.
    std::vector<u16> table(size_t{to.a - from.a + 1} * columns);
    // The length of the longest common subsequence of what remains from i and j on.
    const auto common = [&](u32 i, u32 j) -> u16& {
      return table[(i - from.a) * columns + (j - from.b)];
    };
    for (u32 i = to.a; i-- > from.a;) {
      for (u32 j = to.b; j-- > from.b;) {
        common(i, j) = a_[i] == b_[j] ? common(i + 1, j + 1) + 1
                                      : std::max(common(i + 1, j), common(i, j + 1));
      }
    }
    // At unequal keys, skips the one whose loss leaves more to match; on a tie, that of A.
    for (auto [i, j] = from; i < to.a && j < to.b;) {
      if (a_[i] == b_[j]) {
        pairs_.push_back({i++, j++});
      } else if (common(i + 1, j) < common(i, j + 1)) {
        ++j;
      } else {
        ++i;
      }
    }
  }

  std::span<const PacketKey> a_;
  std::span<const PacketKey> b_;
  std::vector<PacketPair>& pairs_;
};

}  // namespace

std::vector<PacketPair> AlignPackets(std::span<const PacketKey> a, std::span<const PacketKey> b) {
  std::vector<PacketPair> pairs;
  Aligner(a, b, pairs).Align({}, {static_cast<u32>(a.size()), static_cast<u32>(b.size())});
  return pairs;
}

}  // namespace ps2host::gs
