// PS2HOST_VU_DEPS: reports how much of a run file's work could run side by side.
#include <cinttypes>

#include "base/switches.h"
#include "runtime/vu/tools/dependency_graph.h"

namespace ps2host {
namespace {

using Graph = VuDependencyGraph;

// With kUnpredicted, an edge whose value could have been told in advance costs no waiting; kAll
// makes a run wait for all its writers.
enum class Edges { kAll, kUnpredicted };

bool Binds(const Graph::Edge& edge, Edges edges) { return edges == Edges::kAll || !edge.predicted; }

// When the last run ends, in pairs, if each in turn takes the first free worker. No workers stands
// for as many as are wanted.
u64 FinishTime(const Graph& graph, Edges edges, size_t workers) {
  std::vector<u64> finish;
  std::vector<u64> free_at(workers);
  // Edges lead to earlier runs, so finish already holds a writer's end when it is looked up. Take
  // runs of 10, 20 and 5 pairs, the third needing the first, and two workers: they end at 10, 20
  // and 15, so the result is 20.
  for (const Graph::Run& run : graph.runs) {
    // Without workers free_at is empty and this is its end iterator, which must not be
    // dereferenced; hence the two checks of workers below. A run then starts as soon as its
    // binding writers have ended.
    const auto worker = std::ranges::min_element(free_at);
    u64 start = workers != 0 ? *worker : 0;
    for (const Graph::Edge& edge : run.edges) {
      if (Binds(edge, edges)) start = std::max(start, finish[edge.writer]);
    }
    finish.push_back(start + run.pairs);
    if (workers != 0) *worker = finish.back();
  }
  // The maximum of an empty range is undefined, so the graph needs at least one run; Dependencies
  // turns an empty file away first.
  return std::ranges::max(finish);
}

void PrintEstimate(const Graph& graph, Edges edges) {
  u64 pairs = 0, free_runs = 0, free_pairs = 0;
  for (const Graph::Run& run : graph.runs) {
    pairs += run.pairs;
    if (std::ranges::any_of(run.edges, [&](const auto& edge) { return Binds(edge, edges); }))
      continue;
    ++free_runs;
    free_pairs += run.pairs;
  }
  PrintReport("vu-deps: %zu runs, %" PRIu64 " pairs; %" PRIu64
              " runs (%.1f%% of the pairs) depend on no earlier run\n",
              graph.runs.size(), pairs, free_runs, 100 * Ratio(free_pairs, pairs));
  // Zero workers leaves the dependencies as the sole limit: 100 pairs with a chain of 40 give at
  // most 2.50x.
  const u64 chain = FinishTime(graph, edges, 0);
  PrintReport("vu-deps: the longest chain %" PRIu64 " pairs: at most %.2fx side by side\n", chain,
              Ratio(pairs, chain));
  for (const size_t workers : {2, 3, 4, 6, 8}) {
    PrintReport("vu-deps: %zu workers: %.2fx\n", workers,
                Ratio(pairs, FinishTime(graph, edges, workers)));
  }
}

void WriteRunList(const std::string& path, const Graph& graph) {
  const vu::OwnedStream file = vu::OpenOwnedStream(path, "w");
  if (file == nullptr) return;
  for (size_t index = 0; index < graph.runs.size(); ++index) {
    const Graph::Run& run = graph.runs[index];
    std::fprintf(file.get(), "%zu %X %" PRIu64, index, run.start, run.pairs);
    for (const Graph::Edge& edge : run.edges) {
      // An exclamation mark flags an edge that was not wholly predicted, as in " !3:VF01+memory"
      // for writer 3.
      std::fprintf(file.get(), " %s%zu:%s", edge.predicted ? "" : "!", edge.writer,
                   edge.reasons.c_str());
    }
    std::fputc('\n', file.get());
  }
}

void PrintGraph(const Graph& graph) {
  u64 changed_registers = 0;
  PrintReport("vu-deps: registers changed between runs, by register:");
  for (const auto& [name, count] : graph.changed_between_runs) {
    PrintReport(" %s %" PRIu64, name.c_str(), count);
    changed_registers += count;
  }
  PrintReport("\nvu-deps: edges predicted (the program's previous start, or its step):");
  for (const auto& [reason, count] : graph.predicted_by_reason) {
    // The lookup finds its entry, since MakeEdges counts a reason in edges_by_reason before it
    // counts it as predicted.
    PrintReport(" %s %" PRIu64 "/%" PRIu64, reason.c_str(), count,
                graph.edges_by_reason.at(reason));
  }
  PrintReport("\n");

  PrintEstimate(graph, Edges::kAll);
  PrintReport("vu-deps: --- with the predicted edges gone ---\n");
  PrintEstimate(graph, Edges::kUnpredicted);

  PrintReport("vu-deps: edges to the run just before: %" PRIu64
              "; registers changed between runs: %" PRIu64 "; replays at their limit: %" PRIu64
              "\n",
              graph.edges_to_previous, changed_registers, graph.replays_at_limit);
  PrintReport("vu-deps: edges by what was read:");
  for (const auto& [reason, count] : MostFrequent(graph.edges_by_reason)) {
    PrintReport(" %s %" PRIu64, reason.c_str(), count);
  }
  PrintReport("\n");
}

}  // namespace

int Vu::Dependencies(const std::string& path) {
  const auto runs = LoadVuRunFile(path);
  if (!runs || runs->empty()) return kVuToolFailed;
  // Tracing needs a switch value that begins with 2; an absent value counts as empty text.
  const Graph graph = FindVuDependencies(
      *runs, {.trace = SwitchText("PS2HOST_VU_DEPS").value_or("").starts_with('2'),
              .compare_mac_and_status = SwitchPresent("PS2HOST_VU_DEPS_FLAGS")});
  if (const auto out = SwitchText("PS2HOST_VU_DEPS_OUT")) WriteRunList(*out, graph);
  PrintGraph(graph);
  return kVuToolDone;
}

}  // namespace ps2host
