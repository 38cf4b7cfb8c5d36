/*
 * Stores one 4:2:0 picture as three planes and moves samples out of it, either whole to the caller
 * or as predictions into another buffer. Allocate sets the padded sizes and pitches on which the
 * copies and plane views rely, so it has to run first. Predictions pass through plane views, and
 * source and target may be the same buffer when a second field refers to the first.
 */
#include "video/mpeg2/picture_buffer.h"

#include <immintrin.h>

#include <cstring>
#include <utility>

namespace ps2host {

// Sizes are rounded up to whole macroblocks: 1920 x 1080 is stored as 1920 x 1088. An unchanged
// padded size keeps the old samples, though the visible size is still updated. New planes start as
// video black, luma 16 and chroma 128.
void MpegPictureBuffer::Allocate(u32 new_width, u32 new_height) {
  width = new_width;
  height = new_height;
  const u32 new_padded_width = (new_width + 15) & ~15u;
  const u32 new_padded_height = (new_height + 15) & ~15u;
  if (new_padded_width == padded_width && new_padded_height == padded_height &&
      y.size() == size_t{padded_width} * padded_height) {
    return;
  }
  padded_width = new_padded_width;
  padded_height = new_padded_height;
  luma_pitch = padded_width;
  chroma_pitch = padded_width / 2;
  y.assign(size_t{padded_width} * padded_height, 16);
  cb.assign(size_t{chroma_pitch} * (padded_height / 2), 128);
  cr.assign(size_t{chroma_pitch} * (padded_height / 2), 128);
}

namespace {

// A plane into the caller's picture in 64-byte steps of plain moves: on some plane sizes the
// library's copy was far slower.
void CopyPlane(std::vector<u8>& to, const std::vector<u8>& from) {
  to.resize(from.size());
  const u8* source = from.data();
  u8* destination = to.data();
  const size_t size = from.size();
  size_t at = 0;
  for (; at + 64 <= size; at += 64) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + at));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + at + 16));
    const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + at + 32));
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + at + 48));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(destination + at), a);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(destination + at + 16), b);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(destination + at + 32), c);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(destination + at + 48), d);
  }
  // Planes sized by Allocate are multiples of 64 bytes, since even the smallest chroma plane is 8
  // x 8, and leave no tail.
  if (at < size) std::memcpy(destination + at, source + at, size - at);
}

}  // namespace

// The planes go out with their padding, so a reader must step by pitch and stop at width and
// height.
void MpegPictureBuffer::CopyTo(DecodedPicture& out, u32 index, double frame_rate) const {
  out.width = width;
  out.height = height;
  out.luma_pitch = luma_pitch;
  out.chroma_pitch = chroma_pitch;
  CopyPlane(out.y, y);
  CopyPlane(out.cb, cb);
  CopyPlane(out.cr, cr);
  out.time_stamp = static_cast<i64>(time_stamp);
  out.has_time_stamp = has_time_stamp;
  out.output_index = index;
  out.frame_rate = frame_rate;
  out.progressive = progressive;
  out.top_field_first = top_field_first;
}

void MpegPictureBuffer::Swap(MpegPictureBuffer& other) noexcept { std::swap(*this, other); }

// The view spans the padded area and points into the vectors, so it must not outlive an Allocate
// that resizes them.
PlaneView MpegPictureBuffer::Plane(int index) {
  if (index == 0) return {y.data(), padded_width, padded_height, luma_pitch};
  return {(index == 1 ? cb : cr).data(), padded_width / 2, padded_height / 2, chroma_pitch};
}

void MpegPictureBuffer::PredictMacroblock(MpegPictureBuffer& target, u32 mb_x, i32 y0, u32 rows,
                                          i32 mvx, i32 mvy, RowPattern source,
                                          RowPattern destination, bool average) const {
  // Plane is not const, as its views also serve for writing to a target; hence the cast for the
  // source.
  auto& self = const_cast<MpegPictureBuffer&>(*this);
  const PlaneView from[3] = {self.Plane(0), self.Plane(1), self.Plane(2)};
  const PlaneView to[3] = {target.Plane(0), target.Plane(1), target.Plane(2)};
  PredictMacroblockPlanes(from, to, static_cast<i32>(16 * mb_x), y0, rows, mvx, mvy, source,
                          destination, average);
}

}  // namespace ps2host
