// The program-stream demultiplexer of one movie: video packets to the decoder, private-stream
// packets to the game's stream callbacks. EE thread only.
#pragma once

#include <functional>
#include <vector>

#include "base/types.h"

namespace ps2host {

class PssDemuxer {
 public:
  using VideoSink = std::function<void(const u8* data, u64 size, u64 time_stamp, bool has)>;
  using StreamSink =
      std::function<void(u8 sub_stream, const u8* data, u64 size, u64 time_stamp, bool has)>;

  // Parses what the input holds from the scan position on; keeps a unit that is cut off.
  void Run();
  void Append(const u8* data, u64 size) { input_.insert(input_.end(), data, data + size); }
  void Clear();

  VideoSink video_sink;
  StreamSink stream_sink;
  bool end = false;

  u64 buffered() const { return input_.size(); }
  u64 scan_position() const { return scan_; }

 private:
  std::vector<u8> input_;
  u64 scan_ = 0;
};

}  // namespace ps2host
