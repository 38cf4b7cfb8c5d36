// The set-up of the object program at 0x1000 (106 pairs, 0x1000-0x1348), whose code from 0x1350 on
// is the lit strip program's: the screen matrix times the model matrix into quadwords 8-11, the
// end marker (quadword 7's w), the texture-generation matrix times the model matrix into 32-35,
// the object header's copy at 0x49 and the kick of the packet at quadword 21; with a positive
// point-light count at 0x40, the four lights moved into the model's space (0x4A-0x4D, their
// colours copied to 0x4E-0x51). Then the light directions times the model matrix into VF05-VF07,
// the light colours, the position matrix and the loop's constants.
#pragma once

#include <string>

#include "runtime/vu/set_up_lights_listing.h"

namespace ps2host {

inline const std::string kObjectSetUpListing = std::string(R"(
      .org 0x1000
object:
      SUB vf17, vf0, vf0        | LQ vf1, 0(vi0)
      SUB vf18, vf0, vf0        | LQ vf5, 4(vi0)
      SUB vf19, vf0, vf0        | LQ vf2, 1(vi0)
      SUB vf24, vf0, vf0        | LQ vf3, 2(vi0)
      NOP                       | LQ vf4, 3(vi0)
      MULAx ACC, vf1, vf5       | LQ vf6, 5(vi0)
      MADDAy ACC, vf2, vf5      | LQ vf7, 6(vi0)
      MADDAz ACC, vf3, vf5      | LQ vf8, 7(vi0)
      MADDw vf9, vf4, vf5       | IADDIU vi3, vi0, 8
      MULAx ACC, vf1, vf6       | IADDIU vi5, vi0, 8
      MADDAy ACC, vf2, vf6      | ILW.w vi12, 7(vi0)
      MADDAz ACC, vf3, vf6      | IADDIU vi4, vi0, 0x40
      MADDw vf10, vf4, vf6      | SQI vf9, (vi3++)
      MULAx ACC, vf1, vf7       | IADDIU vi14, vi0, 0x15
      MADDAy ACC, vf2, vf7      | LQ vf20, 0(vi4)
      MADDAz ACC, vf3, vf7      | ISUBIU vi12, vi12, 0x7FFF
      MADDw vf11, vf4, vf7      | SQI vf10, (vi3++)
      MULAx ACC, vf1, vf8       | LOI 2047.0
      MADDAy ACC, vf2, vf8      | LQ vf1, 28(vi0)
      MADDAz ACC, vf3, vf8      | LQ vf2, 29(vi0)
      MADDw vf12, vf4, vf8      | LQ vf3, 30(vi0)
      ADDi.w vf18, vf18, I      | LQ vf4, 31(vi0)
      MULAx ACC, vf1, vf5       | IBGEZ vi12, 0x1A40
      MADDAy ACC, vf2, vf5      | SQI vf11, (vi3++)
      MADDAz ACC, vf3, vf5      | SQI vf12, (vi3++)
      MADDw vf10, vf4, vf5      | SQ vf20, 9(vi4)
      MULAx ACC, vf1, vf6       | NOP
      MADDAy ACC, vf2, vf6      | NOP
      MADDAz ACC, vf3, vf6      | NOP
      MADDw vf11, vf4, vf6      | SQ vf10, 32(vi0)
      MULAx ACC, vf1, vf7       | NOP
      MADDAy ACC, vf2, vf7      | NOP
      MADDAz ACC, vf3, vf7      | LQ.xy vf17, 0(vi4)
      MADDw vf12, vf4, vf7      | SQ vf11, 33(vi0)
      MULAx ACC, vf1, vf8       | NOP
      MADDAy ACC, vf2, vf8      | NOP
      MADDAz ACC, vf3, vf8      | LQ.z vf17, 0(vi4)
      MADDw vf13, vf4, vf8      | SQ vf12, 34(vi0)
      NOP                       | IADDIU vi2, vi0, 12
      ADD vf10, vf24, vf5       | ILW.w vi11, 9(vi4)
      ADD vf11, vf24, vf6       | XGKICK vi14
      ADD vf12, vf24, vf7       | SQ vf13, 35(vi0)
      NOP                       | IBLEZ vi11, lights_done
      ADD vf13, vf24, vf8       | LQ vf20, 1(vi4)
)") + kSetUpLightsListing + R"(
      MULAx ACC, vf1, vf5       | IADDIU vi3, vi0, 0x10
      MADDAy ACC, vf2, vf5      | IADDIU vi9, vi0, 0
      MADDAz ACC, vf3, vf5      | IADDIU vi1, vi0, 0
      MADDw vf5, vf4, vf5       | SQ vf28, 13(vi4)
      MULAx ACC, vf1, vf6       | LQI vf8, (vi3++)
      MADDAy ACC, vf2, vf6      | LQI vf9, (vi3++)
      MADDAz ACC, vf3, vf6      | LQI vf10, (vi3++)
      MADDw vf6, vf4, vf6       | LQI vf11, (vi3++)
      MULAx ACC, vf1, vf7       | LOI 255.0
      MADDAy ACC, vf2, vf7      | LQ vf1, 0(vi5)
      MADDAz ACC, vf3, vf7      | LQ vf2, 1(vi5)
      MADDw vf7, vf4, vf7       | LQ vf3, 2(vi5)
      ADDi vf19, vf19, I        | LOI 16777216.0
      NOP                       | LOI 2048.0
      ADDi.xy vf18, vf18, I     | LQ vf4, 3(vi5)
)";

}  // namespace ps2host
