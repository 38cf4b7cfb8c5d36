// The colours that the launcher's pages and the menus have in common.
#pragma once

#include "ui/canvas/colour.h"

namespace gv2::ui::palette {

inline constexpr Colour kLine = 0xFFC49F2C;     // Teal: outlines and rings.
inline constexpr Colour kAccent = 0xFFFFE05F;   // Sky blue.
inline constexpr Colour kFocus = 0xFF3AD2FF;    // Amber.
inline constexpr Colour kWarning = 0xFF2F6AFF;  // Orange-red.
inline constexpr Colour kGood = 0xFF8AFF4C;     // Light green.

inline constexpr Colour kText = 0xFFFAF4E7;
inline constexpr Colour kButtonText = 0xFFF5ECD6;
inline constexpr Colour kMutedText = 0xFFB5A37F;
inline constexpr Colour kWarningText = 0xFFC0D3FF;

}  // namespace gv2::ui::palette
