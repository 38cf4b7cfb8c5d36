/*
 * Serves bits from the internal buffer, then the input FIFO, then qwords fetched through a copy of
 * the DMA walk, so an attempt that fails leaves the queues and the channel as they were. Peek
 * keeps up to two qwords in a window, and running out throws NeedData. Commit drops the whole
 * qwords passed and moves the real channel over those read ahead.
 */
#include "video/ipu/bit_reader.h"

namespace ps2host {

IpuBitReader::IpuBitReader(IpuState& state, bool look_ahead)
    : state_(state),
      position_(state.bit_position),
      source_(state.to_source),
      look_ahead_(look_ahead && state.to_active) {}

const u8* IpuBitReader::Qword(u64 n) {
  if (n < state_.buffer.size()) return state_.buffer[n].data();
  n -= state_.buffer.size();
  if (n < state_.input.size()) return state_.input[n].data();
  n -= state_.input.size();
  if (n < fetched_.size()) return fetched_[n].data();
  while (look_ahead_) {
    ps2host::Qword qword;
    if (!source_.Next(qword)) {
      ran_dry_ = true;
      throw NeedData{};
    }
    fetched_.push_back(qword);
    if (n < fetched_.size()) return fetched_[n].data();
  }
  throw NeedData{};
}

u32 IpuBitReader::Peek(u32 count) {
  const u64 q = position_ / 128;
  if (window_index_ != q) {
    std::memcpy(window_, Qword(q), 16);
    window_index_ = q;
    second_loaded_ = false;
  }
  // Loaded only when the read crosses over, so that one ending exactly with the stream does not
  // throw.
  if (position_ % 128 + count > 128 && !second_loaded_) {
    std::memcpy(window_ + 16, Qword(q + 1), 16);
    second_loaded_ = true;
  }
  u64 word = 0;
  const u32 first = position_ / 8 % 16;
  for (u32 i = 0; i < 8; ++i) word = word << 8 | window_[first + i];
  word <<= position_ % 8;
  // `count` must be 1 to 32: 0 would shift by 64, which is undefined.
  return static_cast<u32>(word >> (64 - count));
}

void IpuBitReader::Commit() {
  state_.bit_position = static_cast<u32>(position_ % 128);
  for (u64 k = position_ / 128; k > 0; --k) {
    if (!state_.buffer.empty()) {
      state_.buffer.pop_front();
    } else if (!state_.input.empty()) {
      state_.input.pop_front();
    } else {
      ps2host::Qword qword;
      if (!state_.to_source.Next(qword)) break;
      IpuToWriteBack();
    }
  }
  IpuFillInput();
}

}  // namespace ps2host
