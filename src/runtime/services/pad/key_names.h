// The keys that can be bound, by Windows virtual-key code and by the name that the settings hold.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "base/types.h"

namespace ps2host {

struct NamedKey {
  i32 code;
  std::string_view name;
};

// In the order in which the settings menus scan for a pressed key. F1, F9, F10, F12, Escape and
// Tab belong to the port and cannot be bound.
// clang-format off
inline constexpr std::array<NamedKey, 90> KeyNameTable = {{
    {'A', "A"}, {'B', "B"}, {'C', "C"}, {'D', "D"}, {'E', "E"}, {'F', "F"}, {'G', "G"},
    {'H', "H"}, {'I', "I"}, {'J', "J"}, {'K', "K"}, {'L', "L"}, {'M', "M"}, {'N', "N"},
    {'O', "O"}, {'P', "P"}, {'Q', "Q"}, {'R', "R"}, {'S', "S"}, {'T', "T"}, {'U', "U"},
    {'V', "V"}, {'W', "W"}, {'X', "X"}, {'Y', "Y"}, {'Z', "Z"},
    {'0', "0"}, {'1', "1"}, {'2', "2"}, {'3', "3"}, {'4', "4"},
    {'5', "5"}, {'6', "6"}, {'7', "7"}, {'8', "8"}, {'9', "9"},
    {0x26, "UP ARROW"}, {0x28, "DOWN ARROW"}, {0x25, "LEFT ARROW"}, {0x27, "RIGHT ARROW"},
    {0x20, "SPACE"}, {0x0D, "ENTER"}, {0x08, "BACKSPACE"},
    {0xA0, "LEFT SHIFT"}, {0xA1, "RIGHT SHIFT"}, {0xA2, "LEFT CTRL"}, {0xA3, "RIGHT CTRL"},
    {0xA4, "LEFT ALT"}, {0xA5, "RIGHT ALT"}, {0x14, "CAPS LOCK"},
    {0x2D, "INSERT"}, {0x2E, "DELETE"}, {0x24, "HOME"}, {0x23, "END"},
    {0x21, "PAGE UP"}, {0x22, "PAGE DOWN"},
    {0x71, "F2"}, {0x72, "F3"}, {0x73, "F4"}, {0x74, "F5"},
    {0x75, "F6"}, {0x76, "F7"}, {0x77, "F8"}, {0x7A, "F11"},
    {0x60, "NUM 0"}, {0x61, "NUM 1"}, {0x62, "NUM 2"}, {0x63, "NUM 3"}, {0x64, "NUM 4"},
    {0x65, "NUM 5"}, {0x66, "NUM 6"}, {0x67, "NUM 7"}, {0x68, "NUM 8"}, {0x69, "NUM 9"},
    {0x6E, "NUM POINT"}, {0x6B, "NUM PLUS"}, {0x6D, "NUM MINUS"}, {0x6A, "NUM TIMES"},
    {0x6F, "NUM DIVIDE"},
    {0xBA, "SEMICOLON"}, {0xBB, "EQUALS"}, {0xBC, "COMMA"}, {0xBD, "MINUS"}, {0xBE, "PERIOD"},
    {0xBF, "SLASH"}, {0xC0, "BACKQUOTE"}, {0xDB, "LEFT BRACKET"}, {0xDC, "BACKSLASH"},
    {0xDD, "RIGHT BRACKET"}, {0xDE, "APOSTROPHE"},
}};
// clang-format on

constexpr std::optional<i32> KeyCodeOfName(std::string_view name) {
  for (const NamedKey& key : KeyNameTable) {
    if (key.name == name) return key.code;
  }
  return std::nullopt;
}

constexpr std::optional<std::string_view> KeyNameOfCode(i32 code) {
  for (const NamedKey& key : KeyNameTable) {
    if (key.code == code) return key.name;
  }
  return std::nullopt;
}

}  // namespace ps2host
