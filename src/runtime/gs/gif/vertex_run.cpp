/*
 * Converts PACKED loops in two passes: first every quadword is decoded into a list of kicked
 * vertices, then the list is assembled into separate primitives. `CountLoops` is the gate, and
 * `Convert` relies on its checks without repeating them. The vertex registers, the statistics and
 * the queue are written back at the end of a run, so that decoding by quadword can carry on from
 * there. `Convert` sees only the tag, so stepping `loops_left` on is left to the caller.
 */
#include "runtime/gs/gif/vertex_run.h"

#include <algorithm>

namespace ps2host::gs {
namespace {

// A single loop is not worth a run and is reported as 0.
constexpr u32 kMinLoops = 2;

// One origin and one primitive type serve the whole run. A descriptor such as PRIM or A+D could
// change either halfway, so its presence rules the run out.
bool OnlyFeedsVertices(GifReg descriptor) {
  return IsVertex(descriptor) || descriptor == GifReg::kRgbaq || descriptor == GifReg::kSt ||
         descriptor == GifReg::kUv || descriptor == GifReg::kFog || descriptor == GifReg::kNop;
}

// Storage is never shrunk, so elements past the current use hold old data. Callers must end their
// span at the last element written, not at the vector's size.
template <typename T>
T* RoomFor(std::vector<T>& storage, size_t count) {
  if (storage.size() < count) storage.resize(count);
  return storage.data();
}

}  // namespace

u32 VertexRun::CountLoops(const GifPath& path, PrimType type, size_t word_count) {
  // A run has to begin at the first descriptor of a loop, and points and lines are left to the
  // ordinary decoder.
  if (path.register_index != 0 || !(IsTriangle(type) || type == PrimType::kSprite)) return 0;
  const u32 registers = path.tag.RegisterCount();
  for (u32 i = 0; i < registers; ++i) {
    if (!OnlyFeedsVertices(path.tag.Descriptor(i))) return 0;
  }
  // With 10 loops left, 3 registers and 100 words, 100 / 12 gives 8 loops, and the last 4 words
  // stay behind. With 20 words only one loop fits, so the answer is 0.
  const size_t loops =
      std::min<size_t>(path.loops_left, word_count / (registers * kWordsPerQuadword));
  return loops >= kMinLoops ? static_cast<u32>(loops) : 0;
}

namespace {

// Decodes one quadword of a loop. With `descriptor` known at compile time it is one straight path.
template <typename Kick>
[[gnu::always_inline]] inline void DecodeQuadword(GifReg descriptor, const u32* at,
                                                  VertexRegisters& registers, GifState& state,
                                                  Kick& kick) {
  const Quadword quadword = Quadword::Load(at);
  switch (descriptor) {
    case GifReg::kRgbaq: registers.Set(PackedRgba::Decode(quadword)); break;
    case GifReg::kSt: registers.Set(PackedStq::Decode(quadword)); break;
    case GifReg::kUv: registers.Set(PackedUv::Decode(quadword)); break;
    case GifReg::kFog:
      registers.fog = PackedFog::Decode(quadword).f;
      // Counted because `GifDecoder::WritePacked` sends FOG through `WriteRegister`; colour, ST
      // and UV are not counted there either.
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

// The register lists that the game's microprograms send, each decoded without a look at the tag.
template <GifReg... kList>
struct FixedLoop {
  static bool Matches(const GifTag& tag) {
    u32 i = 0;
    // The length is compared first, and the fold runs from left to right, so `i` keeps step with
    // `kList`.
    return tag.RegisterCount() == sizeof...(kList) && ((tag.Descriptor(i++) == kList) && ...);
  }

  template <typename Kick>
  static void Decode(size_t loops, const u32* at, VertexRegisters& registers, GifState& state,
                     Kick& kick) {
    for (size_t loop = 0; loop < loops; ++loop) {
      ((DecodeQuadword(kList, at, registers, state, kick), at += kWordsPerQuadword), ...);
    }
  }
};

// Tries the lists in order and stops at the first match. The comma with `true` makes a decoded
// list count as success; false means that nothing was decoded.
template <typename... Loops, typename Kick>
bool DecodeFixed(const GifTag& tag, size_t loops, const u32* at, VertexRegisters& registers,
                 GifState& state, Kick& kick) {
  return ((Loops::Matches(tag) && (Loops::Decode(loops, at, registers, state, kick), true)) || ...);
}

}  // namespace

std::span<const VertexRun::KickedVertex> VertexRun::DecodeVertices(const GifTag& tag,
                                                                   std::span<const u32> words,
                                                                   XyOffset origin,
                                                                   GifState& state) {
  const u32 loop_length = tag.RegisterCount();
  const size_t loops = words.size() / (loop_length * kWordsPerQuadword);
  // `kick` writes without a bounds check, so this must cover every position in the run: 8 loops
  // with one position each need 8 entries.
  KickedVertex* next = RoomFor(kicks_, loops * tag.VerticesPerLoop());
  // Both decoding routes and `kick` work on this copy. `state.vertex` is out of date until it is
  // stored back below.
  VertexRegisters registers = state.vertex;
  const auto kick = [&](GifReg descriptor, const auto& position, u32 fog) {
    const Reg reg = PositionRegister(descriptor, position.adc);
    // A vertex that does not draw is still counted and recorded, because it takes its place in the
    // queue.
    state.statistics.CountWrite(reg);
    *next++ = {registers.MakeVertex(origin, position.x, position.y, position.z, fog),
               reg == Reg::kXyz2 || reg == Reg::kXyzf2};
  };

  using enum GifReg;
  const bool fixed = DecodeFixed<FixedLoop<kSt, kRgbaq, kXyzf2>, FixedLoop<kSt, kRgbaq, kXyz2>,
                                 FixedLoop<kUv, kRgbaq, kXyzf2>, FixedLoop<kUv, kRgbaq, kXyz2>,
                                 FixedLoop<kRgbaq, kXyzf2>, FixedLoop<kRgbaq, kXyz2>,
                                 FixedLoop<kSt, kRgbaq, kFog, kXyz2>>(tag, loops, words.data(),
                                                                      registers, state, kick);
  // Any other list gives the same result, looking up each descriptor in the tag.
  if (!fixed) {
    const u32* at = words.data();
    for (size_t loop = 0; loop < loops; ++loop) {
      for (u32 i = 0; i < loop_length; ++i, at += kWordsPerQuadword)
        DecodeQuadword(tag.Descriptor(i), at, registers, state, kick);
    }
  }
  state.vertex = registers;
  return {kicks_.data(), next};
}

template <PrimType kType>
std::span<const Vertex> VertexRun::Assemble(std::span<const KickedVertex> kicks,
                                            VertexQueue& queue) {
  constexpr u32 kStride = VerticesPerPrimitive(kType);
  // `waiting` holds pointers, some of them to vertices from the earlier queue. They must point
  // into this copy, since `queue` is cleared and refilled at the end while they are still being
  // read.
  const VertexQueue before = queue;
  KickQueue<const Vertex*> waiting;
  for (const Vertex& vertex : before.vertices()) waiting.Push(&vertex);

  // A kick completes at most one primitive. Eight kicks of a strip reserve 24 vertices; from an
  // empty queue they draw at most 6 triangles, or 18.
  Vertex* next = RoomFor(output_, kicks.size() * kStride);
  for (const KickedVertex& kick : kicks) {
    waiting.Push(&kick.vertex);
    if (!waiting.Completes(kType)) continue;
    // Without drawing, the primitive is left out but the queue still advances, so a strip
    // continues correctly after the gap.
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
    // Only sprites remain, as `CountLoops` turns the other types away.
    default: return Assemble<PrimType::kSprite>(kicks, queue);
  }
}

}  // namespace ps2host::gs
