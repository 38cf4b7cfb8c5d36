// The transform program at 0x1000 (197 pairs) and its second start at 0x1628: the set-up of
// A x B, the point lights and the normal matrix in the layout that the lit vertex program reads,
// then the batch at TOP: each vertex transformed, divided by w and tested against the box around
// the drawing area, written at TOP+268 on as a fixed colour and XYZ2 with the ADC bit where a
// triangle of the strip has a vertex outside (or VI10 says so), behind the batch's tag at TOP+267.
// It kicks the game's packet at TOP+256, then the vertex packet unless every vertex is outside.
#pragma once

namespace ps2host {

// 0x1000-0x12D8: the set-up, which the start at 0x1000 runs before the batch.
inline constexpr const char* kTransformSetUpListing = R"(
      .org 0x1000
set_up:
      SUB vf19, vf0, vf0        | LQ vf1, 0(vi0)
      SUB vf18, vf0, vf0        | LQ vf5, 4(vi0)
      SUB vf17, vf0, vf0        | LQ vf2, 1(vi0)
      SUB vf24, vf0, vf0        | LQ vf3, 2(vi0)
      NOP                       | LQ vf4, 3(vi0)
      MULAx ACC, vf1, vf5       | LQ vf6, 5(vi0)
      MADDAy ACC, vf2, vf5      | LQ vf7, 6(vi0)
      MADDAz ACC, vf3, vf5      | LQ vf8, 7(vi0)
      MADDw vf9, vf4, vf5       | IADDIU vi3, vi0, 8
      MULAx ACC, vf1, vf6       | IADDIU vi1, vi0, 8
      MADDAy ACC, vf2, vf6      | IADDIU vi2, vi0, 0xC
      MADDAz ACC, vf3, vf6      | IADDIU vi4, vi0, 0x40
      MADDw vf10, vf4, vf6      | SQI vf9, (vi3++)
      MULAx ACC, vf1, vf7       | NOP
      MADDAy ACC, vf2, vf7      | LQ vf20, 0(vi4)
      MADDAz ACC, vf3, vf7      | NOP
      MADDw vf11, vf4, vf7      | SQI vf10, (vi3++)
      MULAx ACC, vf1, vf8       | LOI 2047.0
      MADDAy ACC, vf2, vf8      | SQ vf20, 9(vi4)
      MADDAz ACC, vf3, vf8      | NOP
      MADDw vf12, vf4, vf8      | NOP
      ADDi.w vf18, vf18, I      | ILW.w vi11, 0(vi4)
      ADD vf10, vf24, vf5       | SQI vf11, (vi3++)
      ADD vf11, vf24, vf6       | LQ vf20, 1(vi4)
      ADD vf12, vf24, vf7       | SQI vf12, (vi3++)
      ADD vf13, vf24, vf8       | LQ vf21, 2(vi4)
      SUB.yz vf10, vf24, vf10   | LQ vf22, 3(vi4)
      SUB.xz vf11, vf24, vf11   | LQ vf23, 4(vi4)
      SUB.xy vf12, vf24, vf12   | NOP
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
      MADDAy.y ACC, vf11, vf21  | LQ vf1, 5(vi4)
      MADDz.y vf26, vf12, vf21  | LQ vf2, 6(vi4)
      MULw.w vf26, vf0, vf21    | LQ vf3, 7(vi4)
      MULAx.z ACC, vf10, vf21   | LQ vf4, 8(vi4)
      MADDAy.z ACC, vf11, vf21  | NOP
      MADDz.z vf26, vf12, vf21  | NOP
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
      MADDAy.y ACC, vf11, vf23  | LQ vf1, 0(vi2)
      MADDz.y vf28, vf12, vf23  | LQ vf2, 1(vi2)
      MULw.w vf28, vf0, vf23    | LQ vf3, 2(vi2)
      MULAx.z ACC, vf10, vf23   | LQ vf4, 3(vi2)
      MADDAy.z ACC, vf11, vf23  | NOP
      MADDz.z vf28, vf12, vf23  | NOP
      MULAx ACC, vf1, vf5       | IADDIU vi3, vi0, 0x10
      MADDAy ACC, vf2, vf5      | LQI vf8, (vi3++)
      MADDAz ACC, vf3, vf5      | LQI vf9, (vi3++)
      MADDw vf5, vf4, vf5       | SQ vf28, 13(vi4)
      MULAx ACC, vf1, vf6       | LQI vf10, (vi3++)
      MADDAy ACC, vf2, vf6      | LQI vf11, (vi3++)
      MADDAz ACC, vf3, vf6      | NOP
      MADDw vf6, vf4, vf6       | NOP
      MULAx ACC, vf1, vf7       | LOI 255.0
      MADDAy ACC, vf2, vf7      | LQI vf1, (vi1++)
      MADDAz ACC, vf3, vf7      | LQI vf2, (vi1++)
      MADDw vf7, vf4, vf7       | LQI vf3, (vi1++)
      NOP                       | LQI vf4, (vi1++)
      NOP                       | NOP
      ADDi vf19, vf19, I        | LOI 16777216.0
      NOP                       | NOP
      NOP                       | NOP
      ADDi.w vf17, vf17, I      | LOI 2048.0
      ADDi.xy vf18, vf18, I     | NOP
)";

