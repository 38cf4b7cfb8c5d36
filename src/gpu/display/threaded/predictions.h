// What the threaded renderer knows of its wrapped renderer's future, so that it can answer without
// waiting for the queue.
#pragma once

#include <algorithm>
#include <mutex>
#include <unordered_map>
#include <unordered_set>

#include "base/types.h"
#include "gpu/draw_records.h"

namespace ps2gpu {

// The targets and depth buffers that will exist once the queue has run. For the producer's thread.
class SurfaceRegistry {
 public:
  void AddTarget(u32 fbp, u32 fbw, u32 psm, u32 width, u32 height) {
    targets_.try_emplace(Key(fbp, fbw, psm), Extent{width, height});
  }
  void AddDepth(u32 zbp, u32 width, u32 height) { depths_.insert(Key(zbp, width, height)); }

  // A draw's depth buffer has the size that its target was first made with, not the draw's own.
  void AddDraw(const DrawState& state) {
    if (const u64 key = Key(state.fbp, state.fbw, state.psm); key != last_target_) {
      last_target_ = key;
      last_extent_ = targets_.try_emplace(key, Extent{state.width, state.height}).first->second;
    }
    if (!state.zte) return;
    const u64 key =
        Key(state.zbp, last_extent_.width, std::min(last_extent_.height, kMaxDepthRows));
    if (key != last_depth_) depths_.insert(last_depth_ = key);
  }

  bool HasTarget(u32 fbp, u32 fbw, u32 psm) const { return targets_.contains(Key(fbp, fbw, psm)); }
  bool HasDepth(u32 zbp, u32 width, u32 height) const {
    return depths_.contains(Key(zbp, width, height));
  }

 private:
  static constexpr u64 kNoKey = ~u64{0};
  static constexpr u32 kMaxDepthRows = 512;

  struct Extent {
    u32 width;
    u32 height;
  };

  static u64 Key(u64 base, u64 middle, u64 low) { return base << 32 | middle << 16 | low; }

  std::unordered_map<u64, Extent> targets_;
  std::unordered_set<u64> depths_;
  u64 last_target_ = kNoKey;  // Most draws repeat these two and so need no look-up.
  u64 last_depth_ = kNoKey;
  Extent last_extent_{};
};

// The replacement images that were queued and may not have arrived yet. One that has not arrived
// within three seconds was refused. Any thread.
class RecentReplacements {
 public:
  static constexpr u64 kPatienceNs = 3'000'000'000;

  void Add(u64 key, u64 now_ns) {
    std::lock_guard lock(mutex_);
    queued_ns_[key] = now_ns;
  }

  // Whether the image has arrived or is still expected.
  bool Has(u64 key, bool arrived, u64 now_ns) {
    std::lock_guard lock(mutex_);
    const auto entry = queued_ns_.find(key);
    if (entry == queued_ns_.end()) return arrived;
    if (!arrived && now_ns < entry->second + kPatienceNs) return true;
    queued_ns_.erase(entry);
    return arrived;
  }

 private:
  std::mutex mutex_;
  std::unordered_map<u64, u64> queued_ns_;
};

}  // namespace ps2gpu
