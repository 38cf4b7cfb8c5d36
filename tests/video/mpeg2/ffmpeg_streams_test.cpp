// Streams that ffmpeg encodes decode to what ffmpeg decodes from them, however they are cut.
#include <gtest/gtest.h>

#include <map>

#include "support/log/log_capture.h"
#include "support/video/streams.h"

namespace test {
namespace {

// Each case is encoded by ffmpeg with its options, decoded by ffmpeg to get reference pictures,
// and decoded again by the project's decoder under several cuttings of the same bytes. Three
// comparisons follow: exact checksums against a recorded table, a PSNR floor against ffmpeg, and
// one fixed PSNR value between cuttings. The case name is both the key into the recorded table and
// the suffix of the test name, so a new case needs a row of checksums under the same name. A
// separate test feeds streams the decoder must turn down and looks for the reason in the log.
struct StreamCase {
  const char* name;
  u32 width, height, frames;
  std::vector<std::string> options;
};

// Gives 64 comma-separated weights for ffmpeg's matrix options, each from 8 to 47, so none is zero
// and all fit in eight bits. Seed 1 gives 21, 28, 35, 42, 9 and so on, wrapping at 40 before the 8
// is added. Seed 0 starts with 8, the first weight that MPEG demands of an intra matrix, which is
// why the intra matrices below use it.
std::string Matrix(u32 seed) {
  std::string text;
  for (u32 i = 0; i < 64; ++i) {
    if (i) text += ',';
    text += std::to_string(i == 0 && seed == 0 ? 8 : 8 + (i * 7 + seed * 13) % 40);
  }
  return text;
}

const std::vector<StreamCase>& Cases() {
  // Built on the first call, so the list is ready whenever ValuesIn asks for it, even during
  // static initialisation. Some sizes are not whole macroblocks: 200 x 120 is 12.5 by 7.5 of them
  // and 264 x 136 is 16.5 by 8.5, so the decoder must crop its last column and row.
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

// What the decoder gave for each picture of each stream before its fast paths (checksums of
// PictureChecksums), which it must go on giving.
const std::vector<u32>& RecordedChecksums(const std::string& name) {
  // Each row holds as many checksums as its case has frames. They belong to the bytes ffmpeg
  // encodes during the test, so an encoder that writes a different stream can change them with the
  // decoder untouched.
  static const std::map<std::string, std::vector<u32>> recorded{
      {"mpeg1_ipb",
       {
           0xdf3dd7a6, 0x48d81e8c, 0x8b31f157, 0xd1982d52, 0xb679ae45, 0xb1922c77,
           0x9d42c89e, 0xba75181b, 0x7a7445bd, 0x298d7f04, 0x39845fd3, 0x3d672490,
           0x6cbb8e3b, 0x50c6c1cc, 0xe30e7eed, 0x2cc35bf6, 0xfc46f0b7, 0xce086549,
           0x72fcc6a9, 0xeb26217a, 0xe44d00c4, 0xced806f7, 0xe6a59144, 0x813fe438,
           0x343b9b16, 0x872adc08, 0x45b82492, 0xd6bdd9dd, 0xc1cb81be, 0xf4622945,
       }},
      {"mpeg1_low_rate",
       {
           0x4f6a1c2d, 0x2da4c4ef, 0x4c5518d8, 0x7aff1e70, 0x82e92320, 0x7a9f8cd9, 0x293d86a5,
           0xe1a66801, 0xf3ffdbed, 0x4de2fbcf, 0xab9a31f7, 0x26c66307, 0xffdbbf39, 0xbce36ff6,
           0x29e4fb15, 0x61c584a8, 0x213a4da2, 0x910199bb, 0xab928898, 0xe2f80232,
       }},
      {"mpeg2_progressive",
       {
           0xde8ecdde, 0xf93fcea4, 0xbf0f2e85, 0xada3e6a9, 0x08bae983, 0xc2b6d559,
           0x7860994e, 0x35f25cbc, 0xcbcb271c, 0x8c39674f, 0x50e380fe, 0x19f7b9e6,
           0x00071f27, 0xc76fe010, 0x3013757c, 0xef97238e, 0xfaa683c2, 0xdb64d157,
           0xe56e5e3f, 0xb19b662b, 0x2b44e22c, 0xd65975bd, 0x20eae696, 0xd7d4bf2c,
           0x04df05f1, 0xb8ae9e6c, 0xa001df1e, 0x6383b759, 0x6a4c5b43, 0xaacc66db,
       }},
      {"mpeg2_interlaced_alternate_scan",
       {
           0xa408b90f, 0x9a534e3f, 0x41075569, 0xcefbb406, 0xfc793098, 0x8f0ee4c8,
           0xd1e75775, 0xeb2b6273, 0x4ac676e3, 0x2084a74a, 0x2ad8b468, 0x93b9efee,
           0x1dcf694a, 0x14fee55b, 0xcbeb9bd3, 0x35dc7114, 0x2ff71abc, 0xe16e78dd,
           0x69bc13d0, 0x62f60d50, 0xc9a11376, 0x997a9b7d, 0x852df979, 0x1fc1137c,
       }},
      {"mpeg2_bottom_first",
       {
           0x03f8b381,
           0x62541c7d,
           0x82182e1a,
           0x67449e3d,
           0x6aefeb0b,
           0x953d5331,
           0x8f10407d,
           0xdffe7245,
           0x735196dd,
           0x988c9ee5,
           0x6f0b4001,
           0x9e4a898b,
           0x09d18262,
           0x664285ae,
           0xadb81544,
           0xb1a1222c,
       }},
      {"mpeg2_intra_vlc_non_linear_dc",
       {
           0xa4fe1a87, 0xb877cfff, 0x2d53ae58, 0xda0400c5, 0xc858bc1f, 0x938b0b10, 0x3b6801e6,
           0x6da4fc3b, 0xb9a9ba19, 0xb35dc341, 0x7b2f1e5e, 0x5d219a4b, 0x7ae61fbc, 0xeb60acc8,
           0x0e290480, 0x67145d37, 0x48e21947, 0xbb9d2d8c, 0xa863bd58, 0xd42de997,
       }},
      {"mpeg2_custom_matrices",
       {
           0x9acd7554, 0xefeda4da, 0x43d12f36, 0xfb4da7fc, 0x9d439c62, 0xd3e0585d, 0xae2ae4d1,
           0x99319621, 0x8108d26c, 0xc2874fe4, 0x016cf93f, 0x979b2717, 0x9b535cf0, 0xdb283728,
           0xa56295ad, 0x1f000711, 0x8dc73702, 0x35d2281c, 0x3baf9b47, 0xd9b03088,
       }},
      {"mpeg1_custom_matrices",
       {
           0x2648a254,
           0x74439917,
           0x15de31e2,
           0x21107206,
           0x5a7cf24f,
           0x2bef48e9,
           0x8b496221,
           0xa539eda5,
           0xda194cfb,
           0xc2d1eea7,
           0x4e349651,
           0xa38871bd,
       }},
  };
  // A name without a row makes at() throw, which fails the test instead of comparing with an empty
  // list.
  return recorded.at(name);
}

class FfmpegStreamTest : public testing::TestWithParam<StreamCase> {};

TEST_P(FfmpegStreamTest, MatchesFfmpegInEveryFrameWhateverTheChunks) {
  const StreamCase& stream_case = GetParam();
  ScratchDirectory scratch;
  const std::vector<u8> stream = EncodeWithFfmpeg(scratch, stream_case.width, stream_case.height,
                                                  stream_case.frames, stream_case.options);
  const std::vector<Picture> expected =
      DecodeWithFfmpeg(scratch, stream, stream_case.width, stream_case.height);
  // Stops here on a wrong count, since the loops below index expected by picture number.
  ASSERT_EQ(expected.size(), stream_case.frames);
  // Exact, so it catches small drifts that the PSNR floor below lets through. It is an EXPECT so
  // that the comparison with ffmpeg still runs and shows whether a changed checksum also means a
  // visibly different picture.
  EXPECT_EQ(PictureChecksums(stream), RecordedChecksums(stream_case.name));

  // Chunks of one byte put a boundary inside every start code and header; the uneven sizes move
  // the boundaries about.
  const std::vector<std::vector<size_t>> cuttings{{stream.size()}, {1}, {7, 1, 4093, 3}, {65536}};
  std::vector<Picture> first;
  for (const std::vector<size_t>& cutting : cuttings) {
    const std::vector<Picture> decoded = DecodeInChunks(stream, cutting);
    // Must be an ASSERT: it keeps the indexing of both expected and first in range.
    ASSERT_EQ(decoded.size(), expected.size()) << "chunks of " << cutting[0];
    for (size_t i = 0; i < decoded.size(); ++i) {
      const double psnr = Psnr(decoded[i], expected[i]);
      // A floor and not equality, because MPEG decoders may round the inverse transform
      // differently. By the usual formula for 8-bit samples, 50 dB is a mean squared error of
      // about 0.65.
      EXPECT_GE(psnr, 50) << "picture " << i << " with chunks of " << cutting[0];
    }
    // The first cutting, the whole stream at once, becomes the reference for the others. Its size
    // has been checked against the frame count, so it is not empty on later rounds.
    if (first.empty()) {
      first = decoded;
    } else {
      // An exact value here, not a floor: the same decoder on the same bytes has no rounding to
      // excuse a difference.
      for (size_t i = 0; i < decoded.size(); ++i) EXPECT_EQ(Psnr(decoded[i], first[i]), 99);
    }
  }
}

// Test names may hold letters, digits and underscores and must be unique, so case names must keep
// to that.
INSTANTIATE_TEST_SUITE_P(Streams, FfmpegStreamTest, testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RefusedStreamTest, OtherChromaFormatsAndOversizedPicturesAreRefusedWithALine) {
  ScratchDirectory scratch;
  struct Refusal {
    u32 width, height;
    std::vector<std::string> options;
    // A fragment the log must contain, naming the property that caused the refusal.
    const char* line;
  };
  // The 4:2:2 format is coded as 2 in the sequence extension. The two sizes each pass one limit by
  // a single macroblock, 1936 = 1920 + 16 and 1168 = 1152 + 16, with the other dimension small, so
  // each limit is tested alone.
  const std::vector<Refusal> refusals{
      {176, 144, {"-c:v", "mpeg2video", "-pix_fmt", "yuv422p"}, "chroma format 2"},
      {1936, 64, {"-c:v", "mpeg2video", "-q:v", "20"}, "1936 x 64"},
      {64, 1168, {"-c:v", "mpeg2video", "-q:v", "20"}, "64 x 1168"},
  };
  for (const Refusal& refusal : refusals) {
    const std::vector<u8> stream =
        EncodeWithFfmpeg(scratch, refusal.width, refusal.height, 3, refusal.options);
    // Made afresh for each refusal and before the decoder, so the text taken below belongs to this
    // stream and includes anything logged while appending.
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
