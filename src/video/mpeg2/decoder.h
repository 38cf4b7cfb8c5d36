// The host video decoder: turns an MPEG-1 or MPEG-2 video elementary stream (4:2:0, not scalable)
// into pictures in display order. One thread at a time.
#pragma once

#include <array>
#include <deque>
#include <vector>

#include "base/types.h"
#include "video/mpeg2/bit_reader.h"
#include "video/mpeg2/coefficients.h"
#include "video/mpeg2/idct.h"
#include "video/mpeg2/picture_buffer.h"

namespace ps2host {

// The largest picture that the decoder takes: the highest level of MPEG-2.
constexpr u32 kMaxVideoWidth = 1920;
constexpr u32 kMaxVideoHeight = 1152;

// Whether a start code's value is that of a slice.
inline bool IsSlice(u32 code) { return code >= 0x01 && code <= 0xAF; }

class MpegVideoDecoder {
 public:
  MpegVideoDecoder();

  void Reset();

  // Appends stream bytes; a time stamp belongs to the first picture that starts in them or later.
  void Feed(const u8* data, u64 size, u64 time_stamp, bool has_time_stamp);
  void Append(const u8* data, u64 size);

  // The next picture in display order, or false when the input runs out first. With `flush` the
  // input is taken to end at its last byte.
  bool NextPicture(DecodedPicture& out, bool flush);

  bool end_of_sequence() const { return end_of_sequence_ != 0; }
  bool refused() const { return refused_; }
  u64 buffered() const { return input_.size() - scan_; }

 private:
  struct TimeStampEntry {
    u64 offset;
    u64 time_stamp;
  };

  // Per macroblock.
  struct Macroblock {
    u32 x = 0;
    u32 y = 0;
    u32 flags = 0;
    u32 motion_type = 2;
    bool field_dct = false;
  };

  // The picture being decoded and the buffers it uses.
  struct PictureContext {
    MpegPictureBuffer* target;
    MpegPictureBuffer* forward;
    MpegPictureBuffer* backward;
    u32 macroblocks;
    u32 parity;  // of a field picture
    bool second_field;
  };

  // Stream layer.
  i64 FindStartCode(u64 from) const;
  void Compact();
  void Deliver(MpegPictureBuffer& buffer, DecodedPicture& out);
  void ParseSequenceHeader(MpegBitReader& bits);
  void ParseExtension(MpegBitReader& bits);
  void CheckSequence();
  void ResetPictureCoding();

  // Picture layer.
  bool DecodePicture(const u8* data, u64 size, u64 offset, DecodedPicture& out);
  void TakeTimeStamp(u64 offset, MpegPictureBuffer& buffer);

  // Slice and macroblock layers.
  void DecodeSlices(MpegBitReader& bits, const PictureContext& picture);
  void DecodeSlice(MpegBitReader& bits, u32 code, const PictureContext& picture);
  void SetQuantiserScale(u32 code);
  void ResetDcPredictors();
  void PredictSkipped(const PictureContext& picture, u32 address, u32 b_flags);
  void PredictZero(const PictureContext& picture, const Macroblock& mb);
  void DecodeBlocks(MpegBitReader& bits, const PictureContext& picture, const Macroblock& mb,
                    u32 pattern);
  // What the coefficients are known to be.
  IdctShape DecodeBlock(MpegBitReader& bits, int n, bool intra, i32 coefficients[64]);
  // Transforms the coefficients onto the block's place in the target.
  void PlaceBlock(const PictureContext& picture, const Macroblock& mb, int n, i32* coefficients,
                  bool intra, IdctShape shape);

  // Motion vectors and prediction.
  void DecodeMotion(MpegBitReader& bits, const PictureContext& picture, const Macroblock& mb);
  struct DualPrime {
    i32 x, y, dx, dy;
  };
  DualPrime DecodeDualPrimeVector(MpegBitReader& bits, bool field_vertical);
  const MpegPictureBuffer& ReferenceField(const PictureContext& picture, int direction,
                                          u32 field) const;
  void PredictFrom(const PictureContext& picture, int direction, const Macroblock& mb, i32 y0,
                   u32 rows, i32 mvx, i32 mvy, u32 source_field, RowPattern destination,
                   bool average);
  void PredictDualPrime(const PictureContext& picture, const Macroblock& mb, const DualPrime& v);

  std::vector<u8> input_;
  u64 scan_ = 0;
  u64 base_offset_ = 0;
  std::deque<TimeStampEntry> time_stamps_;
  u8 sequence_seen_ = 0;
  u8 end_of_sequence_ = 0;
  u8 mpeg2_ = 0;
  bool refused_ = false;
  u32 width_ = 0;
  u32 height_ = 0;
  u32 mb_columns_ = 0;
  u32 mb_rows_ = 0;
  double frame_rate_ = 30000.0 / 1001.0;
  u8 progressive_sequence_ = 0;
  u8 chroma_format_ = 1;
  std::array<u8, 64> intra_matrix_{};
  std::array<u8, 64> non_intra_matrix_{};
  u32 temporal_reference_ = 0;
  u32 picture_coding_type_ = 0;
  u8 full_pel_forward_ = 0;
  u8 full_pel_backward_ = 0;
  u32 f_code_[2][2] = {{1, 1}, {1, 1}};
  u32 intra_dc_precision_ = 0;
  u32 picture_structure_ = 3;
  u8 top_field_first_ = 1;
  u8 frame_pred_frame_dct_ = 1;
  u8 concealment_motion_vectors_ = 0;
  u8 q_scale_type_ = 0;
  u8 intra_vlc_format_ = 0;
  u8 alternate_scan_ = 0;
  u8 progressive_frame_ = 1;
  u8 second_field_pending_ = 0;
  MpegPictureBuffer older_;
  MpegPictureBuffer newer_;
  MpegPictureBuffer non_reference_;
  u8 older_valid_ = 0;
  u8 newer_pending_ = 0;
  u32 output_index_ = 0;
  i32 dc_predictor_[3] = {128, 128, 128};
  i32 pmv_[2][2][2] = {};  // [vector][direction][component]
  i32 quantiser_scale_ = 2;
  // The weights of quantiser_scale_ over this picture's matrices and scan; 0 before a picture's
  // first slice.
  i32 weights_scale_ = 0;
  CoefficientWeights intra_weights_{};
  CoefficientWeights non_intra_weights_{};
};

// One motion vector component, which also updates its predictor.
i32 DecodeMotionComponent(MpegBitReader& bits, i32& predictor, u32 f_code, bool full_pel,
                          bool field_vertical);

}  // namespace ps2host
