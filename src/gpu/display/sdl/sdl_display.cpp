// The display of last resort before GDI: whatever back end SDL's 2D renderer finds.

#include <atomic>
#include <memory>

#include "base/clock.h"
#include "gpu/display/displays.h"
#include "gpu/display/sdl/sdl_window_display.h"

namespace ps2gpu {
namespace {

SDL_FRect ToSdl(Rect rect) {
  return {static_cast<float>(rect.left), static_cast<float>(rect.top),
          static_cast<float>(rect.width), static_cast<float>(rect.height)};
}

// A texture that is made again when another size is asked of it. It goes with its renderer.
class SizedTexture {
 public:
  // Only notes the format and access; the texture is made by the first Get, when a renderer and a
  // size are known.
  SizedTexture(SDL_PixelFormat format, SDL_TextureAccess access)
      : format_(format), access_(access) {}

  // Null when it cannot be made.
  SDL_Texture* Get(SDL_Renderer* renderer, Size size) {
    // The size is compared with the texture's own, so no copy of it has to be kept in step.
    if (texture_ && size == Size{texture_->w, texture_->h}) return texture_;
    if (texture_) SDL_DestroyTexture(texture_);

    const SDL_PropertiesID properties = SDL_CreateProperties();
    SDL_SetNumberProperty(properties, SDL_PROP_TEXTURE_CREATE_FORMAT_NUMBER, format_);
    SDL_SetNumberProperty(properties, SDL_PROP_TEXTURE_CREATE_ACCESS_NUMBER, access_);
    SDL_SetNumberProperty(properties, SDL_PROP_TEXTURE_CREATE_WIDTH_NUMBER, size.width);
    SDL_SetNumberProperty(properties, SDL_PROP_TEXTURE_CREATE_HEIGHT_NUMBER, size.height);
    if (format_ == SDL_PIXELFORMAT_IYUV) {  // SDL would take the movies for full range.
      SDL_SetNumberProperty(properties, SDL_PROP_TEXTURE_CREATE_COLORSPACE_NUMBER,
                            SDL_COLORSPACE_BT601_LIMITED);
    }
    // Stored even when null, which replaces the pointer destroyed above and makes the next Get try
    // again.
    texture_ = SDL_CreateTextureWithProperties(renderer, properties);
    SDL_DestroyProperties(properties);
    return texture_;
  }

 private:
  SDL_PixelFormat format_;
  SDL_TextureAccess access_;
  SDL_Texture* texture_ = nullptr;
};

class SdlDisplay final : public SdlWindowDisplay {
 public:
  // Destroying the renderer frees its textures too, which is why SizedTexture has no destructor.
  // This runs before the base class destroys the window that the renderer draws to.
  ~SdlDisplay() override {
    if (renderer_) SDL_DestroyRenderer(renderer_);
  }

  // The window must exist before its renderer. After a failure at either step the destructor
  // clears up what was made, as it checks for a null renderer.
  bool Open(const char* title, Size size, std::string& error) {
    if (!CreateWindow(title, size, 0, error)) return false;
    renderer_ = SDL_CreateRenderer(window(), nullptr);
    if (!renderer_) {
      error = std::string("SDL_CreateRenderer: ") + SDL_GetError();
      return false;
    }
    const char* name = SDL_GetRendererName(renderer_);
    description_ = std::string("SDL's ") + (name ? name : "?") + " renderer (no GPU display)";
    return true;
  }

  // The result tells whether the window is still open, not whether the picture was shown: a
  // minimised window, an empty picture or a missing texture just skips the drawing.
  bool PresentPicture(const u32* pixels, u32 width, u32 height) override {
    const Size size = Size::Of(width, height);
    if (!open() || size.empty() || IsMinimized()) return open();
    SDL_Texture* texture = picture_.Get(renderer_, size);
    if (!texture) return true;
    // The rows are expected without padding, at four bytes a pixel: 640 pixels make a pitch of
    // 2560.
    SDL_UpdateTexture(texture, nullptr, pixels, 4 * size.width);
    return Present(texture, SDL_SCALEMODE_LINEAR);
  }

