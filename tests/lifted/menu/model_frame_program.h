// A small VU1 program for the menus' model frames: it draws one flat triangle of each batch that
// the game's model code kicks, so a test can look at where a model stands through the software GS.
#pragma once

#include <string_view>

namespace lifted::model_frame {

// The screen matrix at 0..3 takes each point of the batch (its position at TOPS + 6 + 3k) to the
// GS's coordinates; the colour at 7 becomes integers. The triangle's packet is built at 0x200,
// behind the tag that the test puts there.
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

}  // namespace lifted::model_frame
