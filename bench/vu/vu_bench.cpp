#include <cstdio>
#include <cstring>
#include <random>

#include "harness/figure.h"
#include "runtime/core/float_bits.h"
#include "runtime/vu/assembler/assembler.h"
#include "runtime/vu/native/natives.h"
#include "runtime/vu/vif/stream.h"
#include "runtime/vu/vu.h"

namespace ps2host {
namespace {

// For each of 160 vertices (position, normal, texture coordinates): transform, clip test, three
// directional lights with ambient, perspective division, and a GIF vertex with its ADC bit.
constexpr char kTransformLightAndClip[] = R"(
    .set in, vi2
    .set out, vi3
    .set left, vi4
    .set adc, vi5
    .set position, vf20
    .set normal, vf21
    .set st, vf22
    .set projected, vf23
    .set intensity, vf24
    .set colour, vf25
    .set screen, vf26

    IADDIU in, vi0, 16
    IADDIU out, vi0, 512
    IADDIU left, vi0, 160
    LQI position, (in++)
    LQI normal, (in++)
    FCSET 0
    LOI 255.0
  vertex:
    MULAx ACC, vf1, position                | LQI st, (in++)
    MADDAy ACC, vf2, position               | IADDI left, left, -1
    MADDAz ACC, vf3, position
    MADDw projected, vf4, vf0               | LQI position, (in++)
    MULAx.xyz ACC, vf5, normal
    MADDAy.xyz ACC, vf6, normal
    MADDz.xyz intensity, vf7, normal        | LQI normal, (in++)
    CLIPw projected, projected              | DIV Q, vf0.w, projected.w
    NOP
    NOP
    MAXx.xyz intensity, intensity, vf0
    NOP                                     | FCAND vi1, 0x3FFFF
    NOP                                     | IADDIU adc, vi1, 0x7FFF
    MULAw ACC, vf11, vf0
    MULq.xyz screen, projected, Q
    MADDAx ACC, vf8, intensity
    MADDAy ACC, vf9, intensity
    MADDz colour, vf10, intensity
    MULq.xyz st, st, Q
    MULA.xyz ACC, screen, vf12
    MADDw.xyz screen, vf13, vf0
    MINIi colour, colour, I
    NOP                                     | SQ st, 0(out)
    NOP                                     | ISW.w adc, 2(out)
    FTOI4.xyz screen, screen
    FTOI0 colour, colour
    NOP                                     | IADDIU out, out, 3
    NOP
    NOP                                     | SQ.xyz screen, -1(out)
    NOP                                     | IBNE left, vi0, vertex
    NOP                                     | SQ colour, -2(out)
    NOP[E]
    NOP)";

struct VertexLoop {
  explicit VertexLoop(bool jit) {
    unit.jit_allowed = jit;
    vu::Assemble(kTransformLightAndClip).CopyTo(unit.micro);
    std::mt19937 random(1);
    const auto fill = [&](std::span<VuVector> vectors) {
      for (VuVector& v : vectors) {
        for (u32& lane : v.lanes)
          lane = BitsOfFloat(std::uniform_real_distribution(-2.f, 2.f)(random));
      }
    };
    fill(std::span(unit.regs.vf).subspan(1));
    fill(unit.Data());
  }

  Vu unit{true};
};

// With exact flags, which is the JIT's slower mode.
const bench::Figure kJitVsInterpreter("vu.jit_vs_interpreter", bench::AtLeast(8), [] {
  VertexLoop interpreted(false), compiled(true);
  return bench::TimeRatio([&] { interpreted.unit.Run(0); }, [&] { compiled.unit.Run(0); });
});

// Batches of 64 interleaved vertices: positions, normals, texture coordinates and colours.
std::vector<u32> VertexPacket() {
  using enum UnpackFormat;
  constexpr u32 kVertices = 64, kStride = 4;
  std::vector<u32> words = {VifCode::Stcycl(kStride, 1), VifCode::Stmask(), 0x40404040};
  std::mt19937 random(2);
  for (int batch = 0; batch < 16; ++batch) {
    for (const VifCode code :
         {VifCode::Unpack(kV3_32, 0, kVertices, {.masked = true}),
          VifCode::Unpack(kV3_16, 1, kVertices), VifCode::Unpack(kV2_16, 2, kVertices),
          VifCode::Unpack(kV4_8, 3, kVertices, {.zero_extend = true})}) {
      words.push_back(code);
      for (u32 i = 0; i < code.DataWords(kStride, 1); ++i)
        words.push_back(static_cast<u32>(random()));
    }
  }
  return words;
}

const bench::Figure kUnpackSimdVsScalar("vu.unpack_simd_vs_scalar", bench::AtLeast(3), [] {
  const std::vector<u32> packet = VertexPacket();
  Vu unit(true);
  VifStream stream;
  stream.vu = &unit;
  const auto feed = [&](bool scalar) {
    stream.unpack.scalar_only = scalar;
    stream.FeedSegment(packet.data(), static_cast<u32>(packet.size()), 0);
  };
  return bench::TimeRatio([&] { feed(true); }, [&] { feed(false); });
});

// The lit vertex program at 0x1810 on a batch of 63 vertices laid out as the game lays them: the
// tag with the count at TOP, four quadwords a vertex from TOP+2, the packet at TOP+0x100 that it
// kicks first, and two point lights. Exact flags on all three engines.
struct VertexBatch {
  static constexpr u32 kStart = 0x1810, kVertices = 63, kLights = 2;

