// The boot sequence's two movies: what their pictures show, for the tests that look at them.
#pragma once

#include <vector>

#include "base/types.h"

namespace test::boot_disc {

constexpr u32 kMovieWidth = 640, kMovieHeight = 448;
// Bands two macroblocks wide in eight shades, moving by a macroblock a picture; the other way the
// chroma steps from macroblock to macroblock.
constexpr u32 kMovieBandWidth = 2, kMovieBands = 8;

struct MovieShape {
  u32 pictures;
  bool bands_across;  // bands side by side that move right, or stacked and moving down
  u32 cb, cr_base;
};

// The first is the shorter; the second lasts long enough for START to be held over the pictures in
// which the player looks for it.
constexpr MovieShape kFirstMovie{40, true, 150, 110};
constexpr MovieShape kSecondMovie{60, false, 100, 150};

// The colour of one macroblock of one picture (the pixels of a macroblock are all alike).
struct MovieColour {
  u8 y, cb, cr;
};
MovieColour MovieMacroblock(const MovieShape& shape, u32 picture, u32 column, u32 row);

// The video stream alone, and the whole movie file.
std::vector<u8> MakeMovieVideo(const MovieShape& shape);
std::vector<u8> MakeMovie(const MovieShape& shape);

}  // namespace test::boot_disc
