// A run file in memory (snapshot.h has its format), and the private VU1 on which the tools replay
// it. The tools run on one thread, outside the game, and report on standard output.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/printf.h"
#include "runtime/vu/snapshot.h"
#include "runtime/vu/vu.h"

namespace ps2host {

inline constexpr int kVuToolDone = 0;
inline constexpr int kVuToolFailed = 1;  // an unreadable file, or nothing found
inline constexpr int kVuToolMismatch = 2;
inline constexpr int kVuToolBadSwitch = 64;
inline constexpr int kVuToolNotRuns = 65;  // the file holds something else

// Thrown by the loader and by a replay when the file is not one of VU runs; Bench names the file.
struct VuRunFileRefused {
  std::string reason;
};

// A lane of data memory is numbered quadword * 4 + component.
inline constexpr u32 kVu1Quadwords = Vu::kVu1MemoryBytes / sizeof(VuVector);
inline constexpr u32 kVu1DataLanes = kVu1Quadwords * vu::kLaneCount;
using VuDataImage = std::vector<u32>;

// The hash of a whole micro memory, and a start address in it.
struct VuProgramKey {
  std::string Text() const;  // "hash:start"
  auto operator<=>(const VuProgramKey&) const = default;

  u32 hash = 0;
  u32 start = 0;
};

struct VuRunRecord {
  VuRunHeader header;
  std::vector<u8> micro;
  VuDataImage data;
  VuProgramKey program;
};

// Drops a partial record at the end, and says so. Logs the fault and gives nothing when the file
// cannot be read; throws VuRunFileRefused for a record that no run could have left.
std::optional<std::vector<VuRunRecord>> LoadVuRunFile(const std::string& path);

void PrintReport(const char* format, ...) GV2_PRINTF(1, 2);

// part / whole, and 0 when there is no whole.
double Ratio(double part, double whole);

// The lanes of data memory that a run reads before writing them, and those that it writes, each in
// the order of their first access.
class VuAccessTracker final : public Vu::Accesses {
 public:
  void Read(u32 quadword, vu::LaneMask fields) override;
  void Write(u32 quadword, vu::LaneMask fields) override;

  std::vector<u32> reads;
  std::vector<u32> writes;

 private:
  std::array<vu::LaneMask, kVu1Quadwords> read_{};
  std::array<vu::LaneMask, kVu1Quadwords> written_{};
};

class VuReplayer {
 public:
  // Kicked packets go nowhere.
  VuReplayer();

  // From now on the interpreter runs alone, and kicked packets go into `kick_hash`.
  void Observe();

  void Load(const VuRunRecord& record) { Load(record.header, record.micro, record.data); }
  void Load(const VuRunHeader& header, std::span<const u8> micro, const VuDataImage& data);
  // Also forgets what earlier runs left in the pipeline and in `kick_hash`.
  void LoadAfresh(const VuRunHeader& header, std::span<const u8> micro, const VuDataImage& data);
  void LoadAfresh(const VuRunRecord& record) {
    LoadAfresh(record.header, record.micro, record.data);
  }

  // From the start address of the run that was loaded last. Code that the unit cannot run throws
  // VuRunFileRefused: a recorded run once ran it.
  u64 Run(u64 max_pairs = kVuRunLimit);
  u64 RunTracked(VuAccessTracker& tracker);

  VuRunHeader Registers() const { return VuRunHeader::Capture(unit, start_); }
  VuDataImage Data() const;

  Vu unit{true};
  u64 kick_hash = 0;

 private:
  void HashKickedWords(std::span<const u32> words);

  u32 start_ = 0;
};

}  // namespace ps2host
