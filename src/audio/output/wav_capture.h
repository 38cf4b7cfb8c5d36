// Records sound as a 16-bit WAV file at 48,000 Hz. One thread at a time.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "base/types.h"
#include "platform/file.h"

namespace ps2host::audio {

class WavCapture {
 public:
  // Null when the file cannot be written. `channels` holds until the first block says otherwise.
  static std::unique_ptr<WavCapture> Open(const std::string& path, u32 channels);

  // Completes the file; until then its header says that it is empty.
  ~WavCapture();

  // The first block fixes the channels. Later ones are cut or filled with silence, not mixed down.
  // When a write fails or the file is full, the log says so and the capture ends there.
  void Write(std::span<const i16> samples, u32 channels);

 private:
  WavCapture(std::string path, std::unique_ptr<platform::File> file, u32 channels);

  bool WriteHeader();
  void Flush();
  void Fail(const std::string& reason);

  std::string path_;
  std::unique_ptr<platform::File> file_;
  u32 channels_;
  bool channels_fixed_ = false;
  bool failed_ = false;
  u32 data_bytes_ = 0;  // in the file
  std::vector<i16> pending_;
};

}  // namespace ps2host::audio
