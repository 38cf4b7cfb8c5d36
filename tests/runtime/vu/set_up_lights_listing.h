// The point lights' part of the set-ups at 0x1000 of the lit vertex program and of the object
// program, word for word the same in both: the four lights moved into the matrix's space and
// their colours copied, then the first rows of the normal matrix.
#pragma once

namespace ps2host {

inline constexpr const char* kSetUpLightsListing = R"(
lights:
      SUB.yz vf10, vf24, vf10   | LQ vf21, 2(vi4)
      SUB.xz vf11, vf24, vf11   | LQ vf22, 3(vi4)
      SUB.xy vf12, vf24, vf12   | LQ vf23, 4(vi4)
      SUB.xyz vf20, vf20, vf13  | NOP
      SUB.xyz vf21, vf21, vf13  | NOP
      SUB.xyz vf22, vf22, vf13  | NOP
      SUB.xyz vf23, vf23, vf13  | NOP
      MULAx.x ACC, vf10, vf20   | NOP
      MADDAy.x ACC, vf11, vf20  | NOP
      MADDz.x vf25, vf12, vf20  | NOP
      MULAx.y ACC, vf10, vf20   | NOP
      MADDAy.y ACC, vf11, vf20  | NOP
      MADDz.y vf25, vf12, vf20  | NOP
      MULw.w vf25, vf0, vf20    | NOP
      MULAx.z ACC, vf10, vf20   | NOP
      MADDAy.z ACC, vf11, vf20  | NOP
      MADDz.z vf25, vf12, vf20  | NOP
      MULAx.x ACC, vf10, vf21   | NOP
      MADDAy.x ACC, vf11, vf21  | NOP
      MADDz.x vf26, vf12, vf21  | NOP
      MULAx.y ACC, vf10, vf21   | SQ vf25, 10(vi4)
      MADDAy.y ACC, vf11, vf21  | NOP
      MADDz.y vf26, vf12, vf21  | NOP
      MULw.w vf26, vf0, vf21    | LQ vf1, 5(vi4)
      MULAx.z ACC, vf10, vf21   | LQ vf2, 6(vi4)
      MADDAy.z ACC, vf11, vf21  | LQ vf3, 7(vi4)
      MADDz.z vf26, vf12, vf21  | LQ vf4, 8(vi4)
      MULAx.x ACC, vf10, vf22   | NOP
      MADDAy.x ACC, vf11, vf22  | NOP
      MADDz.x vf27, vf12, vf22  | NOP
      MULAx.y ACC, vf10, vf22   | SQ vf26, 11(vi4)
      MADDAy.y ACC, vf11, vf22  | NOP
      MADDz.y vf27, vf12, vf22  | NOP
      MULw.w vf27, vf0, vf22    | SQ vf1, 14(vi4)
      MULAx.z ACC, vf10, vf22   | SQ vf2, 15(vi4)
      MADDAy.z ACC, vf11, vf22  | SQ vf3, 16(vi4)
      MADDz.z vf27, vf12, vf22  | SQ vf4, 17(vi4)
      MULAx.x ACC, vf10, vf23   | NOP
      MADDAy.x ACC, vf11, vf23  | NOP
      MADDz.x vf28, vf12, vf23  | NOP
      MULAx.y ACC, vf10, vf23   | SQ vf27, 12(vi4)
      MADDAy.y ACC, vf11, vf23  | NOP
      MADDz.y vf28, vf12, vf23  | NOP
lights_done:
      MULw.w vf28, vf0, vf23    | LQ vf1, 0(vi2)
      MULAx.z ACC, vf10, vf23   | LQ vf2, 1(vi2)
      MADDAy.z ACC, vf11, vf23  | LQ vf3, 2(vi2)
      MADDz.z vf28, vf12, vf23  | LQ vf4, 3(vi2)
)";

}  // namespace ps2host
