// What the box, the font and the loading screens share when they draw: the wait for the GIF, the
// picture uploads, the usual blend and the record of one textured quad.
#pragma once

#include "lifted/hud/message_box/records.h"
#include "lifted/kit/hardware.h"
#include "lifted/kit/packet.h"
#include "lifted/render/registers/routines.h"
#include "lifted/sdk/gs/routines.h"
#include "lifted/sdk/kernel/routines.h"

namespace lifted {
namespace message_box {

inline constexpr u32 kPathsActive = 3u << 10;  // GIF_STAT APATH

// Until what was sent has left the DMA channel and every GIF path, so that an area of the GS's
// memory that it reads can be written again.
inline void WaitForGif() {
  do {
    LoopHead();
  } while (hw::GifChannel->Busy() || (hw::GifStatus & kPathsActive) != 0);
}

// A picture into the GS's memory by the GS library's transfer, the cache written back first.
inline void UploadPicture(Ptr<ImageUploadPacket> transfer, i32 block, i32 buffer_width,
                          gs::Psm format, i32 width, i32 height, Ptr<void> pixels) {
  BuildImageUploadPacket(transfer, block, buffer_width, format, 0, 0, width, height);
  FlushCache(0);
  SendImageUpload(transfer, pixels);
}

// (source - destination) x source alpha + destination, in ALPHA_1 or ALPHA_2.
inline void SetTranslucentBlend(i32 gs_context = 1) {
  using enum gs::BlendColour;
  SetAlphaBlend(kSource, kDestination, gs::BlendFactor::kSourceAlpha, kDestination, 0, gs_context);
}

// The two corners and the texture coordinates of one sprite, as the textured drawers take them.
struct GlyphQuad : Record {
  SIZE(0x30);
  FIELD(0x00, vertices, FlatVertexPair);
  FIELD(0x20, coordinates, TexCoordPair);
};

}  // namespace message_box
}  // namespace lifted
