/*
 * Turns samples into the report's text tables. TabulateSamples cuts each sample's two lists at
 * their first zero and feeds guest PCs to one accumulator and host frames to another. Both count
 * strings as the samples come in and leave sorting, shortening and percentages until the text is
 * asked for. Guest percentages are of the samples that had a guest stack, host percentages of
 * options.taken, so the two groups of tables don't share a base.
 */
#include "runtime/core/diagnostics/sample_tables.h"

#include <algorithm>
#include <cinttypes>
#include <map>
#include <set>
#include <span>
#include <unordered_map>

#include "base/text.h"
#include "platform/stack_walk.h"

namespace ps2host {
namespace {

using Counts = std::map<std::string, size_t>;
using CountRow = std::pair<size_t, std::string>;

constexpr size_t kUncut = std::string::npos;

// The `top` highest counts; equal counts by name, descending.
std::vector<CountRow> SortCounts(const Counts& counts, size_t top) {
  std::vector<CountRow> rows;
  for (const auto& [name, count] : counts) rows.emplace_back(count, name);
  std::ranges::sort(rows, std::greater());
  rows.resize(std::min(rows.size(), top));
  return rows;
}

// A total of 0 is taken as 1, so an empty run can't divide by zero. With 3 of 8 samples the row
// starts with 37.5%.
std::string Row(const char* indent, size_t count, size_t total, const std::string& text) {
  return Format("%s%5.1f%%  %s\n", indent, 100.0 * count / std::max<size_t>(total, 1),
                text.c_str());
}

std::string Table(const Counts& counts, size_t top, const char* indent, size_t total,
                  size_t width = kUncut) {
  std::string text;
  for (const auto& [count, name] : SortCounts(counts, top)) {
    // Names are shortened here, after counting, so two long names that share their first `width`
    // characters keep separate rows and counts.
    text += Row(indent, count, total, name.substr(0, width));
  }
  return text;
}

// A list without a zero is returned whole. The span points into `list`, so the sample must outlive
// it.
template <class T, size_t kSize>
std::span<const T> BeforeFirstZero(const std::array<T, kSize>& list) {
  return {list.begin(), std::ranges::find(list, T{0})};
}

class GuestTables {
 public:
  void Add(std::span<const u32> pcs) {
    constexpr size_t kChainLength = 6;
    // Samples without guest PCs are left out of samples_, which is the base of the guest
    // percentages.
    if (pcs.empty()) return;
    ++samples_;
    ++innermost_[Format("0x%08X", pcs[0])];
    std::string chain = Format("%08X", pcs[0]);
    // The chain holds the six innermost PCs at most, so stacks that differ only further out are
    // counted in the same row.
    for (size_t i = 1; i < std::min(pcs.size(), kChainLength); ++i) {
      chain += Format(" < %08X", pcs[i]);
    }
    ++chains_[chain];
    // The set counts a recursive routine once per sample, which keeps its share at 100% or below.
    for (const u32 pc : std::set(pcs.begin(), pcs.end())) ++anywhere_[Format("0x%08X", pc)];
  }

  std::string Text(size_t top) const {
    if (samples_ == 0) return "";
    const auto table = [&](const Counts& counts) { return Table(counts, top, "    ", samples_); };
    return Format("sample: %zu with a guest call stack\n", samples_) +
           "  guest, anywhere on the stack:\n" + table(anywhere_) +
           "  guest stacks (innermost first):\n" + table(chains_) +  //
           "  guest, innermost:\n" + table(innermost_);
  }

 private:
  size_t samples_ = 0;
  Counts anywhere_;
  Counts chains_;
  Counts innermost_;
};

class HostTables {
 public:
  explicit HostTables(const SampleTableOptions& options) : options_(options) {}

  void Add(std::span<const u64> frames) {
    if (frames.empty()) return;
    // This reference stays valid although the PlaceOf calls below may insert into places_: an
    // unordered_map doesn't move its elements when it rehashes.
    const Place& innermost = PlaceOf(frames, 0);
    ++self_[innermost.name];
    ++lines_[innermost.line];
    // "file.cpp:12" becomes "file.cpp". A "?" has no colon, so find gives npos and substr keeps
    // the whole text.
    ++files_[innermost.line.substr(0, innermost.line.find(':'))];
    if (frames.size() > 1) ++callers_[innermost.name][PlaceOf(frames, 1).name];

    // Names are gathered in a set first, so a function that appears in several frames of one stack
    // adds one to its total.
    std::set<std::string> names;
    for (size_t i = 0; i < frames.size(); ++i) names.insert(PlaceOf(frames, i).name);
    for (const std::string& name : names) ++total_[name];

    if (options_.stacks_of && innermost.name.find(*options_.stacks_of) != std::string::npos) {
      ++stacks_[StackText(frames)];
    }
  }

