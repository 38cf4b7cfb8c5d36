/*
 * Turns the pairs reachable from a start address into one line of text and appends it to a file,
 * unless a line with the same hash has been written. The text is built before the mutex is taken,
 * so threads wait for each other only for the lookup and the write.
 */
#include "runtime/vu/recorder.h"

#include <optional>

#include "base/log.h"
#include "base/text.h"
#include "runtime/vu/hash.h"
#include "runtime/vu/vu.h"

namespace ps2host {
namespace {

// "vu1 10 10:lower,upper,lower,upper;40:lower,upper": runs of consecutive pairs.
std::string ProgramText(const Vu& unit, u32 start) {
  std::string line = Format("vu%d %X ", unit.IsVu1(), start);
  std::optional<u32> previous;
  for (const u32 pc : unit.Code().ReachablePairs(start)) {
    // A pair right after the previous one is joined by a comma. Any other opens a new group with
    // its own address, after a semicolon unless it is the first.
    line += previous == pc - vu::kPairBytes ? "," : Format("%s%X:", previous ? ";" : "", pc);
    const vu::InstructionPair pair = unit.Code().At(pc);
    line += Format("%X,%X", pair.lower.bits, pair.upper.bits);
    previous = pc;
  }
  return line;
}

u64 Fnv1a(std::string_view text) {
  u64 hash = 0xCBF29CE484222325;
  for (const u8 byte : AsBytes(text)) hash = vu::HashStep(hash, byte);
  return hash;
}

}  // namespace

void VuProgramRecorder::Open(const std::string& path) {
  const std::lock_guard lock(mutex_);
  file_ = vu::OpenOwnedStream(path, "a");
  // This flag is only a cheap first check; Write tests the file again under the mutex.
  open_ = file_ != nullptr;
  if (!open_) Log("vu: cannot write %s", path.c_str());
}

void VuProgramRecorder::Write(const Vu& unit, u32 start) {
  const std::string line = ProgramText(unit, start);
  const std::lock_guard lock(mutex_);
  if (file_ == nullptr || !written_.insert(Fnv1a(line)).second) return;
  std::fprintf(file_.get(), "%s\n", line.c_str());
  std::fflush(file_.get());
}

VuProgramRecorder& VuRecorder() {
  static VuProgramRecorder& recorder = *new VuProgramRecorder;
  return recorder;
}

}  // namespace ps2host
