// What screen T1's pages hand on when they draw their labels: each string with its shadow flag,
// its colour's four words, its place and its letter spacing.
#pragma once

#include <vector>

#include <gtest/gtest.h>

#include "lifted/menu/submenus/records.h"

namespace lifted {

struct DrawnText {
  u32 text;
  i32 shadow;
  std::vector<u32> colour;
  F32 x, y, advance;
};

// A stand-in for the string drawer that keeps each string in `texts`; the pages draw every string
// whole (a count of 255).
inline auto RecordTexts(std::vector<DrawnText>& texts) {
  return
      [&texts](Ptr<char> text, i32 count, i32 shadow, Ptr<void> colour, F32 x, F32 y, F32 advance) {
        EXPECT_EQ(count, 255);
        const Ptr<u32> words = colour.As<u32>();
        texts.push_back(
            {text.address, shadow, {words[0], words[1], words[2], words[3]}, x, y, advance});
        return 0;
      };
}

// The caption colour's red, green and blue, which the labels take with their window's alpha.
inline void PlantCaptionColour() {
  TextBoxCaptionColour[0] = 10;
  TextBoxCaptionColour[1] = 20;
  TextBoxCaptionColour[2] = 30;
}

}  // namespace lifted
