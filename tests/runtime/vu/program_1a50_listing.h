// The lit strip program started at 0x1A50, in its two spans. It branches to the vertex pass at
// 0x1350, which transforms, lights, fogs and clip-tests the N vertices of the strip at TOP (four
// qwords each from TOP+2: position, normal, ST with the vertex flag word in w, colour) into the
// output packet at TOP+0x10E (a tag, then STQ, RGBA and XYZF2 with the ADC word for each), kicks
// the first preamble at TOP+0x100 and ends when the last four vertices are all culled. The
// point-light pass at 0x16D0 then adds each light of the count at data 73 (positions at 74-77,
// colours at 78-81) to the colours, and the strip kick at 0x1898 sends the packet. With the
// reflection switch (header qword 0's w) on, each normal (TOP+3+4k) gives new texture
// coordinates, stored over the ST qword of its input record for k = 0..N and copied into the STQ
// qwords of the output records, four at a time and then one at a time; the packet is kicked again
// under header qword 1's tag, after the second preamble at TOP+0x103.
//
// The vertex loop at 0x1408 finishes vertex j, starts j+1, loads for j+1 and j+2 and stores the
// records of j-1 (with the ADC word of j-1, whose cull flag comes from the FCAND at 0x1438); the
// drain at 0x14E0 finishes the last two vertices. The point-light loop at 0x1740 measures vertex
// p-1, converts p-2, lights p-3 and stores p-4; the drain at 0x17B0 completes the last two.
#pragma once

