/*
 * Reads a VAG file from the disc, decodes it to 16-bit samples and adds them to the mixer's output
 * at the file's own rate. LoadVagClip does the slow part without the clip's lock, and Load then
 * swaps the result in under it. The commands and MixPcmClip share the state, position and samples,
 * so they hold the lock throughout. Mixing itself moves the state from playing to finished when a
 * clip without a loop runs out.
 */
#include "audio/driver/pcm_clip.h"

#include "audio/dsp/adpcm.h"
#include "base/byte_reader.h"
#include "runtime/services/disc/disc_image.h"

namespace gv2::sound::rv {
namespace {

using namespace ps2host;
using audio::AdpcmBlock;

constexpr u32 kVagHeaderSize = 64;
// Caps the length that the header claims, so that a damaged one cannot ask for gigabytes of
// memory.
constexpr u32 kMostVagBytes = 16 << 20;
constexpr u32 kLowestRate = 4000;
constexpr u32 kHighestRate = 96000;

// Empty when they cannot be read.
std::vector<u8> ReadSectorsHolding(u32 sector, u32 bytes) {
  const DiscImage& disc = GetDiscImage();
  const u32 count = static_cast<u32>(SectorsFor(bytes));
  if (!disc.HoldsSectors(sector, count)) return {};
  std::vector<u8> data(size_t{count} * kSectorSize);
  if (!ReadDiscSectors(disc, sector, count, data.data())) return {};
  return data;
}

std::vector<i16> DecodeVag(ByteReader blocks) {
  constexpr u8 kTerminator = 7;
  std::vector<i16> samples;
  audio::AdpcmDecoder decoder;
  while (blocks.remaining() >= AdpcmBlock::kSize) {
    auto block = blocks.Read<AdpcmBlock>();
    // The terminator is dropped undecoded, whereas a block whose own flags end the sound is
    // decoded first.
    if (block.flags == kTerminator) break;
    // In a file, unlike on the chip, a filter that does not exist is none.
    if (u32{block.header} >> 4 > AdpcmBlock::kLastFilter) block.header &= 15;
    decoder.Append(block, samples);
    if (block.ends()) break;
  }
  return samples;
}

}  // namespace

VagClip LoadVagClip(u32 sector) {
  VagClip clip;
  const std::vector<u8> first_sector = ReadSectorsHolding(sector, kVagHeaderSize);
  ByteReader header(first_sector);
  // A failed read leaves the reader empty, which fails this test too; the result is then a clip
  // with no samples, which Play finishes at once.
  if (header.Text(4) != "VAGp") return clip;
  const u32 size = std::min(header.Seek(12).ReadBigEndian<u32>(), kMostVagBytes);
  const u32 rate = header.ReadBigEndian<u32>();
  if (rate >= kLowestRate && rate <= kHighestRate) clip.rate = rate;

  const std::vector<u8> file = ReadSectorsHolding(sector, kVagHeaderSize + size);
  clip.samples = DecodeVag(ByteReader(file).Slice(kVagHeaderSize, size));
  return clip;
}

void PcmClip::ResetPcmClip() {
  const std::scoped_lock lock(lock_);
  state_ = State::kIdle;
  volume_ = kFullVolume;
  loop_ = false;
  samples_.clear();
  position_ = 0;
  step_ = (u64{VagClip().rate} << 16) / audio::kSampleRate;
}

void PcmClip::Load(VagClip clip) {
  const std::scoped_lock lock(lock_);
  // The old samples go into the parameter, which is destroyed after the lock is released, so the
  // mixer does not wait while they are freed.
  samples_.swap(clip.samples);
  position_ = 0;
  // A clip at half the mixer's rate gets a step of 32768, so each of its samples lasts for two of
  // the output.
  step_ = (u64{clip.rate} << 16) / audio::kSampleRate;
  state_ = State::kLoaded;
}

void PcmClip::Unload() {
  const std::scoped_lock lock(lock_);
  samples_.clear();
  position_ = 0;
  state_ = State::kIdle;
}

void PcmClip::Play(bool loop) {
  const std::scoped_lock lock(lock_);
  loop_ = loop;
  position_ = 0;
  state_ = samples_.empty() ? State::kFinished : State::kPlaying;
}

void PcmClip::Stop() {
  const std::scoped_lock lock(lock_);
  if (state_ != State::kIdle) state_ = State::kFinished;
}

void PcmClip::Change(State from, State to) {
  const std::scoped_lock lock(lock_);
  if (state_ == from) state_ = to;
}

void PcmClip::SetLoop(bool loop) {
  const std::scoped_lock lock(lock_);
  loop_ = loop;
}

void PcmClip::SetVolume(u32 volume) {
  const std::scoped_lock lock(lock_);
  volume_ = static_cast<i32>(std::min(volume, kFullVolume));
}

PcmClip::State PcmClip::state() const {
  const std::scoped_lock lock(lock_);
  return state_;
}

void PcmClip::MixPcmClip(std::span<i32> left, std::span<i32> right) {
  const std::scoped_lock lock(lock_);
  for (size_t i = 0; i < left.size() && state_ == State::kPlaying; ++i) {
    if (position_ >> 16 < samples_.size()) {
      const i32 sample = SampleAtPosition() * volume_ >> 14;
      left[i] += sample;
      right[i] += sample;
      position_ += step_;
    } else if (loop_) {
      position_ = 0;
    } else {
      state_ = State::kFinished;
    }
  }
}

// Needs the lock and a position within the samples. It draws a line to the next sample: halfway
// between 100 and 200 it gives 150. The last sample leads to the first in a loop and to silence
// otherwise.
i32 PcmClip::SampleAtPosition() const {
  const size_t index = position_ >> 16;
  const i32 current = samples_[index];
  const i32 next = index + 1 < samples_.size() ? samples_[index + 1] : loop_ ? samples_[0] : 0;
  // A steep edge times the fraction does not fit 32 bits.
  return current + static_cast<i32>((next - current) * static_cast<i64>(position_ & 0xFFFF) >> 16);
}

}  // namespace gv2::sound::rv
