/*
 * Runs the SDL window that a display draws into, and joins it to the controllers, the mouse, the
 * cursor and the picture layers. PollEvents is the heart of it: it sends controller output,
 * carries out stored requests, refreshes what is known of the screen, handles events and lastly
 * updates the cursor. Setters for the title, placement and raising only fill in a request under
 * the mutex, to be carried out by the next poll. Key presses set flags that stay set until they
 * are taken.
 */
#include "gpu/display/sdl/sdl_window_display.h"

#include "base/clock.h"
#include "base/log.h"
#include "gpu/display/native.h"
#include "gpu/display/sdl/fullscreen_mode.h"

namespace ps2gpu {
namespace {

// The screen's properties rarely change, and asking for them is slow.
constexpr u64 kPollsPerRefreshRate = 100;
// With periods of 100 and 120, the two slow queries share a poll only once in 600.
constexpr u64 kPollsPerUsableBounds = 120;

}  // namespace

// The destructor cleans up after a failure at any step, so nothing is undone here.
bool SdlWindowDisplay::CreateWindow(const char* title, Size size, SDL_WindowFlags flags,
                                    std::string& error) {
  if (!SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS)) {
    error = std::string("SDL_Init: ") + SDL_GetError();
    return false;
  }
  // Notes only what did start, as the destructor gives back exactly these. Without gamepads the
  // window still opens.
  subsystems_ = SDL_INIT_VIDEO | SDL_INIT_EVENTS;
  if (StartControllerSubsystem()) subsystems_ |= SDL_INIT_GAMEPAD;

  window_ = SDL_CreateWindow(title, size.width, size.height, flags | SDL_WINDOW_RESIZABLE);
  if (!window_) {
    error = std::string("SDL_CreateWindow: ") + SDL_GetError();
    return false;
  }
  return true;
}

void SdlWindowDisplay::FinishOpening() {
  // The handle is null where the window is not a Win32 one, and then nothing is attached.
  if (void* handle = native_handle()) AttachNativeWindow(handle, vblank_watch_);
}

SdlWindowDisplay::~SdlWindowDisplay() {
  // The order matters: the watch stops while the window still exists, and gamepads, cursor and
  // window go before the subsystems they belong to.
  vblank_watch_->Stop();
  controllers_.CloseAll();
  cursor_.Release();
  if (window_) SDL_DestroyWindow(window_);
  // Not SDL_Quit: sound streams live on when the window is opened again after the launcher.
  SDL_QuitSubSystem(subsystems_);
}

void* SdlWindowDisplay::native_handle() const {
  return SDL_GetPointerProperty(SDL_GetWindowProperties(window_),
                                SDL_PROP_WINDOW_WIN32_HWND_POINTER, nullptr);
}

bool SdlWindowDisplay::PresentVideo(const u8* y, u32 y_pitch, const u8* cb, const u8* cr,
                                    u32 chroma_pitch, u32 width, u32 height, bool nearest) {
  const VideoFrame frame(y, y_pitch, cb, cr, chroma_pitch, width, height);
  // An incomplete frame is skipped and does not count as a failure while the window is open.
  return frame.complete() ? PresentVideoFrame(frame, nearest) : open();
}

// --- Events ---

bool SdlWindowDisplay::PollEvents() {
  controllers_.SendOutput(SDL_GetTicks());
  CarryOutRequests();
  ReadScreenProperties();
  for (SDL_Event event; SDL_PollEvent(&event);) HandleEvent(event);
  UpdateCursor();
  return open();
}

void SdlWindowDisplay::CarryOutRequests() {
  std::unique_lock lock(mutex_);
  // Takes the whole batch and unlocks before calling SDL, so a slow window call does not hold up
  // threads that set requests. Of several titles or placements between two polls, the last one
  // wins.
  const Requests requests = std::exchange(requests_, {});
  lock.unlock();

  if (requests.title) SDL_SetWindowTitle(window_, requests.title->c_str());
  if (requests.placement) Place(*requests.placement);
  if (requests.raise) SDL_RaiseWindow(window_);
  // Capture follows the focus: it ends when the window loses it and returns with it, without a new
  // request. SDL is called only when the state changes.
  if (const bool relative = mouse_capture_wanted_ && HasFocus(); relative != relative_mouse_) {
    SDL_SetWindowRelativeMouseMode(window_, relative);
    relative_mouse_ = relative;
  }
}

void SdlWindowDisplay::Place(const Placement& placement) {
  const Rect& rect = placement.rect;
  // Size and position are meant for the ordinary window, so full screen has to end first.
  if (IsFullscreen()) SDL_SetWindowFullscreen(window_, false);
  SDL_SetWindowBordered(window_, !placement.borderless);
  // An empty size means to move the window and leave its size alone.
  if (!rect.size().empty()) SDL_SetWindowSize(window_, rect.width, rect.height);
  SDL_SetWindowPosition(window_, rect.left, rect.top);
  size_changed_ = true;
  ps2host::Log("[window] placed at %d,%d, %dx%d%s", rect.left, rect.top, rect.width, rect.height,
               placement.borderless ? ", borderless" : "");
}