namespace ps2host {

inline constexpr const char* kProgram1A50VertexListing = R"(
      .org 0x1350
vertex_pass:
      NOP                          | XTOP vi5
      NOP                          | LQ vf25, 2(vi5)
      NOP                          | IADDIU vi7, vi5, 2
      NOP                          | ILW.x vi2, 0(vi5)
      NOP                          | IADD vi8, vi0, vi0
      MULAx ACC, vf1, vf25         | LQ vf26, 1(vi7)
      MADDAy ACC, vf2, vf25        | IADDIU vi3, vi0, 0x7FFF
      MADDAz ACC, vf3, vf25        | IAND vi11, vi2, vi3
      MADDw vf31, vf4, vf25        | IADDIU vi3, vi3, 1
      MULAx ACC, vf5, vf26         | IADDIU vi12, vi5, 0x10C
      MADDAy ACC, vf6, vf26        | IADD vi6, vi0, vi0
      MADDz vf22, vf7, vf26        | IADDIU vi7, vi7, 4
      NOP                          | FCSET 0
      NOP                          | LQ vf27, -2(vi7)
      NOP                          | LQ vf28, -1(vi7)
      MAX vf22, vf22, vf24         | LQ vf25, 0(vi7)
      NOP                          | LQ vf26, 1(vi7)
      NOP                          | ISUBIU vi11, vi11, 2
      NOP                          | IADDIU vi13, vi11, 2
      NOP                          | LQ vf12, 20(vi1)
      NOP                          | LOI 1.0
      NOP                          | ILW.w vi10, 0(vi5)
      NOP                          | IADD vi14, vi0, vi0
vertex_loop:
      ADD.xy vf27, vf27, vf17      | NOP
      MULAx ACC, vf8, vf22         | SQ vf20, 1(vi12)
      MADDAy ACC, vf9, vf22        | DIV Q, vf0.w, vf31.w
      MADDz vf20, vf10, vf22       | NOP
      MULAx ACC, vf5, vf26         | NOP
      MADDAy ACC, vf6, vf26        | MTIR vi2, vf21.w
      MADDz vf22, vf7, vf26        | FCAND vi1, 0x3E0
      MULz.w vf20, vf0, vf17       | SQ vf29, 0(vi12)
      MULAz.w ACC, vf0, vf12       | IADDIU vi7, vi7, 0x4
      MULq.xyz vf31, vf31, Q       | IOR vi9, vi9, vi1
      MULq.xyz vf29, vf27, Q       | IADD vi6, vi0, vi1
      MADDq.w vf31, vf12, Q        | LQ vf26, 1(vi7)
      MAX vf22, vf22, vf24         | IADDIU vi9, vi9, 0x7fff
      ADD.xyz vf20, vf20, vf11     | IAND vi9, vi9, vi3
      SUB.xyz vf30, vf31, vf18     | IOR vi9, vi9, vi14
      MINI.w vf31, vf31, vf19      | IOR vi2, vi2, vi9
      MULAx ACC, vf1, vf25         | SQ vf21, 2(vi12)
      MUL vf20, vf20, vf28         | LQ vf27, -2(vi7)
      MADDAy ACC, vf2, vf25        | LQ vf28, -1(vi7)
      MAX.w vf31, vf31, vf24       | IOR vi9, vi8, vi6
      MADDAz ACC, vf3, vf25        | ILW.w vi14, -6(vi7)
      MINI vf20, vf20, vf19        | IOR vi8, vi0, vi6
      CLIPw.xyz vf30, vf18         | ISUBIU vi11, vi11, 0x1
      FTOI4 vf21, vf31             | ISW.w vi2, 2(vi12)
      MADDw vf31, vf4, vf25        | IADDIU vi12, vi12, 0x3
      FTOI0 vf20, vf20             | IBNE vi11, vi0, vertex_loop
      CLIPw.xyz vf30, vf24         | LQ vf25, 0(vi7)
vertex_drain:
      ADD.xy vf27, vf27, vf17      | NOP
      MULAx ACC, vf8, vf22         | DIV Q, vf0.w, vf31.w
      MADDAy ACC, vf9, vf22        | SQ vf20, 1(vi12)
      MADDz vf20, vf10, vf22       | IADDIU vi7, vi7, 0x4
      MULAx ACC, vf5, vf26         | SQ vf21, 2(vi12)
      MADDAy ACC, vf6, vf26        | SQ vf29, 0(vi12)
      MADDz vf22, vf7, vf26        | FCAND vi1, 0x3E0
      ADD.xyz vf20, vf20, vf11     | MTIR vi2, vf21.w
      MULq.xyz vf31, vf31, Q       | IOR vi9, vi9, vi1
      MULAz.w ACC, vf0, vf12       | IADDIU vi9, vi9, 0x7fff
      MADDq.w vf31, vf12, Q        | IADD vi6, vi6, vi1
      MULz.w vf20, vf0, vf17       | IAND vi9, vi9, vi3
      SUB.xyz vf30, vf31, vf18     | IOR vi9, vi9, vi14
      MUL vf20, vf20, vf28         | IOR vi2, vi2, vi9
      MINI.w vf31, vf31, vf19      | IOR vi9, vi1, vi8
      MULq.xyz vf29, vf27, Q       | ILW.w vi14, -6(vi7)
      CLIPw.xyz vf30, vf18         | IOR vi8, vi0, vi1
      CLIPw.xyz vf30, vf24         | ISW.w vi2, 2(vi12)
      MAX.w vf31, vf31, vf24       | IADDIU vi12, vi12, 0x3
      MULAx ACC, vf1, vf25         | LQ vf27, -2(vi7)
      MADDAy ACC, vf2, vf25        | LQ vf28, -1(vi7)
      MADDAz ACC, vf3, vf25        | SQ vf29, 0(vi12)
      FTOI4 vf21, vf31             | FCAND vi1, 0x3E0
      MADDw vf31, vf4, vf25        | IADD vi6, vi6, vi1
      MINI vf20, vf20, vf19        | IOR vi9, vi9, vi1
      MAX vf22, vf22, vf24         | IADDIU vi9, vi9, 0x7fff
      ADD.xy vf27, vf27, vf17      | SQ vf21, 2(vi12)
      NOP                          | DIV Q, vf0.w, vf31.w
      FTOI0 vf20, vf20             | MTIR vi2, vf21.w
      NOP                          | LQ vf25, 0(vi5)
      MULAx ACC, vf8, vf22         | IAND vi9, vi9, vi3
      NOP                          | IOR vi9, vi9, vi14
      MADDAy ACC, vf9, vf22        | SQ vf20, 1(vi12)
      MADDz vf20, vf10, vf22       | IADDIU vi4, vi5, 0x100
      MULAz.w ACC, vf0, vf12       | IOR vi2, vi2, vi9
      MULq.xyz vf31, vf31, Q       | IOR vi9, vi1, vi8
      MADDq.w vf31, vf12, Q        | NOP
      ADD.xyz vf20, vf20, vf11     | IOR vi8, vi0, vi1
      MULz.w vf20, vf0, vf17       | ISW.w vi2, 2(vi12)
      SUB.xyz vf30, vf31, vf18     | SQ vf25, 14(vi4)
      MINI.w vf31, vf31, vf19      | IADDIU vi12, vi12, 0x3
      MULq.xyz vf29, vf27, Q       | ISUB vi6, vi6, vi13
      MUL vf20, vf20, vf28         | NOP
      CLIPw.xyz vf30, vf18         | NOP
      CLIPw.xyz vf30, vf24         | IADDIU vi8, vi4, 0xe
      MAX.w vf31, vf31, vf24       | XGKICK vi4
      MINI vf20, vf20, vf19        | SQ vf29, 0(vi12)
      NOP                          | NOP
      NOP                          | FCAND vi1, 0x3E0
      FTOI4 vf21, vf31             | IADD vi6, vi6, vi1
      NOP                          | IOR vi9, vi9, vi1
      NOP                          | IBGEZ vi6, 0x1a40
      NOP                          | IADDIU vi9, vi9, 0x7fff
      FTOI0 vf20, vf20             | MTIR vi2, vf21.w
      NOP                          | IAND vi9, vi9, vi3
      NOP                          | SQ vf21, 2(vi12)
      NOP                          | IOR vi2, vi2, vi9
      NOP                          | SQ vf20, 1(vi12)
      NOP                          | ISW.w vi2, 2(vi12)
      NOP                          | ILW.w vi11, 73(vi0)
      NOP                          | IADDIU vi1, vi0, 0x4a
      NOP                          | IADDIU vi2, vi0, 0x4e
light_head:
      NOP                          | IBLEZ vi11, 0x1898
      NOP                          | LQ vf25, -2(vi5)
      NOP                          | LQI vf13, (vi1++)
      NOP                          | IADDIU vi3, vi5, 0x10D
      NOP                          | IADDIU vi7, vi5, 0x7FFE
      NOP                          | LQI vf14, (vi2++)
      SUB.xyz vf20, vf13, vf25     | LQ vf26, 0(vi3)
      NOP                          | ISUBIU vi12, vi13, 0
      NOP                          | IADDIU vi7, vi7, 4
      NOP                          | LQ vf25, 0(vi7)
      NOP                          | ESADD P, vf20
      NOP                          | IADDIU vi3, vi3, 3
      NOP                          | NOP
      NOP                          | NOP
light_loop:
      ADD vf28, vf24, vf27         | NOP
      SUB.w vf21, vf0, vf21        | IADDIU vi7, vi7, 4
      SUB.xyz vf20, vf13, vf25     | NOP
      MINI vf30, vf29, vf19        | NOP
      ITOF0 vf27, vf26             | NOP
      MULw.xyz vf22, vf14, vf21    | LQ vf25, 0(vi7)
      NOP                          | LQ vf26, 0(vi3)
      FTOI0 vf30, vf30             | MFP.w vf21, P
      MINI.w vf23, vf22, vf24      | ESADD P, vf20
      MAX.xyz vf23, vf22, vf24     | ISUBIU vi12, vi12, 1
      NOP                          | NOP
      MUL.w vf21, vf21, vf13       | SQ vf30, -9(vi3)
      NOP                          | IBGEZ vi12, light_loop
      ADD vf29, vf28, vf23         | IADDIU vi3, vi3, 3
light_drain:
      ADD vf28, vf24, vf27         | NOP
      SUB.w vf21, vf0, vf21        | NOP
      SUB.xyz vf20, vf13, vf25     | NOP
      MINI vf30, vf29, vf19        | NOP
      ITOF0 vf27, vf26             | NOP
      MULw.xyz vf22, vf14, vf21    | NOP
      NOP                          | NOP
      FTOI0 vf30, vf30             | NOP
      MINI.w vf23, vf22, vf24      | NOP
      MAX.xyz vf23, vf22, vf24     | NOP
      NOP                          | NOP
      NOP                          | SQ vf30, -9(vi3)
      NOP                          | NOP
      ADD vf29, vf28, vf23         | IADDIU vi3, vi3, 3
      NOP                          | NOP
      NOP                          | NOP
      NOP                          | NOP
      MINI vf30, vf29, vf19        | NOP
      NOP                          | NOP
      NOP                          | NOP
      NOP                          | NOP
      FTOI0 vf30, vf30             | NOP
      NOP                          | ISUBIU vi11, vi11, 1
      NOP                          | NOP
      NOP                          | B light_head
      NOP                          | SQ vf30, -9(vi3)
)";

