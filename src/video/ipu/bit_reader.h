// Reads the IPU's queued input as one bit stream for one attempt at a command, looking ahead into
// what channel 4 has not delivered yet, without changing anything until the commit.
#pragma once

#include <cstring>
#include <vector>

#include "video/ipu/ipu.h"
#include "video/mpeg2/vlc_tables.h"

namespace ps2host {

// The stream ended before the attempt did.
struct NeedData {};

class IpuBitReader {
 public:
  IpuBitReader(IpuState& state, bool look_ahead);

  // The 16 bytes of qword `n` of the stream; valid until the next call.
  const u8* Qword(u64 n);

  u32 Peek(u32 count);
  void Advance(u64 count) { position_ += count; }
  u32 Read(u32 count) {
    const u32 value = Peek(count);
    position_ += count;
    return value;
  }

  // A code of `table`, or length 0 without moving.
  struct Code {
    u8 length;
    i32 value;
  };
  Code Lookup(const VlcTable& table) {
    const u32 pattern = Peek(16);
    const u8 length = table.Length(pattern);
    position_ += length;
    return {length, table.Value(pattern)};
  }

  // Consumes what was read, then refills from channel 4.
  void Commit();

  u64 position() const { return position_; }
  void set_position(u64 position) { position_ = position; }
  bool ran_dry() const { return ran_dry_; }
  const IpuDmaSource& source() const { return source_; }

 private:
  IpuState& state_;
  u64 position_;
  std::vector<ps2host::Qword> fetched_;
  IpuDmaSource source_;
  bool look_ahead_;
  bool ran_dry_ = false;
  u64 window_index_ = ~u64{0};
  bool second_loaded_ = false;
  u8 window_[32] = {};
};

}  // namespace ps2host