// 0x12E0-0x1630: the batch, the end at 0x1618 and the second start, B 0x12E0.
inline constexpr const char* kTransformBatchListing = R"(
      .org 0x12E0
batch:
      SUB vf20, vf0, vf0        | XTOP vi5
      NOP                       | LQ vf25, 2(vi5)
      NOP                       | IADDIU vi7, vi5, 2
      NOP                       | ILW.x vi2, 0(vi5)
      NOP                       | IADDIU vi8, vi5, 3
      MULAx ACC, vf1, vf25      | LOI 128.0
      MADDAy ACC, vf2, vf25     | IADDIU vi3, vi0, 0x7FFF
      MADDAz ACC, vf3, vf25     | IAND vi11, vi2, vi3
      MADDw vf31, vf4, vf25     | IADDIU vi3, vi3, 1
      ADDi.yw vf20, vf20, I     | NOP
      NOP                       | IADDIU vi12, vi5, 0x109
      NOP                       | IADDIU vi6, vi0, 0
      NOP                       | DIV Q, vf0.w, vf31.w
      FTOI0 vf20, vf20          | IADDIU vi7, vi7, 4
      NOP                       | FCSET 0
      NOP                       | NOP
      NOP                       | NOP
      NOP                       | LQ vf25, 0(vi7)
      NOP                       | NOP
      MULq.xyz vf30, vf31, Q    | ISUBIU vi11, vi11, 2
      NOP                       | IADDIU vi8, vi0, 0
      NOP                       | IADDIU vi9, vi0, 0
      NOP                       | IADDIU vi1, vi0, 0
      SUB.xyz vf30, vf30, vf18  | IADDIU vi13, vi11, 0
      NOP                       | LQ vf12, 20(vi1)
      NOP                       | IADDIU vi13, vi13, 2
      NOP                       | ILW.w vi14, -6(vi7)
pass:
      NOP                       | SQ vf20, 1(vi12)
      NOP                       | DIV Q, vf0.w, vf31.w
      NOP                       | MTIR vi2, vf21.w
      NOP                       | FCAND vi1, 0x3E0
      MULAx ACC, vf1, vf25      | IADDIU vi7, vi7, 4
      MADDAy ACC, vf2, vf25     | IOR vi9, vi9, vi1
      MADDAz ACC, vf3, vf25     | IADD vi6, vi6, vi1
      NOP                       | IADDIU vi9, vi9, 0x7FFF
      MULq vf31, vf31, Q        | IAND vi9, vi9, vi3
      NOP                       | IOR vi9, vi9, vi14
      NOP                       | IOR vi2, vi2, vi9
      NOP                       | SQ vf21, 2(vi12)
      NOP                       | ILW.w vi14, -6(vi7)
      NOP                       | IOR vi9, vi8, vi1
      SUB.xyz vf30, vf31, vf18  | IOR vi9, vi9, vi10
      FTOI4 vf21, vf31          | IADDIU vi8, vi1, 0
      MADDw vf31, vf4, vf25     | ISUBIU vi11, vi11, 1
      NOP                       | ISW.w vi2, 2(vi12)
      CLIPw.xyz vf30, vf18      | IADDIU vi12, vi12, 3
      CLIPw.xyz vf30, vf24      | IBNE vi11, vi0, pass
      NOP                       | LQ vf25, 0(vi7)
