/*
 * Finds the 64-bit word that stores a register, by register number for the drawing registers and
 * by address for the display ones. Both lookups return a pointer into the object itself, through
 * which a caller can read or write, and which is valid only while that object lives. Neither
 * decodes a value or acts on a write.
 */
#include "runtime/gs/register_file.h"

namespace ps2host::gs {

u64* RegisterFile::Find(Reg reg) {
  // clang-format off
  switch (reg) {
    // Each `_1` and `_2` pair is one register of the two drawing contexts, at index 0 and 1:
    // `kTest_2` gives `contexts[1].test`. Crossing a pair would let one context's settings change
    // the other's.
    case Reg::kTex0_1:     return &contexts[0].tex0;
    case Reg::kTex0_2:     return &contexts[1].tex0;
    case Reg::kClamp_1:    return &contexts[0].clamp;
    case Reg::kClamp_2:    return &contexts[1].clamp;
    case Reg::kTex1_1:     return &contexts[0].tex1;
    case Reg::kTex1_2:     return &contexts[1].tex1;
    case Reg::kXyOffset_1: return &contexts[0].xyoffset;
    case Reg::kXyOffset_2: return &contexts[1].xyoffset;
    case Reg::kMipTbp1_1:  return &contexts[0].miptbp1;
    case Reg::kMipTbp1_2:  return &contexts[1].miptbp1;
    case Reg::kMipTbp2_1:  return &contexts[0].miptbp2;
    case Reg::kMipTbp2_2:  return &contexts[1].miptbp2;
    case Reg::kScissor_1:  return &contexts[0].scissor;
    case Reg::kScissor_2:  return &contexts[1].scissor;
    case Reg::kAlpha_1:    return &contexts[0].alpha;
    case Reg::kAlpha_2:    return &contexts[1].alpha;
    case Reg::kTest_1:     return &contexts[0].test;
    case Reg::kTest_2:     return &contexts[1].test;
    case Reg::kFba_1:      return &contexts[0].fba;
    case Reg::kFba_2:      return &contexts[1].fba;
    case Reg::kFrame_1:    return &contexts[0].frame;
    case Reg::kFrame_2:    return &contexts[1].frame;
    case Reg::kZbuf_1:     return &contexts[0].zbuf;
    case Reg::kZbuf_2:     return &contexts[1].zbuf;
    // From here on a single word serves both contexts. `kPrim` and `kPrMode` keep separate words,
    // so storing one leaves the other as it was.
    case Reg::kPrim:       return &primitive.prim;
    case Reg::kPrModeCont: return &primitive.prmodecont;
    case Reg::kPrMode:     return &primitive.prmode;
    case Reg::kTexClut:    return &texclut;
    case Reg::kTexa:       return &texa;
    case Reg::kFogCol:     return &fogcol;
    case Reg::kDthe:       return &dthe;
    case Reg::kColClamp:   return &colclamp;
    case Reg::kPabe:       return &pabe;
    case Reg::kBitBltBuf:  return &bitbltbuf;
    case Reg::kTrxPos:     return &trxpos;
    case Reg::kTrxReg:     return &trxreg;
    // Callers must check for null, the result for any register without a case above.
    default:              return nullptr;
  }
  // clang-format on
}

// Matches on the canonical address, so that all addresses `Canonical` makes equal reach the same
// word.
u64* DisplayRegisters::Find(u32 address) {
  // clang-format off
  switch (privileged::Canonical(address)) {
    case privileged::kPmode:    return &pmode;
    case privileged::kSmode2:   return &smode2;
    case privileged::kDispFb1:  return &dispfb1;
    case privileged::kDisplay1: return &display1;
    case privileged::kDispFb2:  return &dispfb2;
    case privileged::kDisplay2: return &display2;
    case privileged::kBgColor:  return &bgcolor;
    default:                    return nullptr;
  }
  // clang-format on
}

}  // namespace ps2host::gs
