// PCM that is streamed from the disc into a core's input. A ring buffer in IOP memory plays as a
// loop, and each half is refilled when the mixer leaves it. A stream's first sector is its header.
// EE thread.
#pragma once

#include <span>

#include "audio/dsp/sample.h"

namespace gv2::sound::rv {

class DiscStream {
 public:
  enum class State : u8 { kClosed, kOpened, kPreloaded, kReady, kPlaying, kStopped, kPaused };

  // How far a stream has come.
  struct Progress {
    State state = State::kClosed;
    u32 length = 0;  // of the data, in bytes
    u32 bytes_done = 0;
    u32 first_sector = 0;
    u32 next_sector = 0;
    bool loops = false;
    bool pause_wanted = false;
    bool volume_changed = false;
    bool end_in_buffer = false;
    bool end_playing = false;
  };

  explicit DiscStream(u32 core) : core_(core) {}
  DiscStream(const DiscStream&) = delete;
  DiscStream& operator=(const DiscStream&) = delete;

  // These are false when the stream's state does not allow them.
  // The buffer's size is a multiple of 4096.
  bool OpenDiscStream(u32 sector, u32 buffer_size);
  // Two steps take an opened stream to ready.
  bool PreloadStep();
  bool PlayDiscStream(bool loop);
  // At the next half. It plays on from the start of the buffer.
  bool RequestPause();
  bool StopDiscStream();
  void CloseDiscStream();
  // Closes it without a word to the mixer.
  void Reset();

  // While the stream plays, from the next half on.
  void SetVolume(u16 left, u16 right);
  // After something else has stopped the core's input.
  void RestartDiscStream(bool with_volume);
  void RefillDiscStream();

  const Progress& progress() const { return progress_; }
  std::span<u8> Buffer() const;

 private:
  void StartInput(bool with_volume);
  void StopInput();
  void Finish();
  void FillHalf(std::span<u8> half);
  void FreeBuffer();

  u32 core_;
  u32 buffer_ = 0;
  u32 half_size_ = 0;
  Progress progress_;
  ps2host::audio::Stereo<u16> volume_{ps2host::audio::kFullLevel, ps2host::audio::kFullLevel};
};

// The streams of both cores.
class DiscStreams {
 public:
  DiscStream& operator[](u32 core) { return streams_[core & 1]; }

  bool Open(u32 core, u32 sector, u32 buffer_size);
  void Close(u32 core);
  void CloseDiscStreams();
  // One step for both. True once an earlier call has found nothing left to do.
  bool PreloadDiscStreams();

 private:
  DiscStream streams_[2] = {DiscStream(0), DiscStream(1)};
  bool preloading_ = false;
};

}  // namespace gv2::sound::rv
