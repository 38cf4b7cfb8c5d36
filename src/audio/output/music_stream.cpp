/*
 * Decodes an MP3 held in memory, one MP3 frame at a time, and resamples it by linear
 * interpolation. The constructor first walks the whole file to count its samples, then starts the
 * decoder afresh and fills the queue. NextFrame reads the queue at index_ plus phase_ and calls
 * for more when fewer than two frames remain.
 */
#include "audio/output/music_stream.h"

#include "audio/output/channels.h"
#include "base/byte_reader.h"

namespace ps2host::audio {
namespace {

// An ID3v2 tag may hold a picture, in which the decoder would find false frames.
size_t TagSize(std::span<const u8> file) {
  constexpr size_t kHeaderSize = 10;
  constexpr u8 kHasFooter = 0x10;
  ByteReader header(file);
  if (file.size() < kHeaderSize || header.Text(3) != "ID3") return 0;
  const u8 flags = header.Skip(2).U8();
  size_t size = 0;
  // Each byte carries 7 bits, highest first: 0, 0, 2, 1 gives 2 * 128 + 1 = 257, and with the
  // header the sound starts at 267.
  for (const u8 byte : header.Bytes(4)) size = size << 7 | (byte & 0x7F);
  return std::min(size + kHeaderSize * (flags & kHasFooter ? 2 : 1), file.size());
}

}  // namespace

MusicStream::MusicStream(std::vector<u8> file) : file_(std::move(file)), offset_(TagSize(file_)) {
  mp3dec_init(&decoder_);
  mp3dec_frame_info_t info{};
  // With a null pcm minimp3 only counts samples. The offset is a copy, so offset_ still points at
  // the first frame afterwards.
  for (size_t offset = offset_; const auto samples = DecodeAt(offset, nullptr, info);) {
    total_samples_ += *samples;
  }
  mp3dec_init(&decoder_);
  has_sound_ = total_samples_ > 0 && DecodeMusicFrame();
}

std::optional<int> MusicStream::DecodeAt(size_t& offset, i16* pcm, mp3dec_frame_info_t& info) {
  while (offset < file_.size()) {
    const int left = static_cast<int>(file_.size() - offset);
    const int samples = mp3dec_decode_frame(&decoder_, &file_[offset], left, pcm, &info);
    // No frame was found in the rest of the file; without this the offset would stand still and
    // the loop never end.
    if (info.frame_bytes < 1) break;
    offset += info.frame_bytes;
    if (samples > 0 && info.hz > 0) return samples;
  }
  return std::nullopt;
}

bool MusicStream::DecodeMusicFrame() {
  std::array<i16, MINIMP3_MAX_SAMPLES_PER_FRAME> pcm;
  mp3dec_frame_info_t info{};
  const std::optional<int> samples = DecodeAt(offset_, pcm.data(), info);
  if (!samples) return false;
  rate_ = info.hz;

  // Drops what has been played. The frame not yet passed stays, so the interpolation runs on
  // across the boundary between two MP3 frames.
  queue_.erase(queue_.begin(), queue_.begin() + index_);
  index_ = 0;
  for (int i = 0; i < *samples; ++i) {
    const i16* frame = &pcm[i * info.channels];
    // In mono, channels - 1 is 0 and both sides get the same sample.
    queue_.push_back({FromPcm16(frame[0]), FromPcm16(frame[info.channels - 1])});
  }
  return true;
}

std::optional<Stereo<float>> MusicStream::NextFrame() {
  while (queue_.size() < index_ + 2) {
    if (!DecodeMusicFrame()) return std::nullopt;
  }
  Stereo<float> frame = queue_[index_];
  for (const Side side : kSides) {
    frame[side] += (queue_[index_ + 1][side] - frame[side]) * static_cast<float>(phase_);
  }

  // A file at 44,100 Hz advances 0.91875 of its frames for each one returned.
  const double step = rate_ / kSampleRate;
  elapsed_samples_ += step;
  phase_ += step;
  const u32 whole = static_cast<u32>(phase_);
  index_ += whole;
  phase_ -= whole;
  return frame;
}

bool MusicStream::Pass(double seconds) {
  elapsed_samples_ += rate_ * seconds;
  return elapsed_samples_ < total_samples_;
}

}  // namespace ps2host::audio
