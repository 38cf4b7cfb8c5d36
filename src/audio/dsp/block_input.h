// A core's PCM input: a buffer in IOP memory that plays as a loop, and whose owner refills one half
// while the other plays. Each unit of it is 256 left samples and then 256 right ones.
#pragma once

#include <span>

#include "audio/dsp/sample.h"
#include "base/bits.h"

namespace ps2host::audio {

class BlockInput {
 public:
  // A buffer of less than one unit leaves the input off.
  void Start(std::span<const u8> buffer) {
    buffer_ = buffer;
    half_frames_ = static_cast<u32>(buffer.size() / kUnitBytes * kUnitFrames / 2);
    position_ = 0;
  }
  void Stop() { Start({}); }

  bool IsOn() const { return half_frames_ != 0; }
  u32 PlayingHalf() const { return IsOn() && position_ >= half_frames_; }

  // The rest is for an input that is on.

  Stereo<i32> NextFrame() {
    const u8* left = &buffer_[position_ / kUnitFrames * kUnitBytes + position_ % kUnitFrames * 2];
    if (++position_ == 2 * half_frames_) position_ = 0;
    return {LoadUnaligned<i16>(left), LoadUnaligned<i16>(left + kUnitBytes / 2)};
  }

  bool AtStartOfHalf() const { return position_ == 0 || position_ == half_frames_; }
  u32 FramesLeftInHalf() const { return half_frames_ - position_ % half_frames_; }
  std::span<const u8> PlayingBytes() const {
    return buffer_.subspan(PlayingHalf() * (buffer_.size() / 2), buffer_.size() / 2);
  }

 private:
  static constexpr u32 kUnitFrames = 256;
  static constexpr u32 kUnitBytes = 1024;

  std::span<const u8> buffer_;
  u32 half_frames_ = 0;
  u32 position_ = 0;
};

// What libsd reports of a block transfer: the half that plays, and its IOP address.
struct BlockStatus {
  static constexpr u32 Of(u32 half, u32 iop_address, u32 size) {
    return half << 24 | ((iop_address + half * (size / 2)) & 0xFFFFFF);
  }

  u32 half() const { return Bit(word, 24); }
  u32 address() const { return word & 0xFFFFFF; }

  u32 word;
};

}  // namespace ps2host::audio