inline constexpr const char* kProgram1A50TailListing = R"(
      .org 0x1898
strip_kick:
      NOP                          | XGKICK vi8
      NOP                          | LQ vf31, 1(vi5)
      NOP                          | IBLEZ vi10, end
      NOP                          | LQ vf13, 32(vi0)
      NOP                          | LQ vf14, 33(vi0)
      NOP                          | LQ vf15, 34(vi0)
      NOP                          | LQ vf16, 35(vi0)
      NOP                          | LQ vf26, 3(vi5)
      NOP                          | IADDIU vi7, vi5, 3
      NOP                          | IADDIU vi3, vi5, 4
      NOP                          | IADDIU vi12, vi13, 0
      NOP                          | IADDIU vi4, vi4, 3
      NOP                          | SQ vf31, 11(vi4)
      NOP                          | LOI 2.0
      ADDi.z vf22, vf0, I          | LOI 1.0
reflection:
      ADDAi.xy ACC, vf0, I         | IADDIU vi3, vi3, 4
      MADDAx ACC, vf13, vf26       | ISUBIU vi12, vi12, 1
      MADDAy ACC, vf14, vf26       | NOP
      MADDz.xy vf22, vf15, vf26    | IADDIU vi7, vi7, 4
      NOP                          | LQ vf26, 0(vi7)
      NOP                          | NOP
      NOP                          | IBGEZ vi12, reflection
      NOP                          | SQ vf22, -4(vi3)
      NOP                          | IADDIU vi12, vi13, 0
      NOP                          | IADDIU vi11, vi0, 3
      NOP                          | IAND vi14, vi12, vi11
      NOP                          | ISUB vi12, vi12, vi14
      NOP                          | IADDIU vi3, vi5, 4
      NOP                          | IADDIU vi6, vi5, 0x10F
      NOP                          | XGKICK vi4
      NOP                          | NOP