void SdlWindowDisplay::ReadScreenProperties() {
  const u64 poll = polls_++;
  if (poll % kPollsPerRefreshRate == 0) {
    const SDL_DisplayMode* mode = SDL_GetCurrentDisplayMode(SDL_GetDisplayForWindow(window_));
    // A rate of 0 stands for an unknown one.
    vblank_watch_->set_refresh_rate(mode ? mode->refresh_rate : 0);
  }
  SDL_Rect bounds;
  if (poll % kPollsPerUsableBounds == 0 &&
      SDL_GetDisplayUsableBounds(SDL_GetDisplayForWindow(window_), &bounds)) {
    // SDL is asked before the lock is taken; the lock covers only the copy that UsableBounds
    // reads.
    std::lock_guard lock(mutex_);
    usable_bounds_ = {bounds.x, bounds.y, bounds.w, bounds.h};
  }
}

void SdlWindowDisplay::HandleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_EVENT_QUIT:
    case SDL_EVENT_WINDOW_CLOSE_REQUESTED:
      // Closing can raise both events; the exchange lets only the first be logged.
      if (!closed_.exchange(true)) ps2host::Log("[window] closed (SDL event 0x%X)", event.type);
      break;
    case SDL_EVENT_WINDOW_PIXEL_SIZE_CHANGED: size_changed_ = true; break;
    case SDL_EVENT_KEY_DOWN: HandleKey(event.key); break;

    case SDL_EVENT_MOUSE_MOTION:
      // Relative motion is recorded in either mode. The position is skipped during capture, when
      // the pointer does not travel over the window.
      mouse_.AddMotion(event.motion.xrel, event.motion.yrel);
      if (!relative_mouse_) MovePointer(event.motion.x, event.motion.y);
      break;
    case SDL_EVENT_MOUSE_BUTTON_DOWN:
    case SDL_EVENT_MOUSE_BUTTON_UP:
      // The position goes in before the button, so that a reader who finds the press also finds
      // where it was made.
      MovePointer(event.button.x, event.button.y);
      mouse_.SetButton(event.button.button, event.type == SDL_EVENT_MOUSE_BUTTON_DOWN);
      break;
    case SDL_EVENT_MOUSE_WHEEL:
      // Undoes the system's reversed scrolling, so that a notch has the same sign with either
      // setting.
      mouse_.AddWheel(event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y
                                                                      : event.wheel.y);
      break;
    case SDL_EVENT_WINDOW_MOUSE_LEAVE: mouse_.Leave(); break;
    case SDL_EVENT_WINDOW_FOCUS_LOST: mouse_.LoseFocus(); break;

    case SDL_EVENT_GAMEPAD_ADDED: controllers_.Add(event.gdevice.which); break;
    case SDL_EVENT_GAMEPAD_REMOVED: controllers_.Remove(event.gdevice.which); break;
    case SDL_EVENT_GAMEPAD_BUTTON_DOWN:
      // Or-ing keeps an earlier request that has not been taken yet.
      capture_requested_ |= controllers_.CompletesCaptureChord(event.gbutton);
      break;
    default: break;
  }
}

void SdlWindowDisplay::HandleKey(const SDL_KeyboardEvent& key) {
  // Without this, holding F11 would switch full screen back and forth.
  if (key.repeat) return;
  // The fullscreen setting's text promises F11 as well.
  const bool alt_enter = key.key == SDLK_RETURN && (key.mod & SDL_KMOD_ALT) != 0;
  if (alt_enter || key.key == SDLK_F11) ApplyFullscreen(!IsFullscreen());
  capture_requested_ |= key.key == SDLK_F12;
  tab_pressed_ |= key.key == SDLK_TAB;
  fps_toggled_ |= key.key == SDLK_F1;
}

void SdlWindowDisplay::MovePointer(float x, float y) {
  // SDL reports the mouse in window coordinates, but Mouse works in pixels: at a density of 1.5, x
  // = 400 becomes 600. SDL gives 0 when it fails, and then the scale is 1.
  const float density = SDL_GetWindowPixelDensity(window_);
  const float scale = density > 0 ? density : 1;
  mouse_.MoveTo(x * scale, y * scale, layers_.picture_rect());
}

void SdlWindowDisplay::UpdateCursor() {
  // Cheap enough for each poll, since Cursor leaves SDL alone while nothing has changed.
  cursor_.Update({.picture_height = layers_.picture_rect().height,
                  .menu_shown = layers_.placement().menu(),
                  .fullscreen = IsFullscreen()});
}

// --- The window ---

bool SdlWindowDisplay::VblankTiming(double* period_ns, u64* last_blank_ns) const {
  const auto timing = vblank_watch_->Timing(ps2host::MonotonicNanoseconds());
  // The outputs are left untouched when there is no timing yet.
  if (!timing) return false;
  *period_ns = timing->period_ns;
  *last_blank_ns = timing->last_refresh_ns;
  return true;
}