  std::string Text() const {
    constexpr size_t kListedStacks = 8;
    const auto table = [&](const Counts& counts, size_t top, size_t width) {
      return Table(counts, top, "  ", options_.taken, width);
    };
    std::string text = Format("sample: %zu samples (1 ms apart)\n  self:\n", options_.taken);
    for (const auto& [count, name] : SortCounts(self_, options_.top)) {
      // The callers are looked up by the full name; only the printed name is cut to 90 characters.
      text += Row("  ", count, options_.taken, name.substr(0, 90) + CallersText(name));
    }
    text += "  by source file (where it was running):\n" + table(files_, options_.top, kUncut);
    text += "  by source line (where it was running):\n" + table(lines_, options_.top, 120);
    text += "  total (anywhere in the eight frames):\n" + table(total_, options_.top, 120);
    if (options_.stacks_of) {
      text += "  stacks of " + *options_.stacks_of + ":\n" + table(stacks_, kListedStacks, kUncut);
    }
    return text;
  }

 private:
  struct Place {
    std::string name;
    std::string line;  // "file.cpp:12", or "?"
  };

  // Each distinct code address is looked up once, and repeated frames are served from places_,
  // since symbol look-ups would otherwise run for every frame of every sample.
  const Place& PlaceOf(std::span<const u64> frames, size_t index) {
    const auto [found, is_new] = places_.try_emplace(platform::CodeAddress(frames, index));
    Place& place = found->second;
    if (is_new) {
      const platform::Symbol symbol = options_.look_up(found->first);
      // Keeps what follows the last slash of either kind. Without one, find_last_of gives npos,
      // which wraps to 0 when 1 is added, so the whole name stays.
      const std::string file = symbol.file.substr(symbol.file.find_last_of("/\\") + 1);
      place.name = symbol.name.empty() ? Format("0x%" PRIX64, frames[index]) : symbol.name;
      place.line = file.empty() ? "?" : Format("%s:%u", file.c_str(), symbol.line);
    }
    return place;
  }

  std::string StackText(std::span<const u64> frames) {
    std::string text;
    for (size_t i = 0; i < frames.size(); ++i) {
      const Place& place = PlaceOf(frames, i);
      text += (i > 0 ? "\n        <- " : "") + place.name.substr(0, 80) + " (" + place.line + ")";
    }
    return text;
  }

  // Gives the two most frequent direct callers as "  <- a, b". A function that was only seen as
  // the sole frame of its stack has no entry and gets an empty text.
  std::string CallersText(const std::string& name) const {
    const auto callers = callers_.find(name);
    if (callers == callers_.end()) return "";
    std::string text;
    for (const auto& [count, caller] : SortCounts(callers->second, 2)) {
      text += (text.empty() ? "  <- " : ", ") + caller;
    }
    return text.substr(0, 160);
  }

  // A reference, so the options must outlive this object.
  const SampleTableOptions& options_;
  std::unordered_map<u64, Place> places_;
  Counts self_;
  Counts files_;
  Counts lines_;
  Counts total_;
  Counts stacks_;
  std::map<std::string, Counts> callers_;
};

}  // namespace

void KeepSamplesWithin(const std::vector<SampleSpan>& spans, std::deque<Sample>& samples) {
  if (spans.empty()) return;
  std::erase_if(samples, [&](const Sample& sample) {
    // Both ends of a span count as inside, and a sample in several overlapping spans is still kept
    // just once.
    return std::ranges::none_of(spans, [&](const SampleSpan& span) {
      return sample.time_ns >= span.begin_ns && sample.time_ns <= span.end_ns;
    });
  });
}

std::string TabulateSamples(const std::deque<Sample>& samples, const SampleTableOptions& options) {
  GuestTables guest;
  HostTables host(options);
  for (const Sample& sample : samples) {
    guest.Add(BeforeFirstZero(sample.guest_pcs));
    host.Add(BeforeFirstZero(sample.frames));
  }
  return guest.Text(options.top) + host.Text();
}

}  // namespace ps2host
