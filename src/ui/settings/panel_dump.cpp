#include "ui/settings/panel_dump.h"

#include <cstdio>
#include <optional>
#include <string>

#include "base/switches.h"
#include "base/text.h"
#include "platform/file.h"

namespace gv2::ui {

void DumpPanelPicture(std::span<const u32> pixels, i32 width, i32 height) {
  static const std::optional<std::string> folder = ps2host::SwitchText("PS2HOST_PANEL_DUMP");
  static i32 counter = 0;
  if (!folder || folder->empty()) return;
  const std::string name = ps2host::Format("%s/panel_%03d.bmp", folder->c_str(), counter++);
  std::FILE* file = platform::OpenStream(name, "wb");
  if (file == nullptr) return;
  // A top-down 32-bit picture: a negative height.
  const u32 image = static_cast<u32>(width) * static_cast<u32>(height) * 4;
  u8 header[54] = {'B', 'M'};
  const auto put = [&](size_t at, u32 value) {
    for (size_t i = 0; i < 4; ++i) header[at + i] = static_cast<u8>(value >> (8 * i));
  };
  put(2, image + 54);
  put(10, 54);
  put(14, 40);
  put(18, static_cast<u32>(width));
  put(22, static_cast<u32>(-height));
  header[26] = 1;
  header[28] = 32;
  put(34, image);
  std::fwrite(header, 1, sizeof header, file);
  std::fwrite(pixels.data(), 4, pixels.size(), file);
  std::fclose(file);
}

}  // namespace gv2::ui
