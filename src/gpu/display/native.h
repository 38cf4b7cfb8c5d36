// What the window needs of the system beyond SDL. Windows has all of it (win32/); posix/ does
// without, or with something plainer. For the window's thread.
#pragma once

#include <memory>
#include <span>
#include <string_view>

#include "base/types.h"
#include "gpu/display/picture.h"

namespace ps2gpu {

class VblankWatch;

// Starts the thread that feeds the watch, and takes over dragging and resizing: Windows would do
// those in a loop of its own, and the game would stand still meanwhile.
void AttachNativeWindow(void* handle, std::shared_ptr<VblankWatch> watch);

// Keeps the system from replacing a busy window with a frozen image of it.
void DisableWindowGhosting();
// Shows the system that this thread is alive, without handling any event.
void PeekWindowMessages();
// Whether a Windows virtual key is down, whichever window has the focus.
bool SystemKeyDown(u32 virtual_key);

// The window of last resort, which shows pictures and nothing else.
class GdiWindow {
 public:
  // Null when it cannot be opened.
  static std::unique_ptr<GdiWindow> Open(std::string_view title, Size client_size);
  virtual ~GdiWindow() = default;

  // False once the player has closed the window.
  virtual bool PumpMessages() = 0;
  // Stretched over the whole window.
  virtual void Draw(const Picture& picture) = 0;
  virtual bool InForeground() const = 0;
  virtual bool IsMinimized() const = 0;
};

// The overlay's text, in a bold fixed-pitch font whose characters are `font_height` pixels high.
struct TextRun {
  std::string_view text;
  i32 left;
  i32 top;
  u32 colour;
};

i32 MeasureText(std::string_view text, i32 font_height);
// An opaque picture. It has no pixels when it cannot be made.
Picture PaintText(std::span<const TextRun> runs, i32 font_height, Size size, u32 background);

}  // namespace ps2gpu
