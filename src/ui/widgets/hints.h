// The small pictures and labels that say which button does what. For the thread that draws text;
// `s` is the page's scale.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "ui/canvas/canvas.h"
#include "ui/prompts/family.h"

namespace gv2::ui {

enum class HintButton : u8 { Confirm, Back, Default };

struct ButtonHint {
  HintButton button;
  std::string_view label;
};

float HintGlyphWidth(PromptFamily family, HintButton button, float s);

// Where each hint lies, for hit tests. The row ends at the area's right edge; one that is too wide
// reaches out of it to the left.
std::vector<UiRect> LayoutButtonHints(const UiRect& area, PromptFamily family,
                                      std::span<const ButtonHint> hints, float s);

// Returns the same rectangles.
std::vector<UiRect> DrawButtonHints(UiCanvas& canvas, const UiRect& area, PromptFamily family,
                                    std::span<const ButtonHint> hints, float s);

// The left or right shoulder button, or the key that stands for it.
void DrawShoulderPrompt(UiCanvas& canvas, const UiRect& rect, PromptFamily family, bool right,
                        float s);

void DrawKeyCapPrompt(UiCanvas& canvas, const UiRect& rect, std::string_view text, float s);

}  // namespace gv2::ui
