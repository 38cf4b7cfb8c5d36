/*
 * Appends GIF packets to one growing list of 32-bit words, each packet a tag followed by its data.
 * Everything ends in Add except image data, which is copied in behind its tag. Each call returns
 * the builder, so calls chain, and their order is the order in which the GS receives them.
 */
#include "support/gs/gif_builder.h"

#include <cstring>

namespace test {

GifBuilder& GifBuilder::Add(Quadword quadword) {
  for (const u32 word : quadword.Words()) words_.push_back(word);
  return *this;
}

GifBuilder& GifBuilder::Write(std::initializer_list<AddressData> writes) {
  Tag({.nloop = static_cast<u32>(writes.size()),
       .eop = true,
       .nreg = 1,
       .regs = GifRegs({GifReg::kAddressData})});
  for (const AddressData& write : writes) Add(write.Encode());
  return *this;
}

GifBuilder& GifBuilder::Packed(const Prim& prim, std::initializer_list<GifReg> descriptors,
                               std::span<const Quadword> data) {
  // Whole loops only: 10 quadwords over 5 descriptors give nloop 2. The data must be a multiple of
  // the descriptors, since a remainder would be appended without being counted.
  Tag({.nloop = static_cast<u32>(data.size() / descriptors.size()),
       .eop = true,
       .pre = true,
       .prim = static_cast<u32>(prim.Encode()),
       .nreg = static_cast<u32>(descriptors.size()),
       .regs = GifRegs(descriptors)});
  for (const Quadword quadword : data) Add(quadword);
  return *this;
}

GifBuilder& GifBuilder::Image(std::span<const u8> bytes) {
  const u32 quadwords = static_cast<u32>((bytes.size() + 15) / 16);
  Tag({.nloop = quadwords, .eop = true, .flg = GifFormat::kImage});
  const size_t first = words_.size();
  // The new words are zero, which pads the last quadword: 20 bytes take 2 quadwords, the last 12
  // bytes zero.
  words_.resize(first + quadwords * kWordsPerQuadword);
  if (!bytes.empty()) std::memcpy(&words_[first], bytes.data(), bytes.size());
  return *this;
}

GifBuilder& GifBuilder::Transfer(TransferDirection direction, const Region& from,
                                 const Region& to) {
  const BitBltBuf buffers{from.base, from.buffer_width, from.psm, to.base, to.buffer_width, to.psm};
  // TRXDIR comes last because writing it starts the transfer with the other three registers as
  // they then stand.
  return Write({{Reg::kBitBltBuf, buffers.Encode()},
                {Reg::kTrxPos, TrxPos{from.x, from.y, to.x, to.y}.Encode()},
                {Reg::kTrxReg, TrxReg{to.width, to.height}.Encode()},
                {Reg::kTrxDir, TrxDir{direction}.Encode()}});
}

GifBuilder& GifBuilder::Upload(const Region& to, const PixelRule& pixel) {
  const u32 bits = ValueBits(to.psm);
  std::vector<u8> bytes((to.width * to.height * bits + 7) / 8);
  size_t at = 0;
  for (u32 y = 0; y < to.height; ++y) {
    for (u32 x = 0; x < to.width; ++x) {
      const u32 value = pixel(x, y);
      // Packs four bits at a time, low bits first, so 4-bit pixels share a byte (the first in its
      // low half) and 24-bit ones take three bytes with no gap.
      for (u32 bit = 0; bit < bits; bit += 4, at += 4)
        bytes[at / 8] |= (value >> bit & 0xF) << at % 8;
    }
  }
  return Transfer(TransferDirection::kHostToLocal, {}, to).Image(bytes);
}

}  // namespace test