Size SdlWindowDisplay::PixelSize() const {
  Size size;
  // A failed query and a size with nothing in it both come back as an empty Size, so callers have
  // one case to test.
  return SDL_GetWindowSizeInPixels(window_, &size.width, &size.height) && !size.empty() ? size
                                                                                        : Size{};
}

float SdlWindowDisplay::WindowAspect() const {
  const Size size = PixelSize();
  // 0 stands for no usable size and avoids a division by zero; 1920 by 1080 gives about 1.78.
  return size.empty() ? 0 : static_cast<float>(size.width) / static_cast<float>(size.height);
}

void SdlWindowDisplay::ApplyFullscreen(bool on) {
  // The mode must be set before the switch, which uses it.
  if (on) SelectFullscreenMode(window_, native_refresh_);
  SDL_SetWindowFullscreen(window_, on);
  // The arrow is hidden in full screen and shown in a window, though its mode is the same in both.
  // Without this call the update would see no change and return.
  cursor_.Reconsider();
  UpdateCursor();
  size_changed_ = true;
}

void SdlWindowDisplay::SetNativeRefresh(bool on) {
  // In a window the new setting just waits for the next switch. In full screen the mode is chosen
  // again at once, but only if the setting did change.
  if (std::exchange(native_refresh_, on) != on && IsFullscreen()) ApplyFullscreen(true);
}

void SdlWindowDisplay::SetTitle(std::string title) {
  std::lock_guard lock(mutex_);
  requests_.title = std::move(title);
}

void SdlWindowDisplay::PlaceWindow(i32 x, i32 y, i32 width, i32 height, bool borderless) {
  std::lock_guard lock(mutex_);
  // Replaces a placement that has not been carried out yet.
  requests_.placement = {{x, y, width, height}, borderless};
}

void SdlWindowDisplay::RaiseWindow() {
  std::lock_guard lock(mutex_);
  requests_.raise = true;
}

bool SdlWindowDisplay::UsableBounds(i32* x, i32* y, i32* width, i32* height) const {
  std::lock_guard lock(mutex_);
  *x = usable_bounds_.left;
  *y = usable_bounds_.top;
  *width = usable_bounds_.width;
  *height = usable_bounds_.height;
  // False until the first successful query; the outputs are written all the same.
  return usable_bounds_.width > 0;
}

// --- Images ---

void SdlWindowDisplay::SetOverlayImage(std::vector<u32> pixels, i32 width, i32 height) {
  layers_.SetOverlay({std::move(pixels), {width, height}});
}

void SdlWindowDisplay::SetCenterImage(std::vector<u32> pixels, u32 width, u32 height) {
  layers_.SetCentre({std::move(pixels), Size::Of(width, height)});
}

void SdlWindowDisplay::SetOverlayRightAligned(bool on) {
  layers_.ExchangePlacement(&OverlayPlacement::right_aligned, on);
}

bool SdlWindowDisplay::SetMenuFlag(bool OverlayPlacement::* flag, bool on) {
  const bool previous = layers_.ExchangePlacement(flag, on);
  // Opening a menu in full screen can leave the mode at the arrow while the arrow has to appear,
  // so the cursor must look again.
  if (previous != on) cursor_.Reconsider();
  return previous;
}

// --- Input ---

bool SdlWindowDisplay::KeyState(i32 sdl_scancode) const {
  int count = 0;
  const bool* keys = SDL_GetKeyboardState(&count);
  // The range check comes first, as the scancode indexes SDL's array directly.
  return sdl_scancode >= 0 && sdl_scancode < count && keys[sdl_scancode];
}

void SdlWindowDisplay::RumbleAll(i32 large_motor, i32 small_motor) {
  // The casts keep the low 16 bits, so 65536 would become 0; callers must stay within 0 to 65535.
  controllers_.SetRumble(std::nullopt,
                         {static_cast<u16>(large_motor), static_cast<u16>(small_motor)});
}

void SdlWindowDisplay::RumblePad(u32 id, i32 large_motor, i32 small_motor) {
  controllers_.SetRumble(id, {static_cast<u16>(large_motor), static_cast<u16>(small_motor)});
}

void SdlWindowDisplay::SetTriggerEffectPads(std::vector<u32> ids) {
  controllers_.SetEffectTargets(std::move(ids));
}

void SdlWindowDisplay::SetTriggerEffects(const TriggerEffect& left, const TriggerEffect& right) {
  controllers_.SetEffects({left, right});
}

bool SdlWindowDisplay::TakeMouseInput(MouseInput* out) {
  *out = mouse_.TakeInput();
  return window_ != nullptr;
}

bool SdlWindowDisplay::TakeMouseLook(MouseLook* out) {
  *out = mouse_.TakeLook();
  return true;
}

void SdlWindowDisplay::SetGamePointer(std::vector<u32> pixels, i32 width, i32 height, i32 hot_x,
                                      i32 hot_y) {
  // The hot spot is in pixels of this image; ScalePointer moves it along with the size.
  cursor_.SetGamePointer({{std::move(pixels), {width, height}}, hot_x, hot_y});
}

}  // namespace ps2gpu