drain:
      NOP                       | DIV Q, vf0.w, vf31.w
      NOP                       | SQ vf20, 1(vi12)
      NOP                       | IADDIU vi7, vi7, 4
      NOP                       | SQ vf21, 2(vi12)
      NOP                       | FCAND vi1, 0x3E0
      NOP                       | MTIR vi2, vf21.w
      NOP                       | IADD vi6, vi6, vi1
      MULq vf31, vf31, Q        | IOR vi9, vi9, vi1
      NOP                       | IADDIU vi9, vi9, 0x7FFF
      NOP                       | IAND vi9, vi9, vi3
      NOP                       | IOR vi9, vi9, vi14
      SUB.xyz vf30, vf31, vf18  | IOR vi2, vi2, vi9
      MULAx ACC, vf1, vf25      | IOR vi9, vi8, vi1
      MADDAy ACC, vf2, vf25     | IOR vi9, vi9, vi10
      MADDAz ACC, vf3, vf25     | IADDIU vi8, vi1, 0
      CLIPw.xyz vf30, vf18      | ISW.w vi2, 2(vi12)
      CLIPw.xyz vf30, vf24      | IADDIU vi12, vi12, 3
      FTOI4 vf21, vf31          | ILW.w vi14, -6(vi7)
      MADDw vf31, vf4, vf25     | NOP
      NOP                       | NOP
      NOP                       | FCAND vi1, 0x3E0
      NOP                       | IADD vi6, vi6, vi1
      NOP                       | DIV Q, vf0.w, vf31.w
      NOP                       | IOR vi9, vi9, vi1
      NOP                       | IADDIU vi9, vi9, 0x7FFF
      NOP                       | SQ vf21, 2(vi12)
      NOP                       | MTIR vi2, vf21.w
      NOP                       | LQ vf25, 0(vi5)
      NOP                       | IAND vi9, vi9, vi3
      NOP                       | IOR vi9, vi9, vi14
      MULq vf31, vf31, Q        | SQ vf20, 1(vi12)
      NOP                       | IADDIU vi4, vi5, 0x100
      NOP                       | IOR vi2, vi2, vi9
      NOP                       | IOR vi9, vi8, vi1
      SUB.xyz vf30, vf31, vf18  | IOR vi9, vi9, vi10
      NOP                       | IADDIU vi8, vi1, 0
      NOP                       | ISW.w vi2, 2(vi12)
      NOP                       | SQ vf25, 11(vi4)
      CLIPw.xyz vf30, vf18      | IADDIU vi12, vi12, 3
      CLIPw.xyz vf30, vf24      | ISUB vi6, vi6, vi13
      NOP                       | XGKICK vi4
      NOP                       | SQ vf20, 1(vi12)
      NOP                       | IADDIU vi4, vi5, 0x10B
      NOP                       | FCAND vi1, 0x3E0
      NOP                       | IADD vi6, vi6, vi1
      NOP                       | IOR vi9, vi9, vi1
      NOP                       | IBGEZ vi6, end
      FTOI4 vf21, vf31          | IADDIU vi9, vi9, 0x7FFF
      NOP                       | IAND vi9, vi9, vi3
      NOP                       | MTIR vi2, vf21.w
      NOP                       | IOR vi2, vi2, vi9
      NOP                       | SQ vf21, 2(vi12)
      NOP                       | ISW.w vi2, 2(vi12)
      NOP                       | XGKICK vi4
      NOP                       | NOP
end:
      NOP[E]                    | NOP
      NOP                       | NOP
start:
      NOP                       | B batch
      NOP                       | NOP
)";

}  // namespace ps2host
