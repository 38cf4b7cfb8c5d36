/*
 * Walks a GIF packet tag by tag and turns the data behind each tag into GS register writes, in
 * packet order. DecodeGif finds the tags and Decoder expands them according to their format,
 * keeping Q between items as the packed format needs. The other functions reduce the resulting
 * list to what a test wants to compare.
 */
#include "support/kit/gif_decoder.h"

#include <ostream>
#include <stdexcept>

#include "base/text.h"

namespace lifted {
namespace {

using gs::GifReg;
using gs::Reg;

class Decoder {
 public:
  std::vector<DecodedWrite> writes;

  void Packet(const gs::GifTag& tag, Ptr<Quadword> data) {
    // The descriptors repeat for each loop: with 3 loops of 2 registers there are 6 items, and
    // item 5 uses descriptor 1.
    const u32 registers = tag.nloop * tag.RegisterCount();
    const auto descriptor = [&](u32 index) { return tag.Descriptor(index % tag.RegisterCount()); };
    // A quadword of image data is two 64-bit writes of HWREG.
    if (tag.IsImage()) {
      for (u32 i = 0; i < 2 * tag.nloop; ++i) Write(Reg::kHwReg, data.As<u64>()[i]);
    } else if (tag.flg == gs::GifFormat::kRegList) {
      // Here an item is 64 bits, so a quadword holds two, whereas a packed item takes a whole
      // quadword.
      for (u32 i = 0; i < registers; ++i) Listed(descriptor(i), data.As<u64>()[i]);
    } else {
      if (tag.pre) Write(Reg::kPrim, tag.prim);
      for (u32 i = 0; i < registers; ++i) Packed(descriptor(i), {data[i]->low, data[i]->high});
    }
  }

 private:
  void Write(Reg reg, GsValue value) { writes.push_back(Writes(reg, value)); }

  // Descriptors below kAddressData equal the register's number. The rest write nothing, though
  // their item still counts.
  void Listed(GifReg descriptor, u64 value) {
    if (descriptor < GifReg::kAddressData) Write(static_cast<Reg>(descriptor), value);
  }

  void Packed(GifReg descriptor, gs::Quadword data) {
    switch (descriptor) {
      // Packed colour has no Q of its own and takes that of the latest ST.
      case GifReg::kRgbaq: {
        const auto [r, g, b, a] = gs::PackedRgba::Decode(data);
        return Write(Reg::kRgbaq, gs::Rgbaq{r, g, b, a, q_});
      }
      // Q arrives with S and T but belongs to RGBAQ, so it is only stored here.
      case GifReg::kSt: {
        const auto [s, t, q] = gs::PackedStq::Decode(data);
        q_ = q;
        return Write(Reg::kSt, gs::St{s, t});
      }
      case GifReg::kUv: {
        const auto [u, v] = gs::PackedUv::Decode(data);
        return Write(Reg::kUv, gs::Uv{u, v});
      }
      // The adc bit takes part in choosing the register, so the descriptor alone does not tell
      // which one is written.
      case GifReg::kXyzf2:
      case GifReg::kXyzf3: {
        const auto [x, y, z, f, adc] = gs::PackedXyzf::Decode(data);
        return Write(gs::PositionRegister(descriptor, adc), gs::Xyzf{x, y, z, f});
      }
      case GifReg::kXyz2:
      case GifReg::kXyz3: {
        const auto [x, y, z, adc] = gs::PackedXyz::Decode(data);
        return Write(gs::PositionRegister(descriptor, adc), gs::Xyz{x, y, z});
      }
      case GifReg::kFog: return Write(Reg::kFog, gs::Fog{gs::PackedFog::Decode(data).f});
      // The upper half names the register and the lower half is its value.
      case GifReg::kAddressData: return Write(gs::AddressData::Decode(data).reg, data.lo);
      default: return Listed(descriptor, data.lo);
    }
  }

  float q_ = 1;
};

}  // namespace

// A tag's data size leads to the next tag, so the walk must land exactly on the end; overshooting
// throws. Zero quadwords give no writes.
std::vector<DecodedWrite> DecodeGif(Ptr<void> packet, u32 quadwords) {
  Decoder decoder;
  Ptr<Quadword> next = packet.As<Quadword>();
  const Ptr<Quadword> end = next + quadwords;
  while (next < end) {
    const gs::GifTag tag = gs::GifTag::Decode(next->low, next->high);
    decoder.Packet(tag, next + 1);
    next += 1 + tag.DataQuadwords();
  }
  if (next != end) throw std::runtime_error("a GIF tag announces more data than the packet has");
  return decoder.writes;
}

std::vector<u64> ValuesOf(Reg reg, const std::vector<DecodedWrite>& writes) {
  std::vector<u64> values;
  for (const DecodedWrite& write : writes) {
    if (write.reg == reg) values.push_back(write.value);
  }
  return values;
}

std::vector<Reg> RegistersOf(const std::vector<DecodedWrite>& writes) {
  std::vector<Reg> registers;
  for (const DecodedWrite& write : writes) registers.push_back(write.reg);
  return registers;
}

void PrintTo(const DecodedWrite& write, std::ostream* out) {
  *out << ps2host::Format("register 0x%02X = 0x%016llX", static_cast<unsigned>(write.reg),
                          static_cast<unsigned long long>(write.value));
}

}  // namespace lifted
