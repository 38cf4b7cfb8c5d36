/*
 * Writes the closing report of a run to standard output, one section after another.
 * PrintHostReport sets the order, and the helpers gather their data from the run statistics, the
 * bus and the report functions of other modules. The text printed here goes through PrintToReport.
 * The limit option caps the call stacks and the count lists, but not the kernel services, the
 * peeked memory or the discoveries.
 */
#include "port/host_report.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>

#include "base/bits.h"
#include "base/files.h"
#include "base/profile.h"
#include "base/text.h"
#include "platform/file.h"
#include "port/wiring/gs.h"
#include "port/wiring/vu.h"
#include "runtime/core/bus.h"
#include "runtime/core/diagnostics/sampler.h"
#include "runtime/core/function_table.h"
#include "runtime/core/run_statistics.h"
#include "runtime/core/syscall.h"
#include "runtime/gpu_frontend/statistics.h"
#include "runtime/iop/status_report.h"
#include "runtime/iop/vm.h"
#include "runtime/kernel/scheduler.h"

namespace ps2host {
namespace {

void PrintCallStack(const char* heading, std::span<const u32> stack, size_t limit) {
  if (stack.empty()) return;
  PrintToReport("%s\n", heading);
  // The innermost calls stand at the end, so the cut keeps the tail: of 100 entries with a limit
  // of 40, the last 40 are printed. The minimum is needed because last() must not be asked for
  // more entries than the span has.
  for (const u32 pc : stack.last(std::min(limit, stack.size()))) {
    PrintToReport("  %s\n", DescribeGuestPc(pc).c_str());
  }
}

void PrintWhereItStopped(size_t limit) {
  const RunStatistics& statistics = GetRunStatistics();
  PrintToReport("functions executed: %zu distinct\n", statistics.call_counts.size());
  PrintCallStack("guest call stack where it stopped (innermost last):", statistics.saved_call_stack,
                 limit);
  // An empty stack prints no heading either, so this section shows up only when an interrupted
  // stack was saved.
  PrintCallStack("in an interrupt handler; the thread it interrupted was in:",
                 statistics.saved_interrupted_stack, limit);
  PrintToReport("threads:\n%s%s", ThreadReport().c_str(),
                iop::IopStatusReport(iop::GetVm()).c_str());
}

// Straight from memory: a report must not run a device's read handler.
void PrintWordsAt(u32 address) {
  constexpr u32 kBytes = 64;
  std::string text = Format("memory at 0x%08X:", address);
  // Gives four rows of four words; offset 0x10 starts the second row. Each word is translated by
  // itself, so a range that is only partly backed by memory shows dashes for just the words
  // without it. Nothing here aligns the address, hence the unaligned load.
  for (u32 offset = 0; offset < kBytes; offset += 4) {
    if (offset % 16 == 0) text += Format("\n  +%02X", offset);
    const u8* word = GetBus().Translate(address + offset, 4);
    text += word ? Format("  %08X", LoadUnaligned<u32>(word)) : "  --------";
  }
  PrintToReport("%s\n", text.c_str());
}

void PrintMemory(const HostOptions& options) {
  if (!options.dump_ram.empty()) {
    std::string error;
    if (DumpEeRam(options.dump_ram, error)) {
      PrintToReport("EE RAM written to %s\n", options.dump_ram.c_str());
    } else {
      PrintToReport("EE RAM not written: %s\n", error.c_str());
    }
  }
  for (const u32 address : options.peek) PrintWordsAt(address);
}

void PrintGraphicsAndTimes() {
  PrintToReport("%s", Vif1Report().c_str());

  PrintToReport("%s", GsReport().c_str());

  PrintToReport("%s\n", ProfileZoneReport().c_str());

  ReportVectorUnitProfiles();

  PrintToReport("%s", SampleReport(SampleTopFromEnvironment()).c_str());

  if (const std::string gpu = GpuRunSummary(); !gpu.empty()) PrintToReport("%s", gpu.c_str());
}

void PrintKernelServices() {
  PrintToReport("kernel services used:\n");
  for (const auto& [number, count] : GetRunStatistics().SyscallsUsed()) {
    PrintToReport("  %4d  %-24s x%" PRIu64 "\n", number, SyscallName(number), count);
  }
}

void PrintMostCalled(size_t limit) {
  std::vector<std::pair<u64, u32>> calls;
  // The count goes first in the pair so that the sort orders by it; equal counts fall back to the
  // higher address first.
  for (const auto& [pc, count] : GetRunStatistics().call_counts) calls.emplace_back(count, pc);
  std::ranges::sort(calls, std::greater());
  // Without the minimum, a limit above the list's size would grow it with zero pairs, printed as
  // calls to address 0.
  calls.resize(std::min(limit, calls.size()));
  PrintToReport("most called:\n");
  for (const auto& [count, pc] : calls) {
    PrintToReport("  %-40s x%" PRIu64 "\n", DescribeGuestPc(pc).c_str(), count);
  }
}

// The heading gives the full number of registers, even when fewer are listed. The map is in
// address order, so the limit keeps the lowest addresses, not the busiest.
void PrintRegisterCounts(const char* heading, const std::map<u32, u64>& counts, size_t limit) {
  PrintToReport("%s: %zu\n", heading, counts.size());
  for (const auto& [address, count] : counts) {
    if (limit-- == 0) break;
    PrintToReport("  0x%08X x%" PRIu64 "\n", address, count);
  }
}

void PrintDiscoveries(const std::string& list_file) {
  std::string pairs;
  for (const auto& [pc, origin] : GetRunStatistics().discovered_copies) {
    PrintToReport("discovered: code at 0x%08X is a copy of 0x%08X\n", pc, origin);
    pairs += Format("0x%08X 0x%08X\n", pc, origin);
  }
  // Appends, so pairs from earlier runs stay in the file and a repeated discovery is added again.
  if (std::FILE* list = list_file.empty() ? nullptr : platform::OpenStream(list_file, "a")) {
    std::fputs(pairs.c_str(), list);
    std::fclose(list);
  }
}

}  // namespace

void PrintHostReport(const std::string& stop_reason, const HostOptions& options) {
  // A negative limit becomes 0; converted straight to size_t it would turn into a huge number and
  // lift the cap.
  const size_t limit = std::max(options.limit, 0);
  PrintToReport("\n=== host report ===\n%s\n", stop_reason.c_str());
  PrintWhereItStopped(limit);
  PrintMemory(options);
  PrintGraphicsAndTimes();
  PrintKernelServices();
  PrintMostCalled(limit);
  PrintRegisterCounts("device registers read", GetBus().AccessCounts(false), limit);
  PrintRegisterCounts("device registers written", GetBus().AccessCounts(true), limit);
  PrintDiscoveries(options.discover);
}

// Flushed at once, to stay in order with standard error when both go to one place.
void PrintToReport(const char* format, ...) {
  std::va_list arguments;
  va_start(arguments, format);
  const std::string text = FormatList(format, arguments);
  va_end(arguments);
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

bool DumpEeRam(const std::string& path, std::string& error) {
  return WriteWholeFile(path, {GetBus().Translate(kRdram.base, kRdram.size), kRdram.size}, error);
}

}  // namespace ps2host
