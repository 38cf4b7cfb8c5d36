/*
 * Carries a stream from open to close, with the state in progress_ deciding which calls take
 * effect. Opening reads the header sector, two preload steps fill the buffer and advance the
 * counters, and playing starts a looping block transfer. From then on the mixer's callback drives
 * RefillDiscStream, which also carries out volume changes, pauses and the end of the data. A
 * stopped stream keeps its buffer until it is closed. DiscStreams steps both cores' preloads
 * together.
 */
#include "audio/driver/disc_stream.h"

#include <utility>

#include "audio/dsp/register_code.h"
#include "audio/iop_memory.h"
#include "audio/mixer/commands.h"
#include "base/byte_reader.h"
#include "runtime/iop/vm.h"
#include "runtime/services/disc/disc_image.h"

namespace gv2::sound::rv {
namespace {

using namespace ps2host;
using namespace ps2host::audio;
using State = DiscStream::State;

constexpr u32 kHeaderLengthOffset = 36;

// What cannot be read is silence.
void ReadSectors(u32 sector, std::span<u8> out) {
  // The count rounds down, so callers must pass whole sectors; a part of one would be neither read
  // nor silenced.
  const u32 count = static_cast<u32>(out.size() / kSectorSize);
  if (!ReadDiscSectors(GetDiscImage(), sector, count, out.data())) std::ranges::fill(out, 0);
}

}  // namespace

std::span<u8> DiscStream::Buffer() const { return IopBlock(buffer_, 2 * half_size_); }

bool DiscStream::OpenDiscStream(u32 sector, u32 buffer_size) {
  // A stopped stream is refused too, since it still owns its buffer.
  if (progress_.state != State::kClosed || buffer_size == 0) return false;
  if (buffer_size % (2 * kSectorSize) != 0) return false;
  buffer_ = iop::GetVm().AllocMemory(buffer_size);
  if (buffer_ == 0) return false;
  half_size_ = buffer_size / 2;
  progress_ = {.state = State::kOpened, .first_sector = sector, .next_sector = sector};
  ReadSectors(sector, Buffer().first(kSectorSize));
  // The callback holds this object's address and is not taken back on closing. RefillDiscStream
  // ignores it unless the stream plays.
  mixer::SetTransferCallback(core_, [this](u32) { RefillDiscStream(); });
  return true;
}

bool DiscStream::PreloadStep() {
  if (progress_.state == State::kOpened) {
    // The length has to be taken now, as the read below overwrites the header. With the header in
    // sector 100, first_sector becomes 101, so a loop returns to the data.
    progress_.length = ByteReader(Buffer()).Seek(kHeaderLengthOffset).U32();
    progress_.next_sector = ++progress_.first_sector;
    ReadSectors(progress_.next_sector, Buffer());
    progress_.state = State::kPreloaded;
  } else if (progress_.state == State::kPreloaded) {
    // Nothing is read in this step. An 8192-byte buffer counts as done, and next_sector moves on
    // by 4.
    progress_.bytes_done = 2 * half_size_;
    progress_.next_sector += 2 * half_size_ / kSectorSize;
    progress_.state = State::kReady;
  } else {
    return false;
  }
  return true;
}

bool DiscStream::PlayDiscStream(bool loop) {
  if (progress_.state != State::kReady && progress_.state != State::kPaused) return false;
  StartInput(true);
  progress_.state = State::kPlaying;
  progress_.loops |= loop;
  return true;
}

bool DiscStream::RequestPause() {
  if (progress_.state != State::kPlaying) return false;
  progress_.pause_wanted = true;
  return true;
}

bool DiscStream::StopDiscStream() {
  if (progress_.state == State::kPlaying || progress_.state == State::kPaused) {
    Finish();
    return true;
  }
  return progress_.state == State::kOpened || progress_.state == State::kPreloaded;
}

void DiscStream::CloseDiscStream() {
  mixer::SetInputVolume(core_, 0, 0);
  // The transfer must stop before its buffer is freed. In the other states none was left running
  // by this stream.
  if (progress_.state == State::kPlaying) mixer::StopBlockTransfer(core_);
  FreeBuffer();
}

void DiscStream::Reset() {
  FreeBuffer();
  volume_ = {kFullLevel, kFullLevel};
}

void DiscStream::SetVolume(u16 left, u16 right) {
  volume_ = {left, right};
  if (progress_.state == State::kPlaying) progress_.volume_changed = true;
}

void DiscStream::RestartDiscStream(bool with_volume) {
  if (progress_.state == State::kPlaying) StartInput(with_volume);
}

void DiscStream::RefillDiscStream() {
  if (progress_.state != State::kPlaying) return;
  // The half that holds the end plays out first.
  if (progress_.end_in_buffer) {
    // The first callback after the last fill means that the final half has begun to play, the
    // second that it is over.
    if (std::exchange(progress_.end_playing, true)) Finish();
    return;
  }

  if (std::exchange(progress_.volume_changed, false)) {
    mixer::SetInputVolume(core_, volume_[kLeft], volume_[kRight]);
  }
  // The mixer is playing the other half, so only this one may be written.
  const u32 idle_half = 1 - mixer::GetBlockTransferStatus(core_).half();
  FillHalf(Buffer().subspan(idle_half * half_size_, half_size_));
  if (std::exchange(progress_.pause_wanted, false)) {
    StopInput();
    progress_.state = State::kPaused;
  }
}

void DiscStream::FillHalf(std::span<u8> half) {
  // The minimum keeps the subtraction from wrapping when the buffer held more than the data. With
  // length 10000, 8192 bytes done and halves of 4096, 1808 remain: one sector is read and the half
  // is zeroed from byte 1808 on.
  const u32 remaining = progress_.length - std::min(progress_.bytes_done, progress_.length);
  if (remaining > half_size_) {
    ReadSectors(progress_.next_sector, half);
    progress_.next_sector += half_size_ / kSectorSize;
    progress_.bytes_done += half_size_;
    return;
  }

  ReadSectors(progress_.next_sector, half.first(AlignUp(remaining, kSectorSize)));
  std::ranges::fill(half.subspan(remaining), 0);
  if (progress_.loops) {
    progress_.next_sector = progress_.first_sector;
    progress_.bytes_done = 0;
  } else {
    progress_.end_in_buffer = true;
  }
}

void DiscStream::StartInput(bool with_volume) {
  mixer::StartBlockTransfer(core_, TransferMode::kLoop, buffer_, 2 * half_size_);
  if (with_volume) mixer::SetInputVolume(core_, volume_[kLeft], volume_[kRight]);
}

void DiscStream::StopInput() {
  mixer::StopBlockTransfer(core_);
  mixer::SetInputVolume(core_, 0, 0);
}

void DiscStream::Finish() {
  StopInput();
  // This clears the flags and counters too, but the buffer stays allocated.
  progress_ = {.state = State::kStopped};
}

void DiscStream::FreeBuffer() {
  iop::GetVm().FreeMemory(std::exchange(buffer_, 0));
  half_size_ = 0;
  progress_ = {};
}

bool DiscStreams::Open(u32 core, u32 sector, u32 buffer_size) {
  const bool opened = (*this)[core].OpenDiscStream(sector, buffer_size);
  // Or-ed in, because a failed open must not cancel the other stream's preload.
  preloading_ |= opened;
  return opened;
}

void DiscStreams::Close(u32 core) {
  (*this)[core].CloseDiscStream();
  // The index is masked to one bit, so core + 1 is the other core, for core 1 too.
  if ((*this)[core + 1].progress().state == State::kClosed) preloading_ = false;
}

void DiscStreams::CloseDiscStreams() {
  for (DiscStream& stream : streams_) stream.Reset();
  preloading_ = false;
}

bool DiscStreams::PreloadDiscStreams() {
  if (!preloading_) return true;
  preloading_ = false;
  // Both streams step each time. For one opened stream, calls one and two advance it, the third
  // finds nothing and still returns false, and the fourth returns true.
  for (DiscStream& stream : streams_) preloading_ |= stream.PreloadStep();
  return false;
}

}  // namespace gv2::sound::rv