  enum class Engine { kNative, kJit, kInterpreter };

  explicit VertexBatch(Engine engine) {
    RegisterNativeMicroprograms();
    unit.natives_allowed = engine == Engine::kNative;
    unit.jit_allowed = engine == Engine::kJit;
    unit.kick_sink = [this](const u32*, u32 count) { kicked += count; };
    const u32* signature = nullptr;
    for (const NativeMicroprogram& row : NativeMicroprogramTable()) {
      if (row.unit == 1 && row.start == kStart) signature = row.signature;
    }
    std::memcpy(&unit.micro[signature[1]], signature + 3, signature[2] * sizeof(u32));
    ++unit.micro_generation;
    std::mt19937 random(3);
    const auto between = [&](float low, float high) {
      return BitsOfFloat(std::uniform_real_distribution<float>(low, high)(random));
    };
    // Every quadword is a tag that ends its packet.
    for (VuVector& quadword : unit.Data()) {
      quadword = {0x8000 | (static_cast<u32>(random()) & 0x7FFF) << 16, static_cast<u32>(random()),
                  static_cast<u32>(random()), static_cast<u32>(random())};
    }
    // The transform is the identity; three directional lights and the ambient term; the box
    // centred on 2048 with a half size of 2047; colours between 0 and 255.
    for (u32 column = 0; column < 4; ++column) {
      for (u32 lane = 0; lane < 4; ++lane)
        unit.regs.vf[1 + column][lane] = BitsOfFloat(lane == column ? 1.0f : 0.0f);
    }
    for (u32 reg = 5; reg <= 11; ++reg) {
      for (u32& lane : unit.regs.vf[reg].lanes) lane = between(0.0f, 1.0f);
    }
    unit.regs.vf[18] = {BitsOfFloat(2048), BitsOfFloat(2048), 0, BitsOfFloat(2047)};
    unit.regs.vf[19] = {BitsOfFloat(255), BitsOfFloat(255), BitsOfFloat(255), BitsOfFloat(255)};
    unit.regs.vf[24] = {};
    unit.regs.vi[1] = 0;
    unit.data[20] = {0, 0, BitsOfFloat(128), BitsOfFloat(-64)};
    unit.data[73][3] = kLights;
    for (u32 light = 0; light < kLights; ++light) {
      unit.data[74 + light] = {between(0, 4096), between(0, 4096), between(0, 2),
                               between(0, 1e-6f)};
      unit.data[78 + light] = {between(0, 255), between(0, 255), between(0, 255), 0};
    }
    unit.top = 0x200;
    unit.Quadword(0x200)[0] = kVertices;
    unit.Quadword(0x201)[0] = 0x30000000;
    for (u32 vertex = 0; vertex < kVertices; ++vertex) {
      const float w = vertex % 2 ? 1.0f : 2.0f;
      const u32 base = 0x202 + 4 * vertex;
      unit.Quadword(base) = {BitsOfFloat(FloatFromBits(between(0, 4096)) * w),
                             BitsOfFloat(FloatFromBits(between(0, 4096)) * w), BitsOfFloat(w),
                             BitsOfFloat(w)};
      unit.Quadword(base + 1) = {between(-1, 1), between(-1, 1), between(-1, 1), 0};
      unit.Quadword(base + 2) = {between(0, 1), between(0, 1), BitsOfFloat(1), 0};
      unit.Quadword(base + 3) = {between(0, 1), between(0, 1), between(0, 1), between(0, 1)};
    }
  }

  void Run() { unit.Run(kStart); }

  Vu unit{true};
  u64 kicked = 0;
};

// The ratio of two engines on the batch, or 0 (short of every goal) when the natives never ran.
double BatchRatio(VertexBatch::Engine slower) {
  VertexBatch reference(slower), native(VertexBatch::Engine::kNative);
  native.Run();
  if (native.unit.counters.native_pairs == 0) {
    std::fputs("the lit vertex program ran without its natives\n", stderr);
    return 0.0;
  }
  return bench::TimeRatio([&] { reference.Run(); }, [&] { native.Run(); });
}

const bench::Figure kNativeVsJit("vu.native_vs_jit", bench::AtLeast(2),
                                 [] { return BatchRatio(VertexBatch::Engine::kJit); });

const bench::Figure kNativeVsInterpreter("vu.native_vs_interpreter", bench::AtLeast(1), [] {
  return BatchRatio(VertexBatch::Engine::kInterpreter);
});

}  // namespace
}  // namespace ps2host
