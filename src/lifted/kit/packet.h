// Packets in guest memory: DMA tags, VIF codes, GIF tags and GS registers by name.
//
//   PacketWriter packet(buffer);
//   packet.Registers({{gs::Reg::kAlpha_1, kAdditive}, {gs::Reg::kTex0_1, texture}});
//   const gs::Prim line{.type = gs::PrimType::kLine};
//   packet.Gif(PackedTag(2, {gs::GifReg::kRgbaq, gs::GifReg::kXyzf2}, line));
//   packet.Copy(colour);
//   ...
//   KickGifPacket(buffer, packet.Quadwords());
//
// The register types are those of the runtime's GS, and so cut each field to its width. Where the
// game lets a value spill into the next field, say so with a shift.
#pragma once

#include <initializer_list>

#include "lifted/kit/floats.h"
#include "lifted/kit/quadword.h"
#include "runtime/gs/registers/gif_tag.h"
#include "runtime/gs/registers/numbers.h"
#include "runtime/gs/registers/packed.h"
#include "runtime/gs/registers/pixel.h"
#include "runtime/gs/registers/texture.h"
#include "runtime/gs/registers/transfer.h"
#include "runtime/gs/registers/vertex.h"
#include "runtime/kernel/dma/registers.h"
#include "runtime/kernel/vif1/vif_code.h"

namespace lifted {

namespace gs = ps2host::gs;
using ps2host::DmaTagId;
using ps2host::UnpackFormat;
using ps2host::VifCode;

// ---- DMA tags

struct DmaTag {
  DmaTagId id;
  u32 quadwords = 0;
  Ptr<void> address = nullptr;
  bool interrupt = false;

  // The tag's first word; the second is `address`.
  constexpr u32 Head() const {
    return (quadwords & 0xFFFF) | static_cast<u32>(id) << 28 | u32{interrupt} << 31;
  }
  constexpr u64 Encode() const { return u64{address.address} << 32 | Head(); }
};

// A tag that is already in a chain, for reading and patching.
struct DmaTagRecord : Record {
  SIZE(16);
  FIELD(0x0, head, u32);
  FIELD(0x0, quadwords, u16);
  FIELD(0x0, tag, u64);
  FIELD(0x4, address, Ptr<void>);
  FIELD(0x8, vif_codes, u32[2]);

  DmaTagId Id() const { return ps2host::DmaTag{head}.Id(); }
};

// ---- GIF tags. Each of these ends its transfer (EOP); clear `eop` on one that does not.

using GifDescriptors = std::initializer_list<gs::GifReg>;

constexpr gs::GifTag PackedTag(u32 loops, GifDescriptors descriptors) {
  return {.nloop = loops,
          .eop = true,
          .nreg = static_cast<u32>(descriptors.size()),
          .regs = gs::GifRegs(descriptors)};
}

// The same, setting PRIM first.
constexpr gs::GifTag PackedTag(u32 loops, GifDescriptors descriptors, gs::Prim prim) {
  gs::GifTag tag = PackedTag(loops, descriptors);
  tag.pre = true;
  tag.prim = static_cast<u32>(prim.Encode());
  return tag;
}

constexpr gs::GifTag AddressDataTag(u32 count) {
  return PackedTag(count, {gs::GifReg::kAddressData});
}

constexpr gs::GifTag ImageTag(u32 quadwords) {
  return {.nloop = quadwords, .eop = true, .flg = gs::GifFormat::kImage};
}

// ---- GS registers

// A register's contents, given as one of the register types or as the word itself.
struct GsValue {
  template <class T>
  constexpr GsValue(const T& value) {
    if constexpr (requires { value.Encode(); }) {
      word = value.Encode();
    } else {
      word = value;
    }
  }
  u64 word;
};

struct GsWrite {
  gs::Reg reg;
  GsValue value;
};

// ---- The writer

// A cursor that stores what it is given and moves on. It knows no end: the game's buffers have
// none.
class PacketWriter {
 public:
  explicit PacketWriter(Ptr<void> start) : start_(start), cursor_(start) {}

  Ptr<void> start() const { return start_; }
  Ptr<void> cursor() const { return cursor_; }
  u32 Quadwords() const { return static_cast<u32>(BytesBetween(start_, cursor_)) / 16; }

  // Moves over `count` values without writing, and returns where they lie, for filling in later.
  template <class T = Quadword>
  Ptr<T> Skip(u32 count = 1) {
    const Ptr<T> skipped = cursor_.As<T>();
    cursor_ = skipped + count;
    return skipped;
  }

  void Word(u32 word) { *Skip<u32>() = word; }
  void Doubleword(GsValue value) { *Skip<u64>() = value.word; }
  void Words(u32 x, u32 y, u32 z, u32 w) { Put(Quad::FromWords(x, y, z, w)); }
  void Floats(F32 x, F32 y, F32 z, F32 w) { Words(x.bits, y.bits, z.bits, w.bits); }
  void Put(Quad value);
  void Copy(Ptr<void> from, u32 quadwords = 1);

  // With the two VIF codes that travel in the tag's upper half.
  Ptr<DmaTagRecord> Dma(DmaTag tag, VifCode first = {}, VifCode second = {});
  void Vif(VifCode code) { Word(code); }

  void Gif(const gs::GifTag& tag) { Put({tag.Encode(), tag.regs}); }

  // One A+D quadword; and a whole A+D packet, tag included.
  void Register(gs::Reg reg, GsValue value) { Put({value.word, static_cast<u64>(reg)}); }
  void Registers(std::initializer_list<GsWrite> writes);

  // PACKED vertex data. The game keeps depth and fog as the words in which they are sent: shifted
  // left by four, with ADC in bit 15 of the fog word.
  void Stq(F32 s, F32 t, F32 q = 1.0f) { Floats(s, t, q, 0.0f); }
  void Uv(u32 u, u32 v) { Words(u, v, 0, 0); }
  void Rgba(u32 r, u32 g, u32 b, u32 a) { Words(r, g, b, a); }
  void Position(u32 x, u32 y, u32 depth_word, u32 fog_word = 0) {
    Words(x, y, depth_word, fog_word);
  }

 private:
  Ptr<void> start_;
  Ptr<void> cursor_;
};

inline constexpr u32 kNoDrawingKick = 0x8000;  // ADC, in a position's fourth word

}  // namespace lifted
