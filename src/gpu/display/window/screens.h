// The whole pictures that the window draws itself: the loading picture and the message screen.
// Any thread may call.
#pragma once

#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/types.h"
#include "gpu/display/picture.h"

namespace ps2host {

inline constexpr ps2gpu::Size kScreenSize{640, 448};

// Centred as if it were `measure`, when that is given.
void DrawCenteredText(ps2gpu::Picture& picture, std::string_view text, i32 top, i32 scale,
                      u32 colour, std::optional<std::string_view> measure = std::nullopt);

// Shown while the GPU's pipelines are made at the first start.
ps2gpu::Picture DrawLoadingPicture(size_t made, size_t wanted);

// While either is not empty it is shown in place of the game. Change them under the mutex.
struct MessageScreen {
  std::mutex messageScreenMutex;
  std::vector<u32> messageScreenPicture;        // Of kScreenSize; it outranks the lines.
  std::vector<std::string> messageScreenLines;  // The first is the heading.
};

MessageScreen& GetMessageScreen();

// False when there is no message.
bool DrawMessageOverlay(ps2gpu::Picture& picture);

}  // namespace ps2host
