// The numbers of the GS's general registers and the addresses of its privileged ones. Any thread.
#pragma once

#include "base/types.h"

namespace ps2host::gs {

// A general register. A packet may name any 8-bit number; those not listed mean nothing.
enum class Reg : u8 {
  kPrim = 0x00,
  kRgbaq = 0x01,
  kSt = 0x02,
  kUv = 0x03,
  kXyzf2 = 0x04,
  kXyz2 = 0x05,
  kTex0_1 = 0x06,
  kTex0_2 = 0x07,
  kClamp_1 = 0x08,
  kClamp_2 = 0x09,
  kFog = 0x0A,
  kXyzf3 = 0x0C,
  kXyz3 = 0x0D,
  kTex1_1 = 0x14,
  kTex1_2 = 0x15,
  kTex2_1 = 0x16,
  kTex2_2 = 0x17,
  kXyOffset_1 = 0x18,
  kXyOffset_2 = 0x19,
  kPrModeCont = 0x1A,
  kPrMode = 0x1B,
  kTexClut = 0x1C,
  kScanMsk = 0x22,
  kMipTbp1_1 = 0x34,
  kMipTbp1_2 = 0x35,
  kMipTbp2_1 = 0x36,
  kMipTbp2_2 = 0x37,
  kTexa = 0x3B,
  kFogCol = 0x3D,
  kTexFlush = 0x3F,
  kScissor_1 = 0x40,
  kScissor_2 = 0x41,
  kAlpha_1 = 0x42,
  kAlpha_2 = 0x43,
  kDimx = 0x44,
  kDthe = 0x45,
  kColClamp = 0x46,
  kTest_1 = 0x47,
  kTest_2 = 0x48,
  kPabe = 0x49,
  kFba_1 = 0x4A,
  kFba_2 = 0x4B,
  kFrame_1 = 0x4C,
  kFrame_2 = 0x4D,
  kZbuf_1 = 0x4E,
  kZbuf_2 = 0x4F,
  kBitBltBuf = 0x50,
  kTrxPos = 0x51,
  kTrxReg = 0x52,
  kTrxDir = 0x53,
  kHwReg = 0x54,
  kSignal = 0x60,
  kFinish = 0x61,
  kLabel = 0x62,

  // The port's own registers: parameters for a GPU effect, and the write that runs it.
  kFirstEffectParameter = 0x70,
  kRunEffect = 0x7E,
};

inline constexpr u32 kEffectParameterCount = 14;

constexpr Reg EffectParameter(u32 index) {
  return static_cast<Reg>(static_cast<u32>(Reg::kFirstEffectParameter) + index);
}

// The register of drawing context `context` (0 or 1), given that of the first context.
constexpr Reg InContext(Reg first, u32 context) {
  return static_cast<Reg>(static_cast<u32>(first) + context);
}

// Guest addresses of the privileged registers.
namespace privileged {
inline constexpr u32 kBase = 0x12000000;
inline constexpr u32 kPmode = kBase + 0x0000;
inline constexpr u32 kSmode1 = kBase + 0x0010;
inline constexpr u32 kSmode2 = kBase + 0x0020;
inline constexpr u32 kDispFb1 = kBase + 0x0070;
inline constexpr u32 kDisplay1 = kBase + 0x0080;
inline constexpr u32 kDispFb2 = kBase + 0x0090;
inline constexpr u32 kDisplay2 = kBase + 0x00A0;
inline constexpr u32 kExtBuf = kBase + 0x00B0;
inline constexpr u32 kExtData = kBase + 0x00C0;
inline constexpr u32 kExtWrite = kBase + 0x00D0;
inline constexpr u32 kBgColor = kBase + 0x00E0;
inline constexpr u32 kCsr = kBase + 0x1000;
inline constexpr u32 kImr = kBase + 0x1010;
inline constexpr u32 kBusDir = kBase + 0x1040;
inline constexpr u32 kSigLblId = kBase + 0x1080;

// The GS decodes only the low 16 bits of an address.
constexpr u32 Canonical(u32 address) { return kBase | (address & 0xFFFF); }
}  // namespace privileged

}  // namespace ps2host::gs
