/*
 * Holds one published movie picture behind a mutex and turns decoded pictures into pixels.
 * Publishing copies the picture into the slot and then raises an atomic flag; readers test the
 * flag, copy the picture out under the lock and present or convert that copy, so a slow conversion
 * does not hold up the publisher. Filling the game's buffer uses the same conversion but works on
 * the picture passed in, not on the slot.
 */
#include "video/mpeg/picture_path.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "gpu/display/display.h"

namespace ps2host {
namespace {

// `mutex` guards `picture`; `published` is atomic so that the common case of no picture is
// answered without the lock.
struct PublishedVideoPicture {
  DecodedPicture picture;
  std::atomic<bool> published{false};
  std::mutex mutex;
};

PublishedVideoPicture slot;

bool Showable(const DecodedPicture& picture) {
  return picture.width >= 2 && picture.height >= 2 && !picture.y.empty() && !picture.cb.empty() &&
         !picture.cr.empty();
}

// A copy of the published picture, or false.
bool CopyPublished(DecodedPicture& copy) {
  if (!slot.published.load(std::memory_order_acquire)) return false;
  std::lock_guard lock(slot.mutex);
  // The flag is tested again because a clear may have come between the first test and the lock.
  if (!slot.published.load(std::memory_order_relaxed) || !Showable(slot.picture)) return false;
  copy = slot.picture;
  return true;
}

// The sum carries one fraction bit, dropped by the shift. Callers add 1 beforehand, which makes
// the shift round to nearest.
u8 Clamp(i32 sum) {
  if (sum < 0) return 0;
  const i32 value = sum >> 1;
  return static_cast<u8>(value > 254 ? 255 : value);
}

// Video-range YCbCr to RGB with factors in 128ths; shifting by 6 instead of 7 leaves the fraction
// bit for Clamp. For y = 235 and neutral chroma, 219 * 149 >> 6 = 509, plus 1 is 510, halved to
// 255.
u32 Pixel(i32 y, i32 cb, i32 cr, bool bgra, u8 alpha) {
  const i32 l = ((std::max(y, 16) - 16) * 149) >> 6;
  const i32 cbd = cb - 128, crd = cr - 128;
  const u32 r = Clamp(l + ((crd * 204) >> 6) + 1);
  const u32 g = Clamp(l + ((cbd * -50) >> 6) + ((crd * -104) >> 6) + 1);
  const u32 b = Clamp(l + ((cbd * 258) >> 6) + 1);
  return u32{alpha} << 24 | g << 8 | (bgra ? r << 16 | b : b << 16 | r);
}

// The two chroma rows or columns that a luma row or column lies between, and the weight of the
// second of them, out of 4.
struct Between {
  u32 first, second, weight;
};

// Rows and columns follow the same rule. Row 1 gives chroma 0 and 1 with weight 1 (3:1), row 2 the
// same pair with weight 3 (1:3), row 3 moves on to 1 and 2. The first and last rows have weight 0
// and use one sample; `second` is bounded so that it stays inside the plane.
Between ChromaBetween(u32 at, u32 size) {
  if (at == 0) return {0, 0, 0};
  const u32 first = (at - 1) >> 1;
  const u32 second = std::min(first + 1, ((size + 1) >> 1) - 1);
  const u32 weight = at == size - 1 ? 0 : (at - 1) % 2 ? 3 : 1;
  return {first, second, weight};
}

}  // namespace

bool NativeVideoNearest() {
  const char* value = std::getenv("PS2HOST_NATIVE_VIDEO_NEAREST");
  return value && (std::strcmp(value, "1") == 0 || std::strcmp(value, "on") == 0);
}

void PublishNativeVideoPicture(const DecodedPicture& picture) {
  if (picture.width <= 1 || picture.height <= 1 || picture.y.empty() || picture.cb.empty() ||
      picture.cr.empty()) {
    // A picture that cannot be shown leaves the earlier one published.
    return;
  }
  {
    std::lock_guard lock(slot.mutex);
    slot.picture = picture;
  }
  // Raised only after the copy is complete, so the first picture is not announced before it is
  // there.
  slot.published.store(true, std::memory_order_release);
}

void ClearNativeVideoPicture() {
  // The flag goes down before the lock is taken: new readers turn back at once, and one already
  // waiting for the lock sees it in its second test.
  slot.published.store(false, std::memory_order_release);
  std::lock_guard lock(slot.mutex);
  slot.picture = DecodedPicture{};
}

bool NativePictureShown() { return slot.published.load(std::memory_order_acquire); }

bool PresentNativeVideo(ps2gpu::Display& display) {
  DecodedPicture copy;
  if (!CopyPublished(copy)) return false;
  const bool nearest = NativeVideoNearest();
  // The display is offered the planes first; if it returns false, the picture is converted here
  // and presented as packed pixels.
  if (display.PresentVideo(copy.y.data(), copy.luma_pitch, copy.cb.data(), copy.cr.data(),
                           copy.chroma_pitch, copy.width, copy.height, nearest)) {
    return true;
  }
  std::vector<u32> pixels;
  ConvertPictureToPixels(copy, pixels, true, 0xFF, nearest);
  if (pixels.empty()) return false;
  return display.PresentPicture(pixels.data(), copy.width, copy.height);
}

bool NativeVideoSize(std::vector<u32>* pixels, u32* width, u32* height) {
  if (!pixels || !width || !height) return false;
  DecodedPicture copy;
  if (!CopyPublished(copy)) return false;
  // Width and height are stored even if the conversion yields no pixels, so callers must go by the
  // return value.
  ConvertPictureToPixels(copy, *pixels, true, 0xFF, NativeVideoNearest());
  *width = copy.width;
  *height = copy.height;
  return !pixels->empty();
}

void ConvertPictureToPixels(const DecodedPicture& picture, std::vector<u32>& out, bool bgra,
                            u8 alpha, bool nearest) {
  const u32 width = picture.width, height = picture.height;
  const u32 chroma_rows = (height + 1) / 2, chroma_columns = (width + 1) / 2;
  // The last row needs only its visible bytes, not a full pitch: 5 x 3 luma with pitch 8 needs 8 *
  // 2 + 5 = 21. Zero sizes are tested first because `height - 1` would wrap. On failure `out` is
  // emptied, which callers take as the error.
  if (width == 0 || height == 0 ||
      picture.y.size() < size_t{picture.luma_pitch} * (height - 1) + width ||
      picture.cb.size() < size_t{picture.chroma_pitch} * (chroma_rows - 1) + chroma_columns ||
      picture.cr.size() < size_t{picture.chroma_pitch} * (chroma_rows - 1) + chroma_columns) {
    out.clear();
    return;
  }
  out.resize(size_t{width} * height);
  const u32 pitch = picture.chroma_pitch;
  for (u32 y = 0; y < height; ++y) {
    const u8* luma = picture.y.data() + size_t{y} * picture.luma_pitch;
    u32* row = out.data() + size_t{y} * width;
    if (nearest) {
      const u8* cb = picture.cb.data() + size_t{y >> 1} * pitch;
      const u8* cr = picture.cr.data() + size_t{y >> 1} * pitch;
      for (u32 x = 0; x < width; ++x) row[x] = Pixel(luma[x], cb[x >> 1], cr[x >> 1], bgra, alpha);
      continue;
    }
    const Between v = ChromaBetween(y, height);
    for (u32 x = 0; x < width; ++x) {
      const Between h = ChromaBetween(x, width);
      // Both directions weigh out of 4, so the total is 16 and the 8 rounds. With 100 above, 116
      // below and a vertical weight of 1: (400 * 3 + 464 + 8) >> 4 = 104.
      const auto sample = [&](const std::vector<u8>& plane) {
        const auto at = [&](u32 r, u32 c) { return i32{plane[size_t{r} * pitch + c]}; };
        const i32 top = at(v.first, h.first) * static_cast<i32>(4 - h.weight) +
                        at(v.first, h.second) * static_cast<i32>(h.weight);
        const i32 bottom = at(v.second, h.first) * static_cast<i32>(4 - h.weight) +
                           at(v.second, h.second) * static_cast<i32>(h.weight);
        return (top * static_cast<i32>(4 - v.weight) + bottom * static_cast<i32>(v.weight) + 8) >>
               4;
      };
      row[x] = Pixel(luma[x], sample(picture.cb), sample(picture.cr), bgra, alpha);
    }
  }
}

void FillGuestPictureBuffer(const DecodedPicture& picture, u8* dest, u32 count, bool nearest) {
  if (!dest || count == 0 || picture.width == 0 || picture.height == 0) return;
  std::vector<u32> pixels;
  ConvertPictureToPixels(picture, pixels, false, 0x80, nearest);
  if (pixels.empty()) return;
  // Partial macroblocks count as whole ones. A 20 x 20 picture has 2 x 2, and the clamping below
  // repeats column 19 and row 19 into the rest. `dest` must hold 1024 bytes for each macroblock
  // written.
  const u32 columns = (picture.width + 15) >> 4, rows = (picture.height + 15) >> 4;
  const u32 macroblocks = std::min(columns * rows, count);
  for (u32 m = 0; m < macroblocks; ++m) {
    const u32 row0 = m / columns * 16, column0 = m % columns * 16;
    for (u32 r = 0; r < 16; ++r) {
      const u32 row = std::min(row0 + r, picture.height - 1);
      for (u32 c = 0; c < 16; ++c) {
        const u32 column = std::min(column0 + c, picture.width - 1);
        // Each macroblock's 256 pixels are contiguous: macroblock 1, row 2, column 3 lands at byte
        // 4 * (256 + 32 + 3) = 1164.
        std::memcpy(dest + 4 * (size_t{m} * 256 + r * 16 + c),
                    &pixels[size_t{row} * picture.width + column], 4);
      }
    }
  }
}

}  // namespace ps2host
