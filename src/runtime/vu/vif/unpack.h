// One UNPACK in progress: expands packed vectors into quadwords of VU data memory as their words
// arrive. The scalar path (unpack.cpp) is the reference for the SIMD one (unpack_simd.cpp).
// Used by its stream's thread.
#pragma once

#include <array>
#include <span>

#include "runtime/vu/vif/registers.h"

namespace ps2host {

class VifUnpack {
 public:
  VifUnpack();

  // `registers` and `memory` are used until the last vector is written. An empty `memory`, like a
  // format without a name, takes the data and writes nothing.
  void Begin(VifCode code, u32 address, VifRegisters& registers,
             std::span<lifted::VuVector> memory);

  void FeedUnpackWord(u32 word);
  void FeedWords(std::span<const u32> words);

  bool scalar_only;  // PS2HOST_VIF_SCALAR

 private:
  bool Complete() const { return unpackWritten >= unpackNum; }
  bool IsFilling() const { return regs_->cl < regs_->wl; }
  u32 VectorBytes() const { return VectorBits(unpackFormat) / 8; }
  // Of vector `n`, before wrapping.
  u32 Destination(u32 n) const;

  lifted::VuVector DecodeVector(const u8* bytes) const;
  void WriteVector(const lifted::VuVector& v, bool hasData);
  void WriteFillVectors();
  // Both convert whole vectors while there are any, and return the bytes that they used.
  size_t UnpackScalar(std::span<const u8> bytes);
  size_t UnpackData(std::span<const u8> bytes);
  void KeepPartial(std::span<const u8> bytes);

  VifRegisters* regs_ = nullptr;
  std::span<lifted::VuVector> memory_;

  u32 unpackAddress = 0;
  UnpackFormat unpackFormat = UnpackFormat::kS_32;
  u32 unpackNum = 0;  // fill vectors included
  u32 unpackWritten = 0;
  bool unpackMasked = false;
  bool unpackUnsigned = false;
  // The start of a vector whose other bytes have not arrived yet.
  std::array<u8, 24> partial{};
  size_t partialFill = 0;
};

}  // namespace ps2host
