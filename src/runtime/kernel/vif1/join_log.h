// PS2HOST_JOIN_LOG: who made the EE thread wait for the VIF1 worker, and how long. Any thread.
#pragma once

#include <map>
#include <mutex>
#include <string>
#include <utility>

#include "base/types.h"

namespace ps2host {

class JoinLog {
 public:
  void Add(const char* label, u32 argument, u64 micros);
  // Logs one line for each label and argument, and forgets them.
  void Report();

 private:
  struct Totals {
    u64 joins = 0;
    u64 micros = 0;
  };

  std::mutex mutex_;
  std::map<std::pair<std::string, u32>, Totals> totals_;
};

// Null unless the switch is present.
JoinLog* GetJoinLog();

// Runs at exit; a process that ends without its exit handlers calls it itself.
void ReportJoinLog();

}  // namespace ps2host
