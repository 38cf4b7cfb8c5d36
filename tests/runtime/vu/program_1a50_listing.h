// The strip kick, the reflection pass and the end of the lit strip program started at 0x1A50
// (0x1898-0x1A48), and its start at 0x1A50, which branches to the vertex pass at 0x1350. VI05 holds
// TOP, VI13 the vertex count N, VI10 the reflection switch, VI04 TOP+0x100 and VI08 TOP+0x10E, the
// output packet. With the switch on, each normal (TOP+3+4k) gives new texture coordinates, stored
// over the ST qword of its input record for k = 0..N, then copied into the STQ qwords of the output
// records, four at a time and then one at a time, and the packet is kicked again under header
// qword 1's tag, after the second preamble at TOP+0x103.
#pragma once

namespace ps2host {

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
      NOP                          | IADDIU vi11, vi0, 3
      NOP                          | IAND vi14, vi13, vi11
      NOP                          | ISUB vi12, vi13, vi14
      NOP                          | IADDIU vi3, vi5, 4
      NOP                          | IADDIU vi6, vi5, 0x10F
      NOP                          | NOP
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
