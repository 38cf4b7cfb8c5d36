#include "runtime/gs/gif/vertex_run.h"

#include <algorithm>

namespace ps2host::gs {
namespace {

constexpr u32 kMinLoops = 2;

bool OnlyFeedsVertices(GifReg descriptor) {
  return IsVertex(descriptor) || descriptor == GifReg::kRgbaq || descriptor == GifReg::kSt ||
         descriptor == GifReg::kUv || descriptor == GifReg::kFog || descriptor == GifReg::kNop;
}

// One run's working state. It is all held by value, so that writing the output disturbs none of it.
template <PrimType kType>
struct Converter {
  VertexRegisters registers;
  VertexQueue queue;
  XyOffset origin;
  Vertex* output;
  GifStatistics& statistics;

  void Take(GifReg descriptor, Quadword quadword) {
    switch (descriptor) {
      case GifReg::kRgbaq: return registers.Set(PackedRgba::Decode(quadword));
      case GifReg::kSt: return registers.Set(PackedStq::Decode(quadword));
      case GifReg::kUv: return registers.Set(PackedUv::Decode(quadword));
      case GifReg::kFog:
        registers.fog = PackedFog::Decode(quadword).f;
        return statistics.CountWrite(Reg::kFog);
      case GifReg::kXyzf2:
      case GifReg::kXyzf3: {
        const PackedXyzf position = PackedXyzf::Decode(quadword);
        return Kick(descriptor, position, position.f);
      }
      case GifReg::kXyz2:
      case GifReg::kXyz3: return Kick(descriptor, PackedXyz::Decode(quadword), registers.fog);
      default: return;
    }
  }

  void Kick(GifReg descriptor, const auto& position, u32 fog) {
    const Reg reg = PositionRegister(descriptor, position.adc);
    statistics.CountWrite(reg);
    queue.Push(registers.MakeVertex(origin, position.x, position.y, position.z, fog));
    if (!queue.Completes(kType)) return;
    if (reg == Reg::kXyz2 || reg == Reg::kXyzf2) {
      output = std::copy_n(queue.vertices().data(), VerticesPerPrimitive(kType), output);
    }
    queue.Advance(kType);
  }
};

// Returns the end of the output.
template <PrimType kType>
Vertex* ConvertAs(const GifTag& tag, std::span<const u32> words, XyOffset origin, GifState& state,
                  VertexQueue& queue, Vertex* output) {
  Converter<kType> converter{state.vertex, queue, origin, output, state.statistics};
  const GifTag loop = tag;
  for (const u32 *at = words.data(), *end = at + words.size(); at != end;) {
    for (u32 i = 0; i < loop.RegisterCount(); ++i, at += kWordsPerQuadword) {
      converter.Take(loop.Descriptor(i), Quadword::Load(at));
    }
  }
  state.vertex = converter.registers;
  queue = converter.queue;
  return converter.output;
}

auto* ConversionFor(PrimType type) {
  switch (type) {
    case PrimType::kTriangle: return &ConvertAs<PrimType::kTriangle>;
    case PrimType::kTriangleStrip: return &ConvertAs<PrimType::kTriangleStrip>;
    case PrimType::kTriangleFan: return &ConvertAs<PrimType::kTriangleFan>;
    default: return &ConvertAs<PrimType::kSprite>;
  }
}

}  // namespace

u32 VertexRun::CountLoops(const GifPath& path, PrimType type, size_t word_count) {
  if (path.register_index != 0 || !(IsTriangle(type) || type == PrimType::kSprite)) return 0;
  const u32 registers = path.tag.RegisterCount();
  for (u32 i = 0; i < registers; ++i) {
    if (!OnlyFeedsVertices(path.tag.Descriptor(i))) return 0;
  }
  const size_t loops =
      std::min<size_t>(path.loops_left, word_count / (registers * kWordsPerQuadword));
  return loops >= kMinLoops ? static_cast<u32>(loops) : 0;
}

std::span<const Vertex> VertexRun::Convert(const GifTag& tag, std::span<const u32> words,
                                           XyOffset origin, GifState& state, VertexQueue& queue) {
  const PrimType type = Prim::Decode(state.primitive.prim).type;
  // A loop may hold several positions, and each of them may complete a primitive.
  const size_t loops = words.size() / (tag.RegisterCount() * kWordsPerQuadword);
  const size_t most = loops * tag.VerticesPerLoop() * VerticesPerPrimitive(type);
  if (output_.size() < most) output_.resize(most);
  return {output_.data(), ConversionFor(type)(tag, words, origin, state, queue, output_.data())};
}

}  // namespace ps2host::gs
