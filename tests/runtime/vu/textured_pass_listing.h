// The pass of the textured vertex program's loop, the same words whether the program starts at
// 0x1000 or at 0x1590.
#pragma once

namespace ps2host {

// Projects a batch of vertices and writes three quadwords for each from vi12 on, with the work on
// successive vertices interleaved. The lines before pass: make vi11 the count less 2, which is the
// number of passes, so a batch needs at least 3 vertices; epilogue: begins to finish those still
// under way. vf20 becomes 128, 128, 128, 129, since vf0.w is 1. An outside vertex sets vi1 to 1;
// vi9 joins it with the two before, and 1 + 0x7FFF = 0x8000 reaches bit 15. ISW.w must follow SQ
// vf21, which would overwrite its word.
inline constexpr const char* kTexturedPassListing = R"(
      NOP                       | NOP
      NOP                       | ISUBIU vi11, vi11, 2
      NOP                       | IADDIU vi13, vi11, 2
      NOP                       | LOI 128.0
      ADDi vf20, vf0, I         | NOP
      NOP                       | NOP
      NOP                       | NOP
      NOP                       | NOP
      FTOI0 vf20, vf20          | IADDIU vi14, vi0, 0
      NOP                       | NOP
      NOP                       | NOP
      NOP                       | NOP
pass:
      NOP                       | SQ vf20, 1(vi12)
      NOP                       | DIV Q, vf0.w, vf31.w
      NOP                       | NOP
      NOP                       | NOP
      NOP                       | MTIR vi2, vf21.w
      NOP                       | FCAND vi1, 0x3E0
      NOP                       | SQ vf29, 0(vi12)
      NOP                       | IADDIU vi7, vi7, 4
      MULq.xyz vf31, vf31, Q    | IOR vi9, vi9, vi1
      MULq.xyz vf29, vf27, Q    | NOP
      NOP                       | NOP
      NOP                       | IADDIU vi9, vi9, 0x7FFF
      NOP                       | IAND vi9, vi9, vi3
      SUB.xyz vf30, vf31, vf18  | IOR vi9, vi9, vi14
      NOP                       | IOR vi2, vi2, vi9
      MULAx ACC, vf1, vf25      | SQ vf21, 2(vi12)
      NOP                       | LQ vf27, -2(vi7)
      MADDAy ACC, vf2, vf25     | NOP
      NOP                       | IOR vi9, vi8, vi1
      MADDAz ACC, vf3, vf25     | ILW.w vi14, -6(vi7)
      NOP                       | IADDIU vi8, vi1, 0
      CLIPw.xyz vf30, vf18      | ISUBIU vi11, vi11, 1
      FTOI4 vf21, vf31          | ISW.w vi2, 2(vi12)
      MADDw vf31, vf4, vf25     | IADDIU vi12, vi12, 3
      NOP                       | IBNE vi11, vi0, pass
      CLIPw.xyz vf30, vf24      | LQ vf25, 0(vi7)
epilogue:
      NOP                       | NOP
      NOP                       | DIV Q, vf0.w, vf31.w
      NOP                       | SQ vf20, 1(vi12)
      NOP                       | IADDIU vi7, vi7, 4
      NOP                       | SQ vf21, 2(vi12)
      NOP                       | SQ vf29, 0(vi12)
      NOP                       | FCAND vi1, 0x3E0
      NOP                       | MTIR vi2, vf21.w
      MULq.xyz vf31, vf31, Q    | IOR vi9, vi9, vi1
)";

}  // namespace ps2host
