// The GS packet writers. Each fills the quadword at the cursor and returns the cursor past it.
// The fields are OR-ed in unmasked, so a value wider than its field runs into the next one.
#include "lifted/system/movie/routines.h"

namespace lifted {

namespace {

struct Field {
  u32 value;
  u32 shift;
};

u64 Pack(std::initializer_list<Field> fields) {
  u64 packed = 0;
  // Widening to 64 bits comes before the shift, so a field can sit above bit 31; shifting a plain
  // u32 by 32, as q needs in PutRgbaq, would be undefined. Shifts must stay below 64.
  for (const Field& field : fields) packed |= u64{field.value} << field.shift;
  return packed;
}

enum GsRegister : u32 {
  kPrim = 0x00,
  kRgbaq = 0x01,
  kUv = 0x03,
  kXyz2 = 0x05,
  kTex0 = 0x06,
  kClamp = 0x08,
  kTex1 = 0x14,
  kXyOffset = 0x18,
  kPrModeCont = 0x1A,
  kPrMode = 0x1B,
  kTexFlush = 0x3F,
  kScissor = 0x40,
  kTest = 0x47,
  kFrame = 0x4C,
  kBitBltBuf = 0x50,
  kTrxPos = 0x51,
  kTrxReg = 0x52,
  kTrxDir = 0x53,
};

}  // namespace

// The value fills the low eight bytes and the register number the next word, the layout the GIF
// expects for an A+D descriptor. The caller must have 16 bytes free at the cursor, since the room
// is not checked.
Ptr<u8> PutGsRegister::Body(Ptr<u8> cursor, u32 number, u64 value) {
  const Ptr<u32> words = cursor.As<u32>();
  *cursor.As<u64>() = value;
  words[2] = number;
  words[3] = 0;
  return cursor + 16;
}

Ptr<u8> PutGifTag::Body(Ptr<u8> cursor, u64 regs, u32 nreg, u32 flg, u32 prim, u32 pre, u32 eop,
                        u32 nloop) {
  const Ptr<u32> words = cursor.As<u32>();
  // An nloop of 6 with eop 1 gives 0x8006; nloop must stay below 0x8000 to leave bit 15 to eop.
  words[0] = nloop | eop << 15;
  // This word is bits 32 to 63 of the tag, so pre lands at bit 46 and nreg at bit 60. An nreg of
  // 16 shifts out to 0, which the GIF reads as 16.
  words[1] = pre << 14 | prim << 15 | flg << 26 | nreg << 28;
  words[2] = static_cast<u32>(regs);
  words[3] = static_cast<u32>(regs >> 32);
  return cursor + 16;
}

// Only the lower half of the quadword is written.
Ptr<u8> PutDmaTag::Body(Ptr<u8> cursor, u32 spr, u32 address, u32 irq, u32 id, u32 pce, u64 qwc) {
  *cursor.As<u64>() =
      qwc | Pack({{pce, 26}, {id, 28}, {irq, 31}, {address & 0xFFFFFFF0, 32}, {spr, 63}});
  // The cursor still moves a full quadword, so the upper eight bytes keep what the buffer held. In
  // the written half, spr shares bit 63 with the address's top bit.
  return cursor + 16;
}

// The write itself triggers the flush, whatever the data, hence the 0.
Ptr<u8> PutTexFlush::Body(Ptr<u8> cursor) { return PutGsRegister(cursor, kTexFlush, 0); }

Ptr<u8> PutTex1::Body(Ptr<u8> cursor, u32 lcm, u32 mxl, u32 mmag, u32 mmin, u32 mtba, u32 l,
                      u32 k) {
  return PutGsRegister(
      cursor, kTex1, Pack({{lcm, 0}, {mxl, 2}, {mmag, 5}, {mmin, 6}, {mtba, 9}, {l, 19}, {k, 32}}));
}

Ptr<u8> PutTex0::Body(Ptr<u8> cursor, u32 tbp0, u32 tbw, u32 psm, u32 tw, u32 th, u32 tcc, u32 tfx,
                      u32 cbp, u32 cpsm, u32 csm, u32 csa, u32 cld) {
  // th straddles the two 32-bit halves: 9, for a height of 512, sets bits 30 and 33.
  return PutGsRegister(cursor, kTex0,
                       Pack({{tbp0, 0},
                             {tbw, 14},
                             {psm, 20},
                             {tw, 26},
                             {th, 30},
                             {tcc, 34},
                             {tfx, 35},
                             {cbp, 37},
                             {cpsm, 51},
                             {csm, 55},
                             {csa, 56},
                             {cld, 61}}));
}

Ptr<u8> PutPrim::Body(Ptr<u8> cursor, u32 prim, u32 iip, u32 tme, u32 fge, u32 abe, u32 aa1,
                      u32 fst, u32 ctxt, u32 fix) {
  return PutGsRegister(cursor, kPrim,
                       Pack({{prim, 0},
                             {iip, 3},
                             {tme, 4},
                             {fge, 5},
                             {abe, 6},
                             {aa1, 7},
                             {fst, 8},
                             {ctxt, 9},
                             {fix, 10}}));
}

Ptr<u8> PutUv::Body(Ptr<u8> cursor, u32 u, u32 v) {
  return PutGsRegister(cursor, kUv, Pack({{u, 0}, {v, 16}}));
}

Ptr<u8> PutRgbaq::Body(Ptr<u8> cursor, u32 r, u32 g, u32 b, u32 a, u32 q) {
  // q is the bit pattern of a float, not an integer: 1.0 is passed as 0x3F800000.
  return PutGsRegister(cursor, kRgbaq, Pack({{r, 0}, {g, 8}, {b, 16}, {a, 24}, {q, 32}}));
}

// An X above 0xFFFF spills into Y.
Ptr<u8> PutXyz2::Body(Ptr<u8> cursor, u32 x, u32 y, u32 z) {
  // Writing this register submits the vertex, so its colour and texture coordinates must come
  // earlier in the packet.
  return PutGsRegister(cursor, kXyz2, Pack({{x, 0}, {y, 16}, {z, 32}}));
}

Ptr<u8> PutFrame::Body(Ptr<u8> cursor, u32 fbp, u32 fbw, u32 psm, u32 fbmsk) {
  return PutGsRegister(cursor, kFrame, Pack({{fbp, 0}, {fbw, 16}, {psm, 24}, {fbmsk, 32}}));
}

Ptr<u8> PutTest::Body(Ptr<u8> cursor, u32 ate, u32 atst, u32 aref, u32 afail, u32 date, u32 datm,
                      u32 zte, u32 ztst) {
  return PutGsRegister(cursor, kTest,
                       Pack({{ate, 0},
                             {atst, 1},
                             {aref, 4},
                             {afail, 12},
                             {date, 14},
                             {datm, 15},
                             {zte, 16},
                             {ztst, 17}}));
}

// The bounds come in pairs by axis, not by corner, and are inclusive: a width of 640 from 0 takes
// x1 = 639.
Ptr<u8> PutScissor::Body(Ptr<u8> cursor, u32 x0, u32 x1, u32 y0, u32 y1) {
  return PutGsRegister(cursor, kScissor, Pack({{x0, 0}, {x1, 16}, {y0, 32}, {y1, 48}}));
}

Ptr<u8> PutXyOffset::Body(Ptr<u8> cursor, u32 x, u32 y) {
  // Here y starts at bit 32, not at bit 16 as in PutXyz2.
  return PutGsRegister(cursor, kXyOffset, Pack({{x, 0}, {y, 32}}));
}

// With ac 1 the GS takes the drawing attributes from PRIM, with 0 from PRMODE.
Ptr<u8> PutPrModeCont::Body(Ptr<u8> cursor, u32 ac) {
  return PutGsRegister(cursor, kPrModeCont, Pack({{ac, 0}}));
}

// The attributes keep their PutPrim positions; bits 0 to 2, the primitive type there, stay 0.
Ptr<u8> PutPrMode::Body(Ptr<u8> cursor, u32 iip, u32 tme, u32 fge, u32 abe, u32 aa1, u32 fst,
                        u32 ctxt, u32 fix) {
  return PutGsRegister(
      cursor, kPrMode,
      Pack({{iip, 3}, {tme, 4}, {fge, 5}, {abe, 6}, {aa1, 7}, {fst, 8}, {ctxt, 9}, {fix, 10}}));
}

Ptr<u8> PutClamp::Body(Ptr<u8> cursor, u32 wms, u32 wmt, u32 minu, u32 maxu, u32 minv, u32 maxv) {
  return PutGsRegister(cursor, kClamp,
                       Pack({{wms, 0}, {wmt, 2}, {minu, 4}, {maxu, 14}, {minv, 24}, {maxv, 34}}));
}

Ptr<u8> PutBitBltBuf::Body(Ptr<u8> cursor, u32 dbp, u32 dbw, u32 dpsm) {
  // Only the destination half is filled; the source fields stay 0.
  return PutGsRegister(cursor, kBitBltBuf, Pack({{dbp, 32}, {dbw, 48}, {dpsm, 56}}));
}

Ptr<u8> PutTrxPos::Body(Ptr<u8> cursor, u32 dir, u32 x, u32 y) {
  return PutGsRegister(cursor, kTrxPos, Pack({{dir, 59}, {x, 32}, {y, 48}}));
}

Ptr<u8> PutTrxReg::Body(Ptr<u8> cursor, u32 width, u32 height) {
  return PutGsRegister(cursor, kTrxReg, Pack({{width, 0}, {height, 32}}));
}

// This write starts the transfer, so the buffer, position and size registers must be set before
// it.
Ptr<u8> PutTrxDir::Body(Ptr<u8> cursor, u32 direction) {
  return PutGsRegister(cursor, kTrxDir, Pack({{direction, 0}}));
}

}  // namespace lifted
