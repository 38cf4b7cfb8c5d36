// The set-up of the lit vertex program at 0x1000 (89 pairs, 0x1000-0x12C0): A x B into quadwords
// 8-11, the kick of the game's packet at quadword 21, the exit word and the point-light count, the
// four point lights moved into B's space (0x4A-0x4D, their colours copied to 0x4E-0x51), then the
// normal matrix D x B into VF05-VF07, the light colours, A x B back into VF01-VF04 and the loop's
// constants. From 0x12C8 on the program is the lit vertex program started at 0x1810.
#pragma once

#include <string>

#include "runtime/vu/set_up_lights_listing.h"

namespace ps2host {

inline const std::string kLitSetUpListing = std::string(R"(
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
      MADDAz ACC, vf3, vf6      | IADDIU vi4, vi0, 0x40
      MADDw vf10, vf4, vf6      | SQI vf9, (vi3++)
      MULAx ACC, vf1, vf7       | IADDIU vi14, vi0, 0x15
      MADDAy ACC, vf2, vf7      | LQ vf20, 0(vi4)
      MADDAz ACC, vf3, vf7      | ISUBIU vi12, vi12, 0x7FFF
      MADDw vf11, vf4, vf7      | SQI vf10, (vi3++)
      MULAx ACC, vf1, vf8       | LOI 1024.0
      MADDAy ACC, vf2, vf8      | SQ vf20, 9(vi4)
      MADDAz ACC, vf3, vf8      | XGKICK vi14
      MADDw vf12, vf4, vf8      | IADDIU vi2, vi0, 0xC
      ADDi.w vf18, vf18, I      | ILW.w vi11, 0(vi4)
      ADD vf10, vf24, vf5       | SQI vf11, (vi3++)
      ADD vf11, vf24, vf6       | IBGEZ vi12, 0x1800
      ADD vf13, vf24, vf8       | SQI vf12, (vi3++)
      NOP                       | IBLEZ vi11, lights_done
      ADD vf12, vf24, vf7       | LQ vf20, 1(vi4)
)") + kSetUpLightsListing + R"(
      MULAx ACC, vf1, vf5       | IADDIU vi3, vi0, 0x10
      MADDAy ACC, vf2, vf5      | LQI vf8, (vi3++)
      MADDAz ACC, vf3, vf5      | LQI vf9, (vi3++)
      MADDw vf5, vf4, vf5       | SQ vf28, 13(vi4)
      MULAx ACC, vf1, vf6       | LQI vf10, (vi3++)
      MADDAy ACC, vf2, vf6      | LQI vf11, (vi3++)
      MADDAz ACC, vf3, vf6      | IADDIU vi9, vi0, 0
      MADDw vf6, vf4, vf6       | IADDIU vi1, vi0, 0
      MULAx ACC, vf1, vf7       | LOI 255.0
      MADDAy ACC, vf2, vf7      | LQI vf1, (vi5++)
      MADDAz ACC, vf3, vf7      | LQI vf2, (vi5++)
      MADDw vf7, vf4, vf7       | LQI vf3, (vi5++)
      ADDi vf19, vf19, I        | LOI 16777216.0
      ADDi.w vf17, vf17, I      | LOI 2048.0
      ADDi.xy vf18, vf18, I     | LQI vf4, (vi5++)
)";

}  // namespace ps2host
