// Captures: everything that went into a few consecutive frames, saved into a folder of its own.
#pragma once

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "base/types.h"

namespace ps2host {

// Asks for a capture from the next frame on. Any thread.
void RequestCapture();

// For the EE thread, at frame ends.
class FrameCapture {
 public:
  // Takes the request, and drops it while a capture runs or the GPU does not draw.
  void StartIfRequested(u64 frame);
  bool EndsAt(u64 frame) const { return last_frame_ == frame; }
  // After SyncGs.
  void Finish(u64 frame);

 private:
  struct Closer {
    void operator()(std::FILE* stream) const { std::fclose(stream); }
  };
  using Stream = std::unique_ptr<std::FILE, Closer>;

  void Start(u64 frame);
  std::string PathOf(const char* name) const;
  bool CloseReplay();
  bool CloseTrace();

  std::optional<u64> last_frame_;  // While a capture runs.
  std::string folder_;
  Stream replay_;
  Stream trace_;
};

}  // namespace ps2host
