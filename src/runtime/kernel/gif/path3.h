// GIF path 3 and its mask. The game masks the path from the VIF1 stream so that what VIF1 sends
// reaches the GS first. Without timing, that becomes: words of the GIF channel that meet the mask,
// or older words that still wait, are held, and released at fixed points.
//
// All of it runs on the VIF1 worker, in the order of its jobs, or on the EE thread without one.
#pragma once

#include <deque>
#include <memory>
#include <span>

#include "base/types.h"

namespace ps2host {

class GraphicsLink;
struct ChainCopy;

class Path3 {
 public:
  explicit Path3(GraphicsLink& graphics) : graphics_(graphics) {}

  // A transfer straight from guest memory: its segments, then its length.
  void GifPath3Sink(std::span<const u32> words, u32 source);
  void ShowWaiting(u64 quadwords);
  // A whole transfer from its copy, which held words share instead of being copied again.
  void Deliver(const std::shared_ptr<const ChainCopy>& copy, u64 quadwords);

  // MSKPATH3. Lifting the mask releases the words up to the end of the first packet with EOP.
  void Vif1MaskPath3(bool masked);
  // FLUSHA, and the end of a frame: both release everything unless the path is masked.
  void Vif1Path3Event(const char* name);
  void ReleaseHeldPath3AtFrame();
  // Lifts the mask and releases everything.
  void GifReset();

 private:
  struct HeldPath3Segment {
    std::span<const u32> words;
    std::shared_ptr<const void> owner;
  };

  struct HeldPath3 {
    std::deque<HeldPath3Segment> segments;
    size_t words = 0;  // In all of them.
  };

  bool MustHold() const { return masked_ || held_.words != 0; }
  void Hold(std::span<const u32> words, std::shared_ptr<const void> owner);
  void SetMask(bool masked);
  size_t WordsUpToEndOfPacket() const;
  void ReleaseHeldPath3(size_t count);

  GraphicsLink& graphics_;
  bool masked_ = false;
  HeldPath3 held_;
};

}  // namespace ps2host
