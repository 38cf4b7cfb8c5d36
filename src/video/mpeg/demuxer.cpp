/*
 * Cuts the appended bytes into program-stream units and passes video and private-stream payloads
 * to their sinks. The input and the scan position last between runs, so a unit split over two
 * appends is parsed once its rest arrives. An end unit stops the run and sets a flag that only
 * Clear takes back.
 */
#include "video/mpeg/demuxer.h"

#include <cstring>

#include "video/pss/pss_unit.h"

namespace ps2host {
namespace {

constexpr u64 kKeepBelow = 0x8000;
constexpr u32 kSubStreamHeader = 4;

}  // namespace

void PssDemuxer::Clear() {
  input_.clear();
  scan_ = 0;
  end = false;
}

void PssDemuxer::Run() {
  const u64 n = input_.size();
  u64 p = scan_;
  while (p + 4 <= n) {
    const std::span<const u8> rest(input_.data() + p, n - p);
    const std::optional<PssUnit> unit = ParsePssUnit(rest);
    if (!unit || unit->size > rest.size()) break;  // cut off: wait for more
    if (unit->kind == PssUnit::kEnd) {
      p += unit->size;
      end = true;
      break;
    }
    const u8* payload = rest.data() + unit->payload_offset;
    const u64 payload_size = unit->PayloadSize();
    const u64 time_stamp = unit->pts.value_or(0);
    if (unit->kind == PssUnit::kVideo) {
      if (video_sink && payload_size)
        video_sink(payload, payload_size, time_stamp, unit->pts.has_value());
    } else if (unit->kind == PssUnit::kPrivate && payload_size >= kSubStreamHeader + 1) {
      if (stream_sink) {
        // The first payload byte names the sub-stream; the sink gets what follows the four-byte
        // header.
        stream_sink(payload[0], payload + kSubStreamHeader, payload_size - kSubStreamHeader,
                    time_stamp, unit->pts.has_value());
      }
    }
    p += unit->size;
  }
  if (p == 0) return;
  if (p >= n) {
    input_.clear();
    scan_ = 0;
  } else if (p < kKeepBelow) {
    // Consumed bytes stay in front until 0x8000 have gathered, which saves moving the remainder
    // after each small append.
    scan_ = p;
  } else {
    std::memmove(input_.data(), input_.data() + p, n - p);
    input_.resize(n - p);
    scan_ = 0;
  }
}

}  // namespace ps2host
