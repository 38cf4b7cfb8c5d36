// The textured vertex program started at 0x1590 (119 pairs from 0x11E8): a branch to the batch's
// set-up at 0x11E8, the vertex loop at 0x12C8, the same pass as the program at 0x1000, and the end,
// which kicks the game's packet at TOP+256 and then the vertex packet at TOP+270. It keeps the
// transform and the constants that an earlier program left in VF01-VF04, VF18 and VF24.
#pragma once

#include <string>

#include "runtime/vu/textured_pass_listing.h"

namespace ps2host {

// Assembly text for one strip, drawn with registers that must already be set. The set-up turns TOP
// into input and output pointers, masks the vertex count out of the header and begins the first
// transform; the spliced kTexturedPassListing continues from those registers, and the closing span
// finishes the vertices still in flight and kicks both packets. Addresses follow from pair counts:
// 16 pairs of set-up put the spliced pass at 0x1268, and the entry branch is the last two of the
// 119 pairs, at 0x11E8 + 117 * 8 = 0x1590. Adding or removing a pair moves that start address.
inline const std::string kTexturedBatchListing = std::string(R"(
      .org 0x11E8
batch:
      NOP                       | XTOP vi5
      NOP                       | LQ vf25, 2(vi5)
      NOP                       | IADDIU vi7, vi5, 2
      NOP                       | ILW.x vi2, 0(vi5)
      NOP                       | IADDIU vi8, vi0, 0
      MULAx ACC, vf1, vf25      | NOP
      MADDAy ACC, vf2, vf25     | IADDIU vi3, vi0, 0x7FFF
      MADDAz ACC, vf3, vf25     | IAND vi11, vi2, vi3
      MADDw vf31, vf4, vf25     | IADDIU vi3, vi3, 1
      NOP                       | IADDIU vi12, vi5, 0x10C
      NOP                       | IADDIU vi6, vi0, 0
      NOP                       | IADDIU vi7, vi7, 4
      NOP                       | FCSET 0
      NOP                       | LQ vf27, -2(vi7)
      NOP                       | LQ vf28, -1(vi7)
      NOP                       | LQ vf25, 0(vi7)
)") + kTexturedPassListing + R"(
      NOP                       | IADDIU vi9, vi9, 0x7FFF
      NOP                       | IADD vi6, vi6, vi1
      NOP                       | IAND vi9, vi9, vi3
      SUB.xyz vf30, vf31, vf18  | IOR vi9, vi9, vi14
      NOP                       | IOR vi2, vi2, vi9
      NOP                       | IOR vi9, vi1, vi8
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
      NOP                       | LQ vf25, 0(vi5)
      NOP                       | IAND vi9, vi9, vi3
      NOP                       | IOR vi9, vi9, vi14
      NOP                       | SQ vf20, 1(vi12)
      NOP                       | IADDIU vi4, vi5, 0x100
      NOP                       | IOR vi2, vi2, vi9
      MULq.xyz vf31, vf31, Q    | IOR vi9, vi1, vi8
      NOP                       | NOP
      NOP                       | IADDIU vi8, vi1, 0
      NOP                       | ISW.w vi2, 2(vi12)
      SUB.xyz vf30, vf31, vf18  | SQ vf25, 14(vi4)
      NOP                       | IADDIU vi12, vi12, 3
      MULq.xyz vf29, vf27, Q    | ISUB vi6, vi6, vi13
      NOP                       | NOP
      CLIPw.xyz vf30, vf18      | NOP
      CLIPw.xyz vf30, vf24      | IADDIU vi8, vi4, 14
      NOP                       | XGKICK vi4
      NOP                       | SQ vf29, 0(vi12)
      NOP                       | NOP
      NOP                       | FCAND vi1, 0x3E0
      FTOI4 vf21, vf31          | IADD vi6, vi6, vi1
      NOP                       | IOR vi9, vi9, vi1
      NOP                       | NOP
      NOP                       | IADDIU vi9, vi9, 0x7FFF
      NOP                       | MTIR vi2, vf21.w
      NOP                       | IAND vi9, vi9, vi3
      NOP                       | SQ vf21, 2(vi12)
      NOP                       | IOR vi2, vi2, vi9
      NOP                       | SQ vf20, 1(vi12)
      NOP                       | ISW.w vi2, 2(vi12)
      NOP                       | XGKICK vi8
      NOP                       | NOP
      NOP[E]                    | IADDIU vi9, vi0, 0
      NOP                       | IADDIU vi1, vi0, 0
start:
      NOP                       | B batch
      NOP                       | NOP
)";

}  // namespace ps2host
