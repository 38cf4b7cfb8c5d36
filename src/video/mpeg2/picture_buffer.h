// One picture store of the video decoder: three 4:2:0 planes padded to whole macroblocks.
#pragma once

#include <vector>

#include "base/types.h"

namespace ps2host {

// One decoded picture in display order, as the decoder hands it out.
struct DecodedPicture {
  u32 width = 0;
  u32 height = 0;
  u32 luma_pitch = 0;
  u32 chroma_pitch = 0;
  std::vector<u8> y;
  std::vector<u8> cb;
  std::vector<u8> cr;
  i64 time_stamp = 0;
  u8 has_time_stamp = 0;
  u32 output_index = 0;
  double frame_rate = 30000.0 / 1001.0;
  u8 progressive = 1;
  u8 top_field_first = 1;
};

// One plane of a buffer as prediction sees it.
struct PlaneView {
  u8* samples;
  u32 width;  // padded
  u32 height;
  u32 pitch;
};

// Where a prediction reads or writes: every `step`-th row from row `parity`.
struct RowPattern {
  u32 step;
  u32 parity;
};

class MpegPictureBuffer {
 public:
  // Keeps the contents when the padded size stays; otherwise grey.
  void Allocate(u32 width, u32 height);
  void CopyTo(DecodedPicture& out, u32 index, double frame_rate) const;
  void Swap(MpegPictureBuffer& other) noexcept;

  // Predicts 16 x `rows` luma samples and the chroma beneath them into `target`, from this buffer.
  // `y0` counts rows of the destination's pattern; `average` blends into what is there.
  void PredictMacroblock(MpegPictureBuffer& target, u32 mb_x, i32 y0, u32 rows, i32 mvx, i32 mvy,
                         RowPattern source, RowPattern destination, bool average) const;

  PlaneView Plane(int index);

  u32 width = 0;
  u32 height = 0;
  u32 padded_width = 0;
  u32 padded_height = 0;
  u32 luma_pitch = 0;
  u32 chroma_pitch = 0;
  std::vector<u8> y;
  std::vector<u8> cb;
  std::vector<u8> cr;
  u64 time_stamp = 0;
  u8 has_time_stamp = 0;
  u8 valid = 0;
  u8 progressive = 1;
  u8 top_field_first = 1;
};

// The prediction of one block of one plane, with half-sample interpolation and the reference
// extended past its edges by repetition.
void PredictPlaneBlock(const PlaneView& source, const PlaneView& destination, i32 x0, i32 y0,
                       u32 width, u32 rows, i32 mvx, i32 mvy, RowPattern source_rows,
                       RowPattern destination_rows, bool average);
// The same, sample by sample with every neighbour clamped on its own: the plain form that the
// whole-row path inside the reference is held to.
void PredictPlaneBlockReference(const PlaneView& source, const PlaneView& destination, i32 x0,
                                i32 y0, u32 width, u32 rows, i32 mvx, i32 mvy,
                                RowPattern source_rows, RowPattern destination_rows, bool average);

// The prediction of a macroblock: 16 x `rows` luma samples at `x0`, `y0` and in each chroma
// plane the 8 x `rows` / 2 beneath them, by half the vector; what PredictPlaneBlock gives plane by
// plane.
void PredictMacroblockPlanes(const PlaneView (&source)[3], const PlaneView (&destination)[3],
                             i32 x0, i32 y0, u32 rows, i32 mvx, i32 mvy, RowPattern source_rows,
                             RowPattern destination_rows, bool average);

}  // namespace ps2host
