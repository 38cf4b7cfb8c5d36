/*
 * Works out what the display registers show and turns it into a picture. One choice of read
 * circuit serves both the frame buffer and the picture size, so the two agree. Pixels are read
 * from GS memory through a region, reordered to blue in the low byte, and can then be wrapped in a
 * BMP file without further conversion.
 */
#include "runtime/gs/display.h"

#include <cstring>

#include "runtime/gs/colour.h"

namespace ps2host::gs {
namespace {

constexpr u32 kMaxPictureExtent = 1024;
constexpr u32 kUsualWidth = 640;
constexpr u32 kUsualHeight = 448;

struct Circuit {
  u64 dispfb;
  u64 display;
};

// Circuit 2 goes first if both are enabled. If neither is, a circuit with a nonzero DISPFB still
// counts, in the same order.
std::optional<Circuit> ShownCircuit(const DisplayRegisters& registers) {
  const Circuit first{registers.dispfb1, registers.display1};
  const Circuit second{registers.dispfb2, registers.display2};
  const Pmode pmode = Pmode::Decode(registers.pmode);
  if (pmode.en2) return second;
  if (pmode.en1) return first;
  if (second.dispfb != 0) return second;
  if (first.dispfb != 0) return first;
  return std::nullopt;
}

// Both arguments are the register's, so one less than they mean.
u32 Extent(u32 size, u32 magnification, u32 fallback) {
  // A DW of 2559 with a MAGH of 3 gives 2560 / 4 = 640. A magnification larger than the size gives
  // 0, which takes the fallback like anything above the limit.
  const u32 extent = (size + 1) / (magnification + 1);
  return extent == 0 || extent > kMaxPictureExtent ? fallback : extent;
}

u32 ToBgra(u32 pixel, Psm psm) {
  // A 16-bit pixel loses its alpha bit here and ends up with alpha 0; the wider formats keep their
  // top byte.
  const Colour colour = Colour::Unpack(Is16BitColour(psm) ? WidenRgb16(pixel) : pixel);
  return Colour{colour.b, colour.g, colour.r, colour.a}.Pack();
}

// All of the file's header but the "BM" that precedes it.
struct BmpHeader {
  // Begins at byte 2 of the file. With the two letters inside the struct, the compiler would pad
  // them to align this field.
  u32 file_bytes;
  u32 reserved = 0;
  u32 pixel_offset;
  u32 info_bytes = 40;
  i32 width;
  i32 height;  // Negative for rows from the top.
  u16 planes = 1;
  u16 bits_per_pixel = 32;
  u32 compression = 0;
  u32 pixel_bytes;
  u32 resolution_and_palette[4] = {};
};
// The 14 bytes of the file header and the 40 of the info header, less the two letters.
static_assert(sizeof(BmpHeader) == 52);

}  // namespace

std::optional<DispFb> ShownFrameBuffer(const DisplayRegisters& registers) {
  const std::optional<Circuit> circuit = ShownCircuit(registers);
  if (!circuit) return std::nullopt;
  const DispFb buffer = DispFb::Decode(circuit->dispfb);
  // A buffer of width 0 cannot be addressed, so it counts as nothing shown.
  return buffer.fbw != 0 ? std::optional(buffer) : std::nullopt;
}

PictureSize ShownPictureSize(const DisplayRegisters& registers) {
  const std::optional<Circuit> circuit = ShownCircuit(registers);
  const Display display = Display::Decode(circuit ? circuit->display : registers.display1);
  const u32 height = Extent(display.dh, display.magv, kUsualHeight);
  return {.width = Extent(display.dw, display.magh, kUsualWidth),
          .height = height,
          .rows = Smode2::Decode(registers.smode2).FieldMode() ? height / 2 : height};
}

void ReadPicture(const LocalMemory& memory, const Region& region, u32 height,
                 std::vector<u32>& pixels) {
  const PixelBuffer buffer = region.Buffer();
  // A region of 224 rows in a picture of 448 gives 2, so rows 0 and 1 both show the region's
  // first. `height` must be a whole multiple of the region's: a smaller one makes this 0, by which
  // the loop divides, and a remainder reads past the region's last row.
  const u32 repeat = height / std::max(region.height, 1u);
  pixels.resize(size_t{region.width} * height);
  auto out = pixels.begin();
  for (u32 row = 0; row < height; ++row) {
    const u32 y = region.y + row / repeat;
    for (u32 column = 0; column < region.width; ++column) {
      *out++ = ToBgra(buffer.Read(memory, region.x + column, y), region.psm);
    }
  }
}

std::vector<u8> EncodeBmp(std::span<const u32> pixels, u32 width, u32 height) {
  std::vector<u8> file = {'B', 'M'};
  const size_t header_offset = file.size();
  const u32 pixel_offset = static_cast<u32>(header_offset + sizeof(BmpHeader));
  // `pixels` must hold exactly `width` x `height` entries, as the header's sizes are not compared
  // with it. Rows need no padding, since four bytes per pixel already meet BMP's alignment.
  const u32 pixel_bytes = static_cast<u32>(pixels.size_bytes());
  file.resize(pixel_offset + pixel_bytes);
  // Byte 2 is not aligned for the header's fields, hence the unaligned store.
  StoreUnaligned(&file[header_offset], BmpHeader{.file_bytes = pixel_offset + pixel_bytes,
                                                 .pixel_offset = pixel_offset,
                                                 .width = static_cast<i32>(width),
                                                 .height = -static_cast<i32>(height),
                                                 .pixel_bytes = pixel_bytes});
  // An empty picture may have no data to copy from.
  if (pixel_bytes != 0) std::memcpy(file.data() + pixel_offset, pixels.data(), pixel_bytes);
  return file;
}

}  // namespace ps2host::gs
