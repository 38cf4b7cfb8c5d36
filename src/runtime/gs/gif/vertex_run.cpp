#include "runtime/gs/gif/vertex_run.h"

#include <algorithm>

namespace ps2host::gs {
namespace {

constexpr u32 kMinLoops = 2;

bool OnlyFeedsVertices(GifReg descriptor) {
  return IsVertex(descriptor) || descriptor == GifReg::kRgbaq || descriptor == GifReg::kSt ||
         descriptor == GifReg::kUv || descriptor == GifReg::kFog || descriptor == GifReg::kNop;
}

template <typename T>
T* RoomFor(std::vector<T>& storage, size_t count) {
  if (storage.size() < count) storage.resize(count);
  return storage.data();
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

std::span<const VertexRun::KickedVertex> VertexRun::DecodeVertices(const GifTag& tag,
                                                                   std::span<const u32> words,
                                                                   XyOffset origin,
                                                                   GifState& state) {
  const u32 loop_length = tag.RegisterCount();
  const size_t loops = words.size() / (loop_length * kWordsPerQuadword);
  KickedVertex* next = RoomFor(kicks_, loops * tag.VerticesPerLoop());
  VertexRegisters registers = state.vertex;
  const auto kick = [&](GifReg descriptor, const auto& position, u32 fog) {
    const Reg reg = PositionRegister(descriptor, position.adc);
    state.statistics.CountWrite(reg);
    *next++ = {registers.MakeVertex(origin, position.x, position.y, position.z, fog),
               reg == Reg::kXyz2 || reg == Reg::kXyzf2};
  };

  const u32* at = words.data();
  for (size_t loop = 0; loop < loops; ++loop) {
    for (u32 i = 0; i < loop_length; ++i, at += kWordsPerQuadword) {
      const Quadword quadword = Quadword::Load(at);
      switch (const GifReg descriptor = tag.Descriptor(i)) {
        case GifReg::kRgbaq: registers.Set(PackedRgba::Decode(quadword)); break;
        case GifReg::kSt: registers.Set(PackedStq::Decode(quadword)); break;
        case GifReg::kUv: registers.Set(PackedUv::Decode(quadword)); break;
        case GifReg::kFog:
          registers.fog = PackedFog::Decode(quadword).f;
          state.statistics.CountWrite(Reg::kFog);
          break;
        case GifReg::kXyzf2:
        case GifReg::kXyzf3: {
          const PackedXyzf position = PackedXyzf::Decode(quadword);
          kick(descriptor, position, position.f);
          break;
        }
        case GifReg::kXyz2:
        case GifReg::kXyz3: kick(descriptor, PackedXyz::Decode(quadword), registers.fog); break;
        default: break;
      }
    }
  }
  state.vertex = registers;
  return {kicks_.data(), next};
}

template <PrimType kType>
std::span<const Vertex> VertexRun::Assemble(std::span<const KickedVertex> kicks,
                                            VertexQueue& queue) {
  constexpr u32 kStride = VerticesPerPrimitive(kType);
  const VertexQueue before = queue;
  KickQueue<const Vertex*> waiting;
  for (const Vertex& vertex : before.vertices()) waiting.Push(&vertex);

  Vertex* next = RoomFor(output_, kicks.size() * kStride);
  for (const KickedVertex& kick : kicks) {
    waiting.Push(&kick.vertex);
    if (!waiting.Completes(kType)) continue;
    if (kick.draws) {
      for (const Vertex* vertex : waiting.Newest(kStride)) *next++ = *vertex;
    }
    waiting.Advance(kType);
  }

  queue.Clear();
  for (const Vertex* vertex : waiting.vertices()) queue.Push(*vertex);
  return {output_.data(), next};
}

// Two passes, because copying a vertex right after building it field by field stalls the processor.
std::span<const Vertex> VertexRun::Convert(const GifTag& tag, std::span<const u32> words,
                                           XyOffset origin, GifState& state, VertexQueue& queue) {
  const std::span<const KickedVertex> kicks = DecodeVertices(tag, words, origin, state);
  switch (Prim::Decode(state.primitive.prim).type) {
    case PrimType::kTriangle: return Assemble<PrimType::kTriangle>(kicks, queue);
    case PrimType::kTriangleStrip: return Assemble<PrimType::kTriangleStrip>(kicks, queue);
    case PrimType::kTriangleFan: return Assemble<PrimType::kTriangleFan>(kicks, queue);
    default: return Assemble<PrimType::kSprite>(kicks, queue);
  }
}

}  // namespace ps2host::gs
