// The system cursor over the window: the arrow, the game's own pointer scaled to the picture, or
// none. Update and Release are for the window's thread, the rest for any.
#pragma once

#include <SDL3/SDL.h>

#include <atomic>
#include <mutex>

#include "base/types.h"
#include "gpu/display/picture.h"

namespace ps2gpu {

// Its alpha is in the top byte; the order of the other three does not matter here.
struct PointerImage {
  Picture picture;
  i32 hot_x = 0;
  i32 hot_y = 0;
};

// The cursor's height over a game picture of this height.
i32 CursorHeightFor(i32 picture_height);

// Weighs colours by their alpha, so that the transparent surround leaves no fringe.
PointerImage ScalePointer(const PointerImage& source, i32 height);

class Cursor {
 public:
  struct Surroundings {
    i32 picture_height;
    bool menu_shown;
    bool fullscreen;
  };

  void SetGamePointer(PointerImage image);
  void UseGamePointer(bool on) { use_game_pointer_ = on; }
  void Hide(bool on) { hide_ = on; }
  // The surroundings have changed: the next update acts even if its mode is the same.
  void Reconsider() { stale_ = true; }

  void Update(const Surroundings& surroundings);
  void Release();

 private:
  enum class Mode { kUndecided, kArrow, kGamePointer, kHidden };

  void BuildGamePointer(i32 height);
  Mode ChooseMode(bool menu_shown) const;

  std::atomic<bool> use_game_pointer_{false};
  std::atomic<bool> hide_{false};
  std::atomic<bool> stale_{false};

  std::mutex mutex_;  // For the next two.
  PointerImage image_;
  i32 built_height_ = 0;

  SDL_Cursor* game_pointer_ = nullptr;
  Mode mode_ = Mode::kUndecided;
};

}  // namespace ps2gpu
