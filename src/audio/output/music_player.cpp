/*
 * Mixes one MP3 at a time into the game's stereo output. LoadMusic reads and scans the file before
 * it takes the lock, so a slow load does not hold up MixMusic; only the swap of stream_ and the
 * restart of the fade happen under it. A stream is dropped as soon as mixing or passed time
 * reaches its end, so a null stream_ is the whole of the idle state.
 */
#include "audio/output/music_player.h"

#include <cmath>

#include "audio/output/music_stream.h"
#include "base/files.h"
#include "base/log.h"
#include "base/switches.h"

namespace ps2host::audio {
namespace {

constexpr u64 kLargestFile = 1 << 30;
constexpr u32 kFadeInFrames = 480;
constexpr double kGameFrameSeconds = 1 / 59.94;

}  // namespace

// Defined here because the header only declares MusicStream, and unique_ptr needs the complete
// type to delete it.
MusicPlayer::MusicPlayer() = default;
MusicPlayer::~MusicPlayer() = default;

bool MusicPlayer::LoadMusic(const std::string& path) {
  std::string error;
  std::optional<std::vector<u8>> file = ReadWholeFile(path, kLargestFile, error);
  // A failed read becomes an empty file, which has no sound, so both failures end in silence.
  auto stream = std::make_unique<MusicStream>(std::move(file).value_or(std::vector<u8>()));
  if (!stream->HasSound()) {
    Log("[music] %s: no MP3 frames to play", path.c_str());
    stream.reset();
  }

  const std::scoped_lock lock(lock_);
  stream_ = std::move(stream);
  faded_in_ = 0;
  return stream_ != nullptr;
}

void MusicPlayer::PlayTestMusic() {
  if (const std::optional<std::string> path = SwitchText("PS2HOST_MUSIC_TEST")) LoadMusic(*path);
}

bool MusicPlayer::IsMusicPlaying() const {
  const std::scoped_lock lock(lock_);
  return stream_ != nullptr;
}

void MusicPlayer::MixMusic(std::span<i16> stereo) {
  const std::scoped_lock lock(lock_);
  for (; stream_ && stereo.size() >= 2; stereo = stereo.subspan(2)) {
    const std::optional<Stereo<float>> frame = stream_->NextFrame();
    if (!frame) return stream_.reset();
    faded_in_ = std::min(faded_in_ + 1, kFadeInFrames);
    // Rises from 1/480 on the first frame to 1 on the 480th, which is 10 ms at 48,000 Hz.
    const float gain = static_cast<float>(faded_in_) / kFadeInFrames;
    for (const Side side : kSides) {
      const i32 sample = static_cast<i32>(std::lround((*frame)[side] * gain * kFullLevel));
      stereo[side] = static_cast<i16>(Clamp16(stereo[side] + sample));
    }
  }
}

void MusicPlayer::PassFrame() {
  const std::scoped_lock lock(lock_);
  if (stream_ && !stream_->Pass(kGameFrameSeconds)) stream_.reset();
}

}  // namespace ps2host::audio
