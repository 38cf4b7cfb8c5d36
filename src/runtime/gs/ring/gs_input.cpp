/*
 * Passes GS input either straight to the model or, when there is a ring, as commands that another
 * thread executes later. In the ring case a call returns before the model has acted, and the words
 * have been copied, so the caller may reuse its buffer. Most commands are published without force
 * and may wait for the consumer's next poll, while privileged writes and frame ends wake it at
 * once.
 */
#include "runtime/gs/ring/gs_input.h"

#include "base/log.h"
#include "runtime/gs/gs.h"
#include "runtime/gs/ring/frame_timing.h"
#include "runtime/gs/ring/gs_ring.h"

namespace ps2host {

void GsInput::GifQuadword(u32 path, gs::Quadword quadword) {
  if (ring_ == nullptr) return model_.GifQuadword(path, quadword);
  ring_->Write({GsCommandType::GifQuadword, path}, quadword);
  ring_->Publish(false);
}

void GsInput::GifWord(u32 path, u32 word) {
  if (ring_ == nullptr) return model_.GifWord(path, word);
  ring_->Write({GsCommandType::PathWord, path}, word);
  ring_->Publish(false);
}

void GsInput::GifData(u32 path, std::span<const u32> words, u32 address) {
  if (ring_ == nullptr) return model_.GifData(path, words, address);
  // Long data becomes several commands, and empty data none. The source address moves along in
  // bytes, so 256 words advance it by 1024, but the marker for no address must stay as it is.
  while (!words.empty()) {
    const u32 count = static_cast<u32>(std::min<size_t>(words.size(), kMaxGsCommandData));
    ring_->Write({GsCommandType::PathData, path, count}, address, words.first(count));
    ring_->Publish(false);
    words = words.subspan(count);
    if (address != gs::kNoSourceAddress) address += count * sizeof(u32);
  }
}

void GsInput::WriteRegister(gs::Reg reg, u64 value) {
  if (ring_ == nullptr) return model_.WriteRegister(reg, value);
  ring_->Write({GsCommandType::RegisterWrite}, static_cast<u32>(reg), value);
  ring_->Publish(false);
}

void GsInput::WritePrivileged(u32 address, u64 value) {
  if (ring_ == nullptr) return model_.WritePrivileged(address, value);
  ring_->Write({GsCommandType::PrivilegedWrite}, address, value);
  ring_->Publish(true);
}

void GsInput::Native(std::span<const u32> words) {
  if (ring_ == nullptr) return model_.Native(words);
  // A native call is not split as GIF data is, so its length has to be below the limit.
  if (words.size() >= kMaxGsCommandData) {
    return Log("[gs] a native call of %zu words is too long for the ring: dropped", words.size());
  }
  ring_->Write({GsCommandType::NativeCall, 1, static_cast<u32>(words.size())}, words);
  ring_->Publish(false);
}

void GsInput::FrameEnd(u64 frame) {
  if (ring_ == nullptr) return RunFrameHook(frame);
  ring_->Write({GsCommandType::FrameEnd}, frame);
  ring_->Publish(true);
}

}  // namespace ps2host
