#include "video/mpeg2/picture_buffer.h"

#include <utility>

namespace ps2host {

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

void MpegPictureBuffer::CopyTo(DecodedPicture& out, u32 index, double frame_rate) const {
  out.width = width;
  out.height = height;
  out.luma_pitch = luma_pitch;
  out.chroma_pitch = chroma_pitch;
  out.y.assign(y.begin(), y.end());
  out.cb.assign(cb.begin(), cb.end());
  out.cr.assign(cr.begin(), cr.end());
  out.time_stamp = static_cast<i64>(time_stamp);
  out.has_time_stamp = has_time_stamp;
  out.output_index = index;
  out.frame_rate = frame_rate;
  out.progressive = progressive;
  out.top_field_first = top_field_first;
}

void MpegPictureBuffer::Swap(MpegPictureBuffer& other) noexcept { std::swap(*this, other); }

PlaneView MpegPictureBuffer::Plane(int index) {
  if (index == 0) return {y.data(), padded_width, padded_height, luma_pitch};
  return {(index == 1 ? cb : cr).data(), padded_width / 2, padded_height / 2, chroma_pitch};
}

void MpegPictureBuffer::PredictMacroblock(MpegPictureBuffer& target, u32 mb_x, i32 y0, u32 rows,
                                          i32 mvx, i32 mvy, RowPattern source,
                                          RowPattern destination, bool average) const {
  auto& self = const_cast<MpegPictureBuffer&>(*this);
  const PlaneView from[3] = {self.Plane(0), self.Plane(1), self.Plane(2)};
  const PlaneView to[3] = {target.Plane(0), target.Plane(1), target.Plane(2)};
  PredictMacroblockPlanes(from, to, static_cast<i32>(16 * mb_x), y0, rows, mvx, mvy, source,
                          destination, average);
}

}  // namespace ps2host
