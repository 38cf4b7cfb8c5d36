// The textured vertex program at 0x1000 (178 pairs), in the form that the game uploads it: the
// set-up of the transform and the constants, the batch's set-up at 0x11E8, the vertex loop at
// 0x12C8 and the end, which kicks the game's packet at TOP+256 and then the vertex packet at
// TOP+270.
#pragma once

#include <string>

#include "runtime/vu/textured_pass_listing.h"

namespace ps2host {

// Assembly text that prepares a transform and constants, then falls through into the batch. The
// product of the matrices at data 0-3 and 4-7 is stored at 8-11 and read back into vf1-vf4 just
// before the batch, which uses it on the positions. The spliced kTexturedPassListing takes over
// the batch's registers, and the end drains the last vertices. The first kick goes out while the
// last vertex is unfinished; the second waits until its ADC word is stored. Only the start has an
// .org, so the set-up must stay at 61 pairs (0x1E8 bytes) for the batch to land at 0x11E8.
inline const std::string kTexturedListing = std::string(R"(
      .org 0x1000
start:
      SUB vf19, vf0, vf0        | LQ vf1, 0(vi0)
      SUB vf18, vf0, vf0        | LQ vf5, 4(vi0)
      SUB vf17, vf0, vf0        | LQ vf2, 1(vi0)
      SUB vf24, vf0, vf0        | LQ vf3, 2(vi0)
      NOP                       | LQ vf4, 3(vi0)
      MULAx ACC, vf1, vf5       | LQ vf6, 5(vi0)
      MADDAy ACC, vf2, vf5      | LQ vf7, 6(vi0)
      MADDAz ACC, vf3, vf5      | LQ vf8, 7(vi0)
      MADDw vf9, vf4, vf5       | IADDIU vi3, vi0, 8
      MULAx ACC, vf1, vf6       | IADDIU vi5, vi0, 8
      MADDAy ACC, vf2, vf6      | ILW.w vi12, 7(vi0)
      MADDAz ACC, vf3, vf6      | IADDIU vi4, vi0, 64
      MADDw vf10, vf4, vf6      | SQI vf9, (vi3++)
      MULAx ACC, vf1, vf7       | IADDIU vi14, vi0, 21
      MADDAy ACC, vf2, vf7      | LQ vf20, 0(vi4)
      MADDAz ACC, vf3, vf7      | ISUBIU vi12, vi12, 0x7FFF
      MADDw vf11, vf4, vf7      | SQI vf10, (vi3++)
      MULAx ACC, vf1, vf8       | LOI 2047.0
      MADDAy ACC, vf2, vf8      | LQ vf1, 24(vi0)
      MADDAz ACC, vf3, vf8      | LQ vf2, 25(vi0)
      MADDw vf12, vf4, vf8      | LQ vf3, 26(vi0)
      ADDi.w vf18, vf18, I      | LQ vf4, 27(vi0)
      MULAx ACC, vf1, vf5       | SQ vf20, 9(vi4)
      MADDAy ACC, vf2, vf5      | SQI vf11, (vi3++)
      MADDAz ACC, vf3, vf5      | SQI vf12, (vi3++)
      MADDw vf10, vf4, vf5      | NOP
      MULAx ACC, vf1, vf6       | NOP
      MADDAy ACC, vf2, vf6      | NOP
      MADDAz ACC, vf3, vf6      | NOP
      MADDw vf11, vf4, vf6      | SQ vf10, 28(vi0)
      MULAx ACC, vf1, vf7       | NOP
      MADDAy ACC, vf2, vf7      | NOP
      MADDAz ACC, vf3, vf7      | NOP
      MADDw vf12, vf4, vf7      | SQ vf11, 29(vi0)
      MULAx ACC, vf1, vf8       | NOP
      MADDAy ACC, vf2, vf8      | NOP
      MADDAz ACC, vf3, vf8      | NOP
      MADDw vf13, vf4, vf8      | SQ vf12, 30(vi0)
      NOP                       | IADDIU vi2, vi0, 12
      ADD vf10, vf24, vf5       | ILW.w vi11, 0(vi4)
      ADD vf11, vf24, vf6       | NOP
      ADD vf12, vf24, vf7       | SQ vf13, 31(vi0)
      MULw.w vf28, vf0, vf23    | LQI vf1, (vi2++)
      MULAx.z ACC, vf10, vf23   | LQI vf2, (vi2++)
      MADDAy.z ACC, vf11, vf23  | LQI vf3, (vi2++)
      MADDz.z vf28, vf12, vf23  | LQI vf4, (vi2++)
      MULAx ACC, vf1, vf5       | IADDIU vi3, vi0, 16
      MADDAy ACC, vf2, vf5      | IADDIU vi9, vi0, 0
      MADDAz ACC, vf3, vf5      | IADDIU vi1, vi0, 0
      MADDw vf5, vf4, vf5       | SQ vf28, 13(vi4)
      MULAx ACC, vf1, vf6       | LQI vf8, (vi3++)
      MADDAy ACC, vf2, vf6      | LQI vf9, (vi3++)
      MADDAz ACC, vf3, vf6      | LQI vf10, (vi3++)
      MADDw vf6, vf4, vf6       | LQI vf11, (vi3++)
      MULAx ACC, vf1, vf7       | LOI 255.0
      MADDAy ACC, vf2, vf7      | LQI vf1, (vi5++)
      MADDAz ACC, vf3, vf7      | LQI vf2, (vi5++)
      MADDw vf7, vf4, vf7       | LQI vf3, (vi5++)
      ADDi vf19, vf19, I        | LOI 16777216.0
      ADDi.w vf17, vf17, I      | LOI 2048.0
      ADDi.xy vf18, vf18, I     | LQI vf4, (vi5++)
batch:
      NOP                       | XTOP vi5
      NOP                       | LQ vf25, 2(vi5)
      NOP                       | IADDIU vi7, vi5, 2
      NOP                       | ILW.x vi2, 0(vi5)
      NOP                       | IADDIU vi8, vi0, 0
      MULAx ACC, vf1, vf25      | IADDIU vi3, vi0, 0x7FFF
      MADDAy ACC, vf2, vf25     | IAND vi11, vi2, vi3
      MADDAz ACC, vf3, vf25     | IADDIU vi3, vi3, 1
      MADDw vf31, vf4, vf25     | NOP
      NOP                       | IADDIU vi12, vi5, 0x10C
      NOP                       | IADDIU vi6, vi0, 0
      NOP                       | IADDIU vi7, vi5, 6
      NOP                       | FCSET 0
      NOP                       | LQ vf27, 4(vi5)
      NOP                       | LQ vf28, 5(vi5)
      NOP                       | LQ vf25, 6(vi5)
)") + kTexturedPassListing + R"(
      NOP                       | IADD vi6, vi6, vi1
      NOP                       | IADDIU vi9, vi9, 0x7FFF
      NOP                       | IAND vi9, vi9, vi3
      SUB.xyz vf30, vf31, vf18  | IOR vi9, vi9, vi14
      NOP                       | IOR vi2, vi2, vi9
      NOP                       | IOR vi9, vi8, vi1
      MULq.xyz vf29, vf27, Q    | ILW.w vi14, -6(vi7)
      CLIPw.xyz vf30, vf18      | IADDIU vi8, vi1, 0
      CLIPw.xyz vf30, vf24      | ISW.w vi2, 2(vi12)
      NOP                       | IADDIU vi12, vi12, 3
      MULAx ACC, vf1, vf25      | LQ vf27, -2(vi7)
      MADDAy ACC, vf2, vf25     | LQ vf28, -1(vi7)
      MADDAz ACC, vf3, vf25     | SQ vf29, 0(vi12)
      FTOI4 vf21, vf31          | FCAND vi1, 0x3E0
      MADDw vf31, vf4, vf25     | IADD vi6, vi6, vi1
      NOP                       | IOR vi9, vi9, vi1
      NOP                       | IADDIU vi9, vi9, 0x7FFF
      NOP                       | SQ vf21, 2(vi12)
      NOP                       | DIV Q, vf0.w, vf31.w
      NOP                       | MTIR vi2, vf21.w
      NOP                       | IAND vi9, vi9, vi3
      NOP                       | IOR vi9, vi9, vi14
      NOP                       | IOR vi2, vi2, vi9
      NOP                       | LQ vf25, 0(vi5)
      NOP                       | SQ vf20, 1(vi12)
      NOP                       | IADDIU vi4, vi5, 0x100
      MULq.xyz vf31, vf31, Q    | IOR vi9, vi8, vi1
      NOP                       | IADDIU vi8, vi1, 0
      NOP                       | ISW.w vi2, 2(vi12)
      NOP                       | NOP
      SUB.xyz vf30, vf31, vf18  | SQ vf25, 14(vi4)
      NOP                       | IADDIU vi12, vi12, 3
      MULq.xyz vf29, vf27, Q    | ISUB vi6, vi6, vi13
      NOP                       | NOP
      CLIPw.xyz vf30, vf18      | NOP
      CLIPw.xyz vf30, vf24      | IADDIU vi8, vi5, 0x10E
      NOP                       | XGKICK vi4
      NOP                       | SQ vf29, 0(vi12)
      NOP                       | NOP
      NOP                       | FCAND vi1, 0x3E0
      FTOI4 vf21, vf31          | IADD vi6, vi6, vi1
      NOP                       | IOR vi9, vi9, vi1
      NOP                       | IADDIU vi9, vi9, 0x7FFF
      NOP                       | IAND vi9, vi9, vi3
      NOP                       | MTIR vi2, vf21.w
      NOP                       | IOR vi2, vi2, vi9
      NOP                       | SQ vf21, 2(vi12)
      NOP                       | SQ vf20, 1(vi12)
      NOP                       | NOP
      NOP                       | ISW.w vi2, 2(vi12)
      NOP                       | XGKICK vi8
      NOP                       | NOP
      NOP[E]                    | IADDIU vi9, vi0, 0
      NOP                       | IADDIU vi1, vi0, 0
)";

}  // namespace ps2host