  void SetVsync(bool on) override { vsync_ = on; }
  bool IsVsync() const override { return vsync_; }

 private:
  // PresentVideo has already turned away incomplete frames. Unlike PresentPicture, this also
  // returns false when the texture cannot be made or filled.
  bool PresentVideoFrame(const VideoFrame& frame, bool nearest) override {
    if (!open() || IsMinimized()) return open();
    const auto& [y, cb, cr] = frame.planes;
    SDL_Texture* texture = video_.Get(renderer_, frame.size());
    return texture &&
           SDL_UpdateYUVTexture(texture, nullptr, y.samples, static_cast<int>(y.pitch), cb.samples,
                                static_cast<int>(cb.pitch), cr.samples,
                                static_cast<int>(cr.pitch)) &&
           Present(texture, nearest ? SDL_SCALEMODE_NEAREST : SDL_SCALEMODE_LINEAR);
  }

  // Both kinds of picture end here. The layout is worked out anew for each present from the
  // current output size, so a resized window needs no other step.
  bool Present(SDL_Texture* texture, SDL_ScaleMode scale_mode) {
    if (const bool vsync = vsync_; std::exchange(applied_vsync_, vsync) != vsync) {
      SDL_SetRenderVSync(renderer_, vsync);
    }
    Size output;
    SDL_GetCurrentRenderOutputSize(renderer_, &output.width, &output.height);
    const FrameLayout layout = layers_.LayOut(output);

    // The clear paints the bars around a picture that does not fill the window, and removes what
    // was there before.
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    // The picture covers what is behind it, whatever its alpha bytes hold. The overlay's texture
    // keeps SDL's default for a format with alpha, which is to blend, so it must be drawn second.
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    Draw(texture, layout.picture, scale_mode);
    if (layout.overlay.picture) DrawOverlay(layout.overlay, layout.overlay_rect);
    SDL_RenderPresent(renderer_);
    statistics_.CountPresent(ps2host::MonotonicNanoseconds(), true);
    return open();
  }

  // The rectangle must have the overlay picture's own size, because it sets both the texture's
  // size and the pitch of the upload.
  void DrawOverlay(const Layer& overlay, Rect rect) {
    SDL_Texture* texture = overlay_.Get(renderer_, rect.size());
    // Leaves before the generation is noted, so the upload is still due once a texture can be
    // made.
    if (!texture) return;
    // Uploads only a changed image. A texture made again for another size starts without content,
    // so a new size has to come with a new generation.
    if (std::exchange(overlay_generation_, overlay.generation) != overlay.generation) {
      SDL_UpdateTexture(texture, nullptr, overlay.picture->pixels.data(), 4 * rect.width);
    }
    // Texels and output pixels match one to one here, so filtering could only blur them.
    Draw(texture, rect, SDL_SCALEMODE_NEAREST);
  }

  void Draw(SDL_Texture* texture, Rect rect, SDL_ScaleMode scale_mode) {
    const SDL_FRect target = ToSdl(rect);
    // Set on each draw, since a movie's choice of filter can differ from one frame to the next.
    SDL_SetTextureScaleMode(texture, scale_mode);
    SDL_RenderTexture(renderer_, texture, nullptr, &target);
  }

  SDL_Renderer* renderer_ = nullptr;
  // Pictures and movies have a texture each, so that switching between them does not make one
  // again each time. These two are filled for every present, hence streaming; the overlay changes
  // less often and is static.
  SizedTexture picture_{SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING};
  SizedTexture video_{SDL_PIXELFORMAT_IYUV, SDL_TEXTUREACCESS_STREAMING};
  SizedTexture overlay_{SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC};
  u64 overlay_generation_ = 0;
  std::atomic<bool> vsync_{false};
  bool applied_vsync_ = true;  // So that the first present sets it.
};

}  // namespace

std::unique_ptr<Display> CreateSdlDisplay(const char* title, u32 width, u32 height,
                                          std::string* error) {
  return OpenDisplay<SdlDisplay>(title, width, height, error);
}

}  // namespace ps2gpu
