// GIF packets on the three paths into the GS model with its software rasteriser: tags in every
// format, register writes, transfers both ways, and what is shown at the end.
#include "fuzz/target.h"
#include "runtime/gs/gs.h"
#include "support/gs/scenes.h"

namespace gv2::fuzz {
namespace {

void Run(std::span<const u8> input) {
  if (input.size() < 2) return;
  // The first byte picks the paths in turn, two bits for each piece; the second the piece's size.
  const u8 paths = input[0];
  const size_t piece = 1 + input[1] % 64 * 4;
  input = input.subspan(2);
  const std::vector<u32> words = WordsOf(input);

  ps2host::gs::Gs gs(ps2host::gs::GsOptions{});
  for (size_t at = 0, turn = 0; at < words.size(); at += piece, ++turn) {
    const u32 path = 1 + (paths >> 2 * (turn % 4) & 3) % 3;
    gs.GifData(path, std::span(words).subspan(at, std::min(piece, words.size() - at)));
  }
  gs.FinishJobs();
  std::vector<u8> back(4096);
  gs.ReadBack(back);
  std::vector<u32> pixels;
  u32 width = 0, height = 0;
  if (gs.ReadDisplay(pixels, width, height)) Require(pixels.size() == size_t{width} * height);
}

std::vector<Bytes> Seeds() {
  std::vector<Bytes> seeds;
  const auto& scenes = test::GsScenes();
  for (size_t i = 0; i < scenes.size(); i += std::max<size_t>(scenes.size() / 6, 1)) {
    const std::vector<u32>& gif = scenes[i].gif;
    Bytes seed = {static_cast<u8>(i * 0x1B), static_cast<u8>(i % 64)};
    const auto* bytes = reinterpret_cast<const u8*>(gif.data());
    seed.insert(seed.end(), bytes, bytes + 4 * gif.size());
    seeds.push_back(seed);
  }
  return seeds;
}

}  // namespace
}  // namespace gv2::fuzz

GV2_FUZZ_TARGET(gif, gv2::fuzz::Run, gv2::fuzz::Seeds);
