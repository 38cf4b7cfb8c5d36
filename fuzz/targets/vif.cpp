// VIF1 packets into VU1: codes, unpacks in every format and mode, microprogram uploads and runs,
// and the kicks and PATH2 data that leave it.
#include "fuzz/target.h"
#include "runtime/core/exceptions.h"
#include "runtime/vu/vif/stream.h"
#include "runtime/vu/vu.h"
#include "support/vu/vu_fixture.h"

namespace gv2::fuzz {
namespace {

using ps2host::VifCode;

void Run(std::span<const u8> input) {
  if (input.empty()) return;
  // The first byte picks how many words each call hands over.
  const size_t piece = 1 + input[0] % 16;
  input = input.subspan(1);
  const std::vector<u32> words = WordsOf(input);

  ps2host::Vu unit(true);
  ps2host::VifStream stream;
  stream.vu = &unit;
  stream.isVif1 = true;
  u64 kicked = 0;
  unit.kick_sink = [&](const u32*, u32 count) { kicked += count; };
  stream.onPath2Data = [&](const u32*, u32 count, u32) { kicked += count; };
  stream.onPath2Word = [&](u32) { ++kicked; };
  try {
    for (size_t at = 0; at < words.size(); at += piece) {
      const size_t count = std::min(piece, words.size() - at);
      if (count == 1) {
        stream.Word(words[at]);
      } else {
        stream.FeedSegment(words.data() + at, static_cast<u32>(count), static_cast<u32>(4 * at));
      }
    }
  } catch (const lifted::Abort&) {
    // A microprogram with an instruction that names no operation ends the run.
  }
}

Bytes Input(u8 piece, const test::VifPacket& packet) {
  Bytes input = {piece};
  const auto* bytes = reinterpret_cast<const u8*>(packet.words.data());
  input.insert(input.end(), bytes, bytes + 4 * packet.words.size());
  return input;
}

std::vector<Bytes> Seeds() {
  const test::VuVector v = test::Floats(1.5f, 2, -3, 4);
  test::VifPacket scale;
  scale.Add({VifCode::Base(16), VifCode::Offset(32), VifCode::Stcycl(4, 4)})
      .Upload(R"(
        XTOP vi1
        IADDIU vi2, vi1, 1
        IADDIU vi3, vi1, 3
      loop:
        LQ vf1, 0(vi2)
        ADD.xyzw vf1, vf1, vf1
        SQI vf1, (vi2++)
        IBNE vi2, vi3, loop
        NOP
        NOP[E] | XGKICK vi1
        NOP)")
      .Unpack(0, {test::KickTag(2, true), v, v}, {.add_tops = true})
      .Add({VifCode::Mscal(0), VifCode::Flush(), VifCode::Direct(1), 0x8001, 0x10000000, 0, 0});
  test::VifPacket modes;
  modes
      .Add({VifCode::Stcycl(2, 3), VifCode::Stmod(ps2host::UnpackMode::kOffset), VifCode::Strow(),
            1, 2, 3, 4, VifCode::Stmask(), 0x1B1B1B1B, VifCode::Mskpath3(true), VifCode::Mark(7)})
      .Unpack(8, {v, v, v}, {.masked = true})
      .Add({VifCode::Itop(5), VifCode::Mscnt(), VifCode::Directhl(0)});
  return {Input(0, scale), Input(3, scale), Input(15, modes)};
}

}  // namespace
}  // namespace gv2::fuzz

GV2_FUZZ_TARGET(vif, gv2::fuzz::Run, gv2::fuzz::Seeds);
