// Texture archives as the disc has them, and the images in them.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

// One image: its TEX0 says where its pixels and its colour table go in the GS's memory.
struct TextureImage : Record {
  FIELD(0x00, size, u32);         // The next image of a run follows at this distance.
  FIELD(0x04, clut_offset, u32);  // From the pixels; for the indexed formats only.
  FIELD(0x10, tex0, u64);
  FIELD(0x10, tbp0_half, u16);
  FIELD(0x18, clut_word, u32);  // bits 21-31: the number of colour tables less one
  FIELD(0x20, pixels, u8[]);
};

// A directory of the images' offsets from the archive's start, one entry of 16 bytes each.
struct TextureArchive : Record {
  FIELD(0x04, image_count, u32);
  FIELD(0x10, directory, Quadword[]);
};

}  // namespace lifted