copy_fours:
      NOP                          | IBLEZ vi12, copy_ones
      NOP                          | LQ vf25, 0(vi3)
      NOP                          | LQ vf26, 4(vi3)
      NOP                          | LQ vf27, 8(vi3)
      NOP                          | LQ vf28, 12(vi3)
      NOP                          | SQ vf25, 0(vi6)
      NOP                          | SQ vf26, 3(vi6)
      NOP                          | SQ vf27, 6(vi6)
      NOP                          | SQ vf28, 9(vi6)
      NOP                          | ISUBIU vi12, vi12, 4
      NOP                          | IADDIU vi3, vi3, 16
      NOP                          | B copy_fours
      NOP                          | IADDIU vi6, vi6, 12
copy_ones:
      NOP                          | IBLEZ vi14, final_kick
      NOP                          | IADDIU vi3, vi3, 4
      NOP                          | LQ vf25, -4(vi3)
      NOP                          | ISUBIU vi14, vi14, 1
      NOP                          | IADDIU vi6, vi6, 3
      NOP                          | B copy_ones
      NOP                          | SQ vf25, -3(vi6)
final_kick:
      NOP                          | XGKICK vi8
      NOP                          | NOP
end:
      NOP[E]                       | IADD vi9, vi0, vi0
      NOP                          | IADD vi1, vi0, vi0
start:
      NOP                          | B 0x1350
      NOP                          | NOP
)";

}  // namespace ps2host
