/*
 * Stands between the live pad report and the game: Pass picks the live or the replayed report,
 * records it if it changed, and returns it. With both modes on, the replayed reports are the ones
 * recorded. Replay moves only forward through its records, so it needs them in ascending frame
 * order and calls whose frames do not go back.
 */
#include "runtime/services/pad/input_tape.h"

#include <bit>
#include <sstream>

#include "base/files.h"
#include "base/text.h"
#include "platform/file.h"

namespace ps2host {
namespace {

constexpr u64 kLargestReplay = 1 << 30;  // days of play with a change in every frame

std::optional<ReplayRecord> ParseRecord(std::string_view line) {
  std::istringstream fields{std::string(line)};
  u64 frame = 0;
  fields >> frame >> std::hex;
  PadReportBytes bytes{};
  for (u8& byte : bytes) {
    // Read through a wide integer, since extraction into a u8 would take one character, not a
    // number.
    u64 value = 0;
    fields >> value;
    byte = static_cast<u8>(value);
  }
  // A failed read sticks, so this one test drops blank lines and those with too few bytes.
  if (!fields) return std::nullopt;
  return ReplayRecord{frame, std::bit_cast<PadReport>(bytes)};
}

}  // namespace

bool InputTape::LoadReplay(const std::string& path) {
  std::string ignored;
  const auto text = ReadWholeFile(path, kLargestReplay, ignored);
  if (!text) return false;
  for (const std::string_view line : Split(AsText(*text), '\n')) {
    if (const auto record = ParseRecord(line)) records_.push_back(*record);
  }
  replaying_ = true;
  return !records_.empty();
}

bool InputTape::StartRecording(const std::string& path) {
  recording_.reset(platform::OpenStream(path, "w"));
  return recording_ != nullptr;
}

PadReport InputTape::Pass(u64 frame, const PadReport& live) {
  const PadReport report = replaying_ ? Replay(frame) : live;
  // last_recorded_ starts empty and so differs from any report, which gets the first one written.
  if (recording_ && last_recorded_ != report) Record(frame, report);
  return report;
}

PadReport InputTape::Replay(u64 frame) {
  while (records_reached_ < records_.size() && records_[records_reached_].frame <= frame) {
    ++records_reached_;
  }
  // With records at frames 5 and 9, frame 7 gets that of 5, and frame 4 a default report.
  return records_reached_ == 0 ? PadReport{} : records_[records_reached_ - 1].report;
}

void InputTape::Record(u64 frame, const PadReport& report) {
  std::fprintf(recording_.get(), "%llu", static_cast<unsigned long long>(frame));
  for (const u8 byte : std::bit_cast<PadReportBytes>(report)) {
    std::fprintf(recording_.get(), " %02X", byte);
  }
  std::fputc('\n', recording_.get());
  std::fflush(recording_.get());  // the run that is worth replaying is the one that crashes
  last_recorded_ = report;
}

InputTape& GetInputTape() {
  static InputTape tape;
  return tape;
}

}  // namespace ps2host
