/*
 * Scales the game's pointer image to suit the picture, makes an SDL cursor of it and decides which
 * cursor the window shows. SetGamePointer only stores an image under the mutex; the next Update
 * that wants the game's pointer scales and builds it. Update then chooses a mode and calls on SDL
 * only if the mode has changed or Reconsider was called. The flags that it reads are atomic, so
 * they can be set without the mutex.
 */
#include "gpu/display/sdl/cursor.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "base/log.h"

namespace ps2gpu {
namespace {

// Limits an output pixel to 64 bilinear reads, however large the source is.
constexpr i32 kMaxSamplesPerAxis = 8;

i32 Round(float value) { return static_cast<i32>(std::lround(value)); }

// A sum of texels, with their colours weighted by their alpha.
class TexelSum {
 public:
  // Texel centres lie at halves, hence the 0.5: x = 2.0 gives left = 1 and across = 0.5, an equal
  // mix of texels 1 and 2. Beyond the border, the clamp repeats the edge texel.
  void AddBilinear(const Picture& picture, float x, float y) {
    const float left = std::floor(x - 0.5f);
    const float top = std::floor(y - 0.5f);
    const float across = x - 0.5f - left;
    const float down = y - 0.5f - top;
    for (const i32 dy : {0, 1}) {
      for (const i32 dx : {0, 1}) {
        Add(picture.At(std::clamp(Round(left) + dx, 0, picture.size.width - 1),
                       std::clamp(Round(top) + dy, 0, picture.size.height - 1)),
            (dx ? across : 1 - across) * (dy ? down : 1 - down));
      }
    }
  }

  // Alpha is averaged over all samples, but colour is divided by the summed alpha that weighted
  // it. The early return keeps a wholly transparent pixel from dividing by zero.
  u32 Mean(i32 samples) const {
    if (alpha_ <= 0) return 0;
    const auto byte = [](float value) { return static_cast<u32>(std::min(Round(value), 255)); };
    return byte(alpha_ / static_cast<float>(samples)) << 24 | byte(colour_[2] / alpha_) << 16 |
           byte(colour_[1] / alpha_) << 8 | byte(colour_[0] / alpha_);
  }

 private:
  void Add(u32 texel, float weight) {
    weight *= static_cast<float>(texel >> 24);
    alpha_ += weight;
    for (size_t i = 0; i < colour_.size(); ++i) {
      colour_[i] += weight * static_cast<float>(texel >> (8 * i) & 0xFF);
    }
  }

  std::array<float, 3> colour_{};
  float alpha_ = 0;
};

// The surface borrows the image's pixels, so the image must outlive it; the cursor has its own
// copy. The caller owns the result, which is null on failure.
SDL_Cursor* MakeCursor(PointerImage& image) {
  const Size size = image.picture.size;
  SDL_Surface* surface = SDL_CreateSurfaceFrom(size.width, size.height, SDL_PIXELFORMAT_RGBA32,
                                               image.picture.pixels.data(), 4 * size.width);
  SDL_Cursor* cursor = surface ? SDL_CreateColorCursor(surface, image.hot_x, image.hot_y) : nullptr;
  SDL_DestroySurface(surface);
  return cursor;
}

}  // namespace

i32 CursorHeightFor(i32 picture_height) {
  // A picture 1080 high gives 49. The limits take hold below about 440 and above about 2816.
  return std::clamp(Round(static_cast<float>(picture_height) / 22), 20, 128);
}

PointerImage ScalePointer(const PointerImage& source, i32 height) {
  const auto source_width = static_cast<float>(source.picture.size.width);
  const float step_y = static_cast<float>(source.picture.size.height) / static_cast<float>(height);
  const i32 width = std::max(1, Round(source_width / step_y));
  // Taken again from the rounded width, so that the output columns span the source exactly.
  const float step_x = source_width / static_cast<float>(width);
  // Shrinking needs several samples so that no texel is skipped: from 64 rows to 20 the step is
  // 3.2, which makes 4 by 4 samples. Enlarging takes one.
  const i32 samples = std::clamp(static_cast<i32>(std::ceil(step_y)), 1, kMaxSamplesPerAxis);
  const auto position = [&](i32 pixel, i32 sample) {
    return (static_cast<float>(pixel * samples + sample) + 0.5f) / static_cast<float>(samples);
  };

  PointerImage scaled{
      .picture = {.size = {width, height}},
      .hot_x = std::clamp(Round(static_cast<float>(source.hot_x) / step_x), 0, width - 1),
      .hot_y = std::clamp(Round(static_cast<float>(source.hot_y) / step_y), 0, height - 1)};
  for (i32 y = 0; y < height; ++y) {
    for (i32 x = 0; x < width; ++x) {
      TexelSum sum;
      for (i32 i = 0; i < samples * samples; ++i) {
        sum.AddBilinear(source.picture, position(x, i % samples) * step_x,
                        position(y, i / samples) * step_y);
      }
      scaled.picture.pixels.push_back(sum.Mean(samples * samples));
    }
  }
  return scaled;
}

void Cursor::SetGamePointer(PointerImage image) {
  std::lock_guard lock(mutex_);
  image_ = std::move(image);
  // No height from CursorHeightFor is 0, so the next build cannot take the old cursor for current.
  built_height_ = 0;
}

void Cursor::Update(const Surroundings& surroundings) {
  // Comes before ChooseMode, which falls back to the arrow while there is no built pointer.
  if (use_game_pointer_) BuildGamePointer(CursorHeightFor(surroundings.picture_height));
  const Mode mode = ChooseMode(surroundings.menu_shown);
  // The exchange stands first so that the flag is cleared even when the mode has changed as well.
  if (!stale_.exchange(false) && mode == mode_) return;
  mode_ = mode;

  if (mode != Mode::kHidden) {
    SDL_SetCursor(mode == Mode::kGamePointer ? game_pointer_ : SDL_GetDefaultCursor());
  }
  const bool arrow_in_the_way = surroundings.fullscreen && !surroundings.menu_shown;
  if (mode == Mode::kHidden || (mode == Mode::kArrow && arrow_in_the_way)) {
    SDL_HideCursor();
  } else {
    SDL_ShowCursor();
  }
}

Cursor::Mode Cursor::ChooseMode(bool menu_shown) const {
  if (menu_shown) return Mode::kArrow;
  if (hide_) return Mode::kHidden;
  return use_game_pointer_ && game_pointer_ ? Mode::kGamePointer : Mode::kArrow;
}

void Cursor::BuildGamePointer(i32 height) {
  std::lock_guard lock(mutex_);
  // The height is noted before the build, so a failure is not tried again on every update, only
  // for a new height or image.
  if (!image_.picture.complete() || std::exchange(built_height_, height) == height) return;

  PointerImage scaled = ScalePointer(image_, height);
  SDL_Cursor* cursor = MakeCursor(scaled);
  if (!cursor) return ps2host::Log("[display] the game's pointer: %s", SDL_GetError());
  ps2host::Log("[display] the game's pointer at %ux%u", static_cast<u32>(scaled.picture.size.width),
               static_cast<u32>(height));
  // The new cursor takes over before Release destroys the one in use.
  if (mode_ == Mode::kGamePointer) SDL_SetCursor(cursor);
  Release();
  game_pointer_ = cursor;
}

void Cursor::Release() {
  if (game_pointer_) SDL_DestroyCursor(std::exchange(game_pointer_, nullptr));
}

}  // namespace ps2gpu
