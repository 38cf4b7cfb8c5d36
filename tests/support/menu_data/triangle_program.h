// A made-up VU1 program for the menus' model meshes in frames drawn by the software GS: it stands
// in for the menus' own, which comes with the game. The screen matrix at 0..3 takes each of a
// batch's three points (its position at TOPS + 6 + 3k) to the GS's coordinates, and the colour at
// 7 becomes integers; the triangle's packet is built at 0x200, behind a tag that the chain that
// uploads the program puts there, and kicked, so a mesh shows as one flat triangle.
#pragma once

#include <string_view>

namespace lifted::menu_data {

inline constexpr std::string_view kTriangleProgram = R"(
  XTOP vi1
  IADDIU vi2, vi0, 0x200
  LQ vf1, 0(vi0)
  LQ vf2, 1(vi0)
  LQ vf3, 2(vi0)
  LQ vf4, 3(vi0)
  LQ vf5, 7(vi0)
  FTOI0 vf5, vf5
  SQ vf5, 1(vi2)
  SQ vf5, 3(vi2)
  SQ vf5, 5(vi2)
  LQ vf10, 6(vi1)
  MULAx ACC, vf1, vf10
  MADDAy ACC, vf2, vf10
  MADDAz ACC, vf3, vf10
  MADDw vf20, vf4, vf10
  FTOI4 vf20, vf20
  SQ vf20, 2(vi2)
  LQ vf10, 9(vi1)
  MULAx ACC, vf1, vf10
  MADDAy ACC, vf2, vf10
  MADDAz ACC, vf3, vf10
  MADDw vf20, vf4, vf10
  FTOI4 vf20, vf20
  SQ vf20, 4(vi2)
  LQ vf10, 12(vi1)
  MULAx ACC, vf1, vf10
  MADDAy ACC, vf2, vf10
  MADDAz ACC, vf3, vf10
  MADDw vf20, vf4, vf10
  FTOI4 vf20, vf20
  SQ vf20, 6(vi2)
  XGKICK vi2
  NOP[E]
  NOP
)";

// Where the triangle's packet is built.
inline constexpr unsigned kTrianglePacket = 0x200;

}  // namespace lifted::menu_data
