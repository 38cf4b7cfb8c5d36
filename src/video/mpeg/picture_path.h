// The movie picture on its way to the screen: one published picture, shown in place of the game's
// frames while it is there. Publishing runs on the EE thread; presenting on any thread.
#pragma once

#include <vector>

#include "base/types.h"
#include "video/mpeg2/picture_buffer.h"

namespace ps2gpu {
class Display;
}

namespace ps2host {

void PublishNativeVideoPicture(const DecodedPicture& picture);
void ClearNativeVideoPicture();
// A picture has been published and not cleared since: the host shows the movie itself.
bool NativePictureShown();

// Shows the published picture; false when there is none, and the caller shows the game's frame.
bool PresentNativeVideo(ps2gpu::Display& display);

// The published picture as 0xAARRGGBB pixels, for captures; false when there is none.
bool NativeVideoSize(std::vector<u32>* pixels, u32* width, u32* height);

// The picture's colours: `bgra` puts red in bits 16-23, otherwise in bits 0-7.
void ConvertPictureToPixels(const DecodedPicture& picture, std::vector<u32>& out, bool bgra,
                            u8 alpha, bool nearest);

// Fills the game's picture buffer with `count` macroblocks of 16 x 16 RGBA pixels.
void FillGuestPictureBuffer(const DecodedPicture& picture, u8* dest, u32 count, bool nearest);

// PS2HOST_NATIVE_VIDEO_NEAREST: point-sampled chroma.
bool NativeVideoNearest();

}  // namespace ps2host
