// Movie files: the program stream's units, demultiplexed in pieces, with the video decoded.
#include "fuzz/video_seeds.h"
#include "video/mpeg/demuxer.h"
#include "video/mpeg2/decoder.h"
#include "video/pss/pss_unit.h"

namespace gv2::fuzz {
namespace {

// Goes over the same bytes twice: first unit by unit with ParsePssUnit, then through the demuxer
// in pieces, whose sinks decode the video and count the other streams' bytes. The first input byte
// sets the piece size, from 1 to 3969 bytes.
void Run(std::span<const u8> input) {
  if (input.empty()) return;
  const size_t piece = 1 + input[0] % 32 * 128;
  input = input.subspan(1);
  for (size_t at = 0; at < input.size();) {
    const auto unit = ps2host::ParsePssUnit(input.subspan(at));
    if (!unit) break;
    Require(unit->payload_offset <= unit->size);
    // Moves on by at least one byte, so a unit of size 0 cannot hold the loop in place; a size
    // beyond the input ends it.
    at += std::max<u32>(unit->size, 1);
  }

  ps2host::PssDemuxer demuxer;
  ps2host::MpegVideoDecoder decoder;
  ps2host::DecodedPicture picture;
  u64 private_bytes = 0;
  demuxer.video_sink = [&](const u8* data, u64 size, u64 time_stamp, bool has) {
    Touch(data, size);
    decoder.Feed(data, size, time_stamp, has);
    for (int i = 0; i < 4 && decoder.NextPicture(picture, false); ++i) {
    }
  };
  demuxer.stream_sink = [&](u8, const u8* data, u64 size, u64, bool) {
    private_bytes += size;
    Touch(data, size);
  };
  for (size_t at = 0; at < input.size() && !demuxer.end; at += piece) {
    demuxer.Append(input.data() + at, std::min(piece, input.size() - at));
    demuxer.Run();
  }
  // Payload is carved out of the input, so a larger total would mean that some bytes were
  // delivered twice.
  Require(private_bytes <= input.size());
}

std::vector<Bytes> Seeds() {
  std::vector<Bytes> seeds;
  for (const u8 piece : {0, 3, 31}) {
    Bytes seed = {piece};
    const Bytes stream = TinyProgramStream();
    seed.insert(seed.end(), stream.begin(), stream.end());
    seeds.push_back(seed);
  }
  return seeds;
}

}  // namespace
}  // namespace gv2::fuzz

GV2_FUZZ_TARGET(pss, gv2::fuzz::Run, gv2::fuzz::Seeds);
