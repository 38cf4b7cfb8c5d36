// Streams that ffmpeg encodes decode to what ffmpeg decodes from them, however they are cut.
#include <gtest/gtest.h>

#include "support/log/log_capture.h"
#include "support/video/streams.h"

namespace test {
namespace {

struct StreamCase {
  const char* name;
  u32 width, height, frames;
  std::vector<std::string> options;
};

std::string Matrix(u32 seed) {
  std::string text;
  for (u32 i = 0; i < 64; ++i) {
    if (i) text += ',';
    text += std::to_string(i == 0 && seed == 0 ? 8 : 8 + (i * 7 + seed * 13) % 40);
  }
  return text;
}

const std::vector<StreamCase>& Cases() {
  static const std::vector<StreamCase> cases{
      {"mpeg1_ipb", 176, 144, 30, {"-c:v", "mpeg1video", "-g", "12", "-bf", "2", "-q:v", "3"}},
      {"mpeg1_low_rate",
       200,
       120,
       20,
       {"-c:v", "mpeg1video", "-g", "15", "-bf", "2", "-q:v", "12"}},
      {"mpeg2_progressive",
       264,
       136,
       30,
       {"-c:v", "mpeg2video", "-g", "12", "-bf", "2", "-q:v", "3"}},
      {"mpeg2_interlaced_alternate_scan",
       320,
       240,
       24,
       {"-c:v", "mpeg2video", "-flags", "+ilme+ildct", "-alternate_scan", "1", "-top", "1", "-g",
        "12", "-bf", "2", "-b:v", "3M"}},
      {"mpeg2_bottom_first",
       176,
       144,
       16,
       {"-c:v", "mpeg2video", "-flags", "+ilme+ildct", "-top", "0", "-g", "8", "-bf", "2", "-q:v",
        "4"}},
      {"mpeg2_intra_vlc_non_linear_dc",
       176,
       144,
       20,
       {"-c:v", "mpeg2video", "-intra_vlc", "1", "-non_linear_quant", "1", "-qmax", "28", "-dc",
        "10", "-g", "10", "-bf", "2", "-q:v", "5"}},
      {"mpeg2_custom_matrices",
       176,
       144,
       20,
       {"-c:v", "mpeg2video", "-intra_matrix", Matrix(0), "-inter_matrix", Matrix(1), "-g", "10",
        "-bf", "1", "-q:v", "4"}},
      {"mpeg1_custom_matrices",
       176,
       144,
       12,
       {"-c:v", "mpeg1video", "-intra_matrix", Matrix(0), "-inter_matrix", Matrix(2), "-g", "6",
        "-bf", "2", "-q:v", "4"}},
  };
  return cases;
}

class FfmpegStreamTest : public testing::TestWithParam<StreamCase> {};

TEST_P(FfmpegStreamTest, MatchesFfmpegInEveryFrameWhateverTheChunks) {
  const StreamCase& stream_case = GetParam();
  ScratchDirectory scratch;
  const std::vector<u8> stream = EncodeWithFfmpeg(scratch, stream_case.width, stream_case.height,
                                                  stream_case.frames, stream_case.options);
  const std::vector<Picture> expected =
      DecodeWithFfmpeg(scratch, stream, stream_case.width, stream_case.height);
  ASSERT_EQ(expected.size(), stream_case.frames);

  const std::vector<std::vector<size_t>> cuttings{{stream.size()}, {1}, {7, 1, 4093, 3}, {65536}};
  std::vector<Picture> first;
  for (const std::vector<size_t>& cutting : cuttings) {
    const std::vector<Picture> decoded = DecodeInChunks(stream, cutting);
    ASSERT_EQ(decoded.size(), expected.size()) << "chunks of " << cutting[0];
    for (size_t i = 0; i < decoded.size(); ++i) {
      const double psnr = Psnr(decoded[i], expected[i]);
      EXPECT_GE(psnr, 50) << "picture " << i << " with chunks of " << cutting[0];
    }
    if (first.empty()) {
      first = decoded;
    } else {
      for (size_t i = 0; i < decoded.size(); ++i) EXPECT_EQ(Psnr(decoded[i], first[i]), 99);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Streams, FfmpegStreamTest, testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RefusedStreamTest, OtherChromaFormatsAndOversizedPicturesAreRefusedWithALine) {
  ScratchDirectory scratch;
  struct Refusal {
    u32 width, height;
    std::vector<std::string> options;
    const char* line;
  };
  const std::vector<Refusal> refusals{
      {176, 144, {"-c:v", "mpeg2video", "-pix_fmt", "yuv422p"}, "chroma format 2"},
      {1936, 64, {"-c:v", "mpeg2video", "-q:v", "20"}, "1936 x 64"},
      {64, 1168, {"-c:v", "mpeg2video", "-q:v", "20"}, "64 x 1168"},
  };
  for (const Refusal& refusal : refusals) {
    const std::vector<u8> stream =
        EncodeWithFfmpeg(scratch, refusal.width, refusal.height, 3, refusal.options);
    LogCapture log;
    ps2host::MpegVideoDecoder decoder;
    decoder.Append(stream.data(), stream.size());
    ps2host::DecodedPicture picture;
    EXPECT_FALSE(decoder.NextPicture(picture, true));
    EXPECT_TRUE(decoder.refused());
    const std::string text = log.Take();
    EXPECT_NE(text.find("[video] refusing"), std::string::npos) << text;
    EXPECT_NE(text.find(refusal.line), std::string::npos) << text;
  }
  // The largest picture is taken.
  const std::vector<u8> stream =
      EncodeWithFfmpeg(scratch, 1920, 1152, 2, {"-c:v", "mpeg2video", "-q:v", "20"});
  EXPECT_EQ(DecodeInChunks(stream, {stream.size()}).size(), 2u);
}

}  // namespace
}  // namespace test
