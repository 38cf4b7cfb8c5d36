/*
 * Tells whether Windows would take a file name for a device, by reducing the name to an upper-case
 * stem and matching that.
 */
#include <algorithm>
#include <string_view>

#include "platform/file.h"

namespace platform {

bool IsReservedDeviceName(std::string_view name) {
  constexpr std::string_view kDevices[] = {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"};
  constexpr std::string_view kSuperscripts[] = {"\xC2\xB9", "\xC2\xB2", "\xC2\xB3"};
  const auto is_one_of = [](std::string_view text, const auto& choices) {
    return std::ranges::find(choices, text) != std::end(choices);
  };
  // An extension does not free a name: " con .txt" is cut to " con ", trimmed, then raised to
  // "CON".
  name = name.substr(0, name.find_first_of(".:"));
  const size_t first = name.find_first_not_of(" \t");
  name = first == name.npos ? "" : name.substr(first, name.find_last_not_of(" \t") - first + 1);
  std::string stem(name);
  for (char& c : stem) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  // COM and LPT count only with one digit or superscript after them, so "COM1" matches but "COM"
  // and "COM10" do not.
  if (!stem.starts_with("COM") && !stem.starts_with("LPT")) return is_one_of(stem, kDevices);
  const std::string_view number = std::string_view(stem).substr(3);
  return (number.size() == 1 && number[0] >= '0' && number[0] <= '9') ||
         is_one_of(number, kSuperscripts);
}

}  // namespace platform
