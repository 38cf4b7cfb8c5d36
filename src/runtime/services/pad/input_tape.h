// Recording and replay of the pad reports that the game sees (--record-input, --replay-input).
// The file has one line for each change: the frame in decimal, then the report's 18 bytes in
// hexadecimal. Set up before the game starts; then used by the EE thread.
#pragma once

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/types.h"
#include "runtime/services/pad/pad_report.h"

namespace ps2host {

struct ReplayRecord {
  u64 frame;
  PadReport report;
};

class InputTape {
 public:
  // False when no record was read. A file that opens turns the replay on even so.
  bool LoadReplay(const std::string& path);
  bool StartRecording(const std::string& path);

  // The report that the game is to see, which is `live` unless a replay is on. It is recorded.
  PadReport Pass(u64 frame, const PadReport& live);

 private:
  PadReport Replay(u64 frame);
  void Record(u64 frame, const PadReport& report);

  bool replaying_ = false;
  std::vector<ReplayRecord> records_;
  size_t records_reached_ = 0;

  std::unique_ptr<std::FILE, int (*)(std::FILE*)> recording_{nullptr, std::fclose};
  std::optional<PadReport> last_recorded_;
};

InputTape& GetInputTape();

inline bool LoadInputReplay(const std::string& path) { return GetInputTape().LoadReplay(path); }

}  // namespace ps2host
