// Builds GIF packets for tests.
#pragma once

#include <functional>
#include <span>
#include <vector>

#include "runtime/gs/registers.h"
#include "runtime/gs/transfer/region.h"

namespace test {

using namespace ps2host::gs;

// A value for each pixel, with (0, 0) at the corner of the area in question.
using PixelRule = std::function<u32(int x, int y)>;

constexpr u32 Rgba(int r, int g, int b, int a) {
  return r | g << 8 | b << 16 | static_cast<u32>(a) << 24;
}

class GifBuilder {
 public:
  const std::vector<u32>& words() const { return words_; }

  GifBuilder& Add(Quadword quadword);
  GifBuilder& Tag(const GifTag& tag) { return Add(tag.ToQuadword()); }

  // One A+D packet.
  GifBuilder& Write(std::initializer_list<AddressData> writes);
  GifBuilder& Write(Reg reg, u64 value) { return Write({{reg, value}}); }
  GifBuilder& Write(Reg reg, const auto& fields)
    requires requires { fields.Encode(); }
  {
    return Write(reg, fields.Encode());
  }

  // A PACKED packet that sets PRIM and loops over `descriptors` for as long as there is data.
  GifBuilder& Packed(const Prim& prim, std::initializer_list<GifReg> descriptors,
                     std::span<const Quadword> data);

  // Padded to whole quadwords.
  GifBuilder& Image(std::span<const u8> bytes);

  // Sets up a transfer and starts it.
  GifBuilder& Transfer(TransferDirection direction, const Region& from, const Region& to);
  GifBuilder& Upload(const Region& to, const PixelRule& pixel);

 private:
  std::vector<u32> words_;
};

}  // namespace test
