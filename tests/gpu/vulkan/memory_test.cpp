// The GPU's copy of GS memory, and the ways between it and the images.
#include <functional>

#include "gpu/vulkan/mirrored_memory.h"
#include "gpu/work_counters.h"

namespace test {
namespace {

using namespace ps2gpu;
using GsMemoryOnGpu = MirroredMemory;

constexpr i32 kWidth = 128, kHeight = 80;

// Keeps the top five bits of each colour and the top bit of alpha. 0x80FF8040 gives red 8, green
// 16, blue 31 and alpha 1, which is 0xFE08.
u32 To16(u32 c) {
  return (c >> 3 & 31) | (c >> 11 & 31) << 5 | (c >> 19 & 31) << 10 | (c >> 31) << 15;
}

// Columns 16 to 99 of rows 8 to 69.
void WritePart(ps2host::gs::LocalMemory& memory, const PixelBuffer& buffer,
               const std::function<u32(i32, i32)>& value) {
  // These bounds are the "100, 70, 8, 16" of the write-back calls in the tests below: right,
  // bottom, top, left. They have to change together.
  for (i32 y = 8; y < 70; ++y) {
    for (i32 x = 16; x < 100; ++x) buffer.Write(memory, x, y, value(x, y));
  }
}

TEST_F(GsMemoryOnGpu, StopsAtItsEnd) {
  // The range is four blocks of 64 words, but only 0x3FFE and 0x3FFF exist. The other 128 words
  // are ignored when written and read as zeros.
  const Picture data = Noise(64, 4, 1);
  renderer->MemoryWrite(0x3FFE, 0x4002, data.pixels.data());
  // It starts as ones, so the zeros expected past the end must come from the read itself.
  Picture read = Filled(64, 4, 1), expected = data;
  std::fill(expected.pixels.begin() + 128, expected.pixels.end(), 0);
  ASSERT_TRUE(renderer->MemoryRead(0x3FFE, 0x4002, read.pixels.data()));
  EXPECT_TRUE(Alike(read, expected));
}

TEST_F(GsMemoryOnGpu, AppliesPatchesInOrderAlsoToOneWord) {
  // The first patch is one word past the end and the second has an empty mask, so neither may
  // change anything. The CPU's copy leaves them out for that reason.
  std::vector<MemoryPatch> patches = {{0x100000, ~0u, ~0u}, {5, ~0u, 0}};
  const Picture random = Noise(3, 100, 2);
  for (i32 i = 0; i < 100; ++i) {
    // A hundred patches fall on the last twenty words, so words are hit several times and the
    // result depends on the order.
    const MemoryPatch patch{0xFFFFF - random.At(0, i) % 20, random.At(1, i), random.At(2, i)};
    u32& word = memory.words()[patch.address];
    word = (word & ~patch.mask) | (patch.value & patch.mask);
    patches.push_back(patch);
  }
  renderer->PatchMemory(patches.data(), patches.size());
  EXPECT_TRUE(CopiesAgree());
}

TEST_F(GsMemoryOnGpu, CopiesOntoItselfInEveryFormat) {
  for (const Psm psm : ps2host::gs::kAllPsms) {
    // The source leaves the 2048 columns, the destination overlaps it and leaves the memory.
    const LocalCopyOp op{0x3FA0, 4, Code(psm), 2040, 3, 0x3FA3, 5, Code(psm), 5, 9, 150, 140};
    // The source starts at column 2040 and is 150 wide, so its ninth pixel wraps to column 0, as
    // the modulo below does. The destination ends before column 2048 and needs none.
    const PixelBuffer from(op.sbp, op.sbw, psm), to(op.dbp, op.dbw, psm);
    // The two areas overlap, so the whole source is read before a pixel is written. Otherwise
    // later reads would see copied pixels.
    std::vector<u32> pixels;
    for (u32 i = 0; i < op.w * op.h; ++i) {
      pixels.push_back(from.Read(memory, (op.sx + i % op.w) % 2048, op.sy + i / op.w));
    }
    for (u32 i = 0; i < pixels.size(); ++i)
      to.Write(memory, op.dx + i % op.w, op.dy + i / op.w, pixels[i]);
    renderer->LocalCopy(op);
    ASSERT_TRUE(CopiesAgree()) << "PSM " << Code(psm);
  }
}

TEST_F(GsMemoryOnGpu, ReloadsAndWritesBackTargets) {
  renderer->SetUpscaledRegion(0, 512, 2);
  for (const u32 scale : {1, 2, 5}) {
    renderer->SetScale(scale);
    for (const Psm psm : {Psm::kCt32, Psm::kCt24, Psm::kCt16, Psm::kCt16S, Psm::kZ32, Psm::kZ16S}) {
      SCOPED_TRACE(testing::Message() << "PSM " << Code(psm) << " at scale " << scale);
      const bool halves = ValueBits(psm) == 16;
      const DrawState target = StateFor(30, kWidth, kHeight, Code(psm));
      const PixelBuffer buffer(30 * 32, 2, psm);
      // No target of this format may exist yet, so neither an earlier scale nor another format may
      // have left one that answers.
      EXPECT_FALSE(renderer->TargetToMemory(30, 2, Code(psm), kWidth, kHeight, 0, 0));

      // A target that is not there yet is filled whole, whatever rows are asked for.
      renderer->ReloadTargetRows(30, 2, Code(psm), kWidth, kHeight, 8, 1, 0, 1);
      const auto colour = [&](u32 raw) { return halves ? From16(raw) : raw; };
      ASSERT_TRUE(Alike(renderer.Read(target), Pixels(buffer, kWidth, kHeight, colour)));

      Picture drawn = Noise(kWidth, kHeight, scale);
      renderer.Write(target, drawn);
      EXPECT_TRUE(renderer->TargetToMemory(30, 2, Code(psm), 100, 70, 8, 16));
      // The CPU's copy repeats what the GPU wrote back. A 16-bit format keeps only what To16 keeps
      // of each drawn colour.
      WritePart(memory, buffer,
                [&](i32 x, i32 y) { return halves ? To16(drawn.At(x, y)) : drawn.At(x, y); });
      ASSERT_TRUE(CopiesAgree());

      // From row 75 on, a count of 1000 is cut at the height of 80, and the columns run from 3 up
      // to but not including 5. That makes the ten pixels below, while the rest must stay as
      // drawn.
      renderer->ReloadTargetRows(30, 2, Code(psm), kWidth, kHeight, 75, 1000, 3, 5);
      for (i32 i = 0; i < 10; ++i) {
        drawn.At(3 + i % 2, 75 + i / 2) = colour(buffer.Read(memory, 3 + i % 2, 75 + i / 2));
      }
      ASSERT_TRUE(Alike(renderer.Read(target), drawn));
    }
  }
}

// Z values that a float holds exactly: the lowest and the highest.
u32 ExactZ(u32 noise) { return noise >> 31 ? noise | 0xFF800000 : noise & 0xFFFFFF; }

TEST_F(GsMemoryOnGpu, ReloadsAndWritesBackDepth) {
  // All 4 MB become values that survive the way through a float depth buffer, so comparisons can
  // be exact.
  for (u32& word : std::span(memory.words(), 1 << 20)) word = ExactZ(word);
  // The two ends of the high range and zero are put where the depth buffer reads its first three
  // pixels. ZBP counts pages of 32 blocks, hence 40 * 32.
  PixelBuffer(40 * 32, 2, Psm::kZ32).WriteRow(memory, 0, 0, std::array{0xFF800000u, ~0u, 0u});
  Upload();
  renderer->SetUpscaledRegion(0, 512, 2);
  DrawState state = StateFor(0, kWidth, kHeight);
  state.zbp = 40;
  for (const u32 scale : {1, 3}) {
    renderer->SetScale(scale);
    EXPECT_FALSE(renderer->DepthToMemory(40, kWidth, kHeight, 2, 0x30, 1, 1, 0, 0));
    for (const Psm psm : {Psm::kZ32, Psm::kZ24, Psm::kZ16, Psm::kZ16S}) {
      SCOPED_TRACE(testing::Message() << "PSM " << Code(psm) << " at scale " << scale);
      const PixelBuffer buffer(40 * 32, 2, psm);
      renderer->ReloadDepth(40, kWidth, kHeight, 2, Code(psm));
      ASSERT_TRUE(
          Alike(renderer.ReadDepth(state), Pixels(buffer, kWidth, kHeight, std::identity{})));

      Picture z = Noise(kWidth, kHeight, scale);
      for (u32& value : z.pixels) value = ExactZ(value);
      renderer.WriteDepth(state, z);
      EXPECT_TRUE(renderer->DepthToMemory(40, kWidth, kHeight, 2, Code(psm), 100, 70, 8, 16));
      // Writing back mixes the bits of narrower formats into the words, and a Z read from them
      // might no longer be exact. The memory is put back on both sides before the partial reload
      // and the next format.
      const std::vector<u32> saved(memory.words(), memory.words() + (1 << 20));
      WritePart(memory, buffer, [&](i32 x, i32 y) { return z.At(x, y); });
      ASSERT_TRUE(CopiesAgree());
      std::ranges::copy(saved, memory.words());
      Upload();

      // Rows 78 and 79 are the only ones left, although nine are asked for.
      renderer->ReloadDepthRows(40, kWidth, kHeight, 2, Code(psm), 78, 9);
      for (i32 i = 78 * kWidth; i < kHeight * kWidth; ++i) {
        z.pixels[i] = buffer.Read(memory, i % kWidth, i / kWidth);
      }
      ASSERT_TRUE(Alike(renderer.ReadDepth(state), z));
    }
  }
}

TEST_F(GsMemoryOnGpu, AReloadKeepsDetailWhereMemoryStillAgrees) {
  renderer->SetScale(3);
  const DrawState target = StateFor(0, 384, 32);
  const std::array<DrawVertex, 3> triangle = {
      {{0, 0, 0, 0xFF}, {30, 0, 0, 0xFF00}, {0, 30, 0, 0xFF0000}}};
  renderer->Draw(target, triangle.data(), 3);
  // The full picture holds nine pixels for each one of the target, detail that the memory cannot
  // keep.
  Picture expected = renderer.ReadFull(target);
  renderer->TargetToMemory(0, 6, 0, 384, 32, 0, 0);
  // Words 0 and 1 are the first two pixels. The first patch changes just the top byte, the second
  // the whole word.
  const std::array<MemoryPatch, 2> patches = {{{0, 0x55000000, 0xFF000000}, {1, 0x123456, ~0u}}};
  renderer->PatchMemory(patches.data(), 2);
  // At scale 3 the first pixel covers columns 0 to 2 and the second 3 to 5, each over three rows.
  // The triangle's alpha is zero, so an OR is enough to set the new top byte while its colour
  // detail stays.
  for (i32 i = 0; i < 9; ++i) {
    expected.At(i % 3, i / 3) |= 0x55000000;
    expected.At(3 + i % 3, i / 3) = 0x123456;
  }

  renderer->SetReloadMode(true);
  renderer->ReloadTarget(0, 6, 0, 384, 32);
  EXPECT_TRUE(Alike(renderer.ReadFull(target), expected));
  renderer->SetReloadMode(false);
  renderer->ReloadTarget(0, 6, 0, 384, 32);
  // Without that mode a pixel is filled with the one value from memory. Pixel (10, 10) covers 30
  // to 32 each way, and memory holds the sample from its middle, (31, 31).
  EXPECT_EQ(renderer.ReadFull(target).At(30, 30), expected.At(31, 31));
}

// The game's own way is to draw 16-bit sprites, which is done here on the CPU's memory.
TEST_F(GsMemoryOnGpu, ShufflesHalvesOfDepthIntoATarget) {
  for (u32& word : std::span(memory.words(), 1 << 20)) word = ExactZ(word);
  renderer->SetUpscaledRegion(0, 512, 2);
  const DrawState target = StateFor(10, kWidth, 96);
  const std::tuple<u32, Psm, Psm> cases[] = {{1, Psm::kCt16, Psm::kZ16},
                                             {2, Psm::kCt16S, Psm::kZ16S}};
  for (const auto& [scale, view_psm, source_psm] : cases) {
    // The case before changed the CPU's memory, so the GPU's copy is renewed before the target and
    // the depth are loaded from it.
    Upload();
    renderer->SetScale(scale);
    renderer->ReloadTarget(10, 2, 0, kWidth, 96);
    renderer->ReloadDepth(40, kWidth, 96, 2, Code(Psm::kZ32));
    const u64 dispatches = GetGpuWorkCounters().dispatches.Get();

    const PixelBuffer view(12 * 32, 2, view_psm), source(40 * 32, 2, source_psm);
    // The strips are 8 wide. The first five are 16 apart and go in one dispatch, and the step of 8
    // to the last makes a second.
    for (const i32 x0 : {8, 24, 40, 56, 72, 80}) {  // The last one breaks the step.
      renderer->Shuffle({10, 2, 12, Code(view_psm), x0, 5, x0 + 8, 100, -8, 2, 40 * 32, 2,
                         Code(source_psm), 40, kWidth, 96, 0xC3FF, 0x80, 0});
      for (i32 i = 0; i < 8 * 95; ++i) {
        const i32 x = x0 + i % 8, y = 5 + i / 8;
        const u32 texel = source.Read(memory, x - 8, y + 2) ^ 0x8000;  // By TA0 and TA1.
        // The mask 0xC3FF lets bits 0 to 9, 14 and 15 through, and bits 10 to 13 of the target
        // stay.
        view.Write(memory, x, y, (view.Read(memory, x, y) & ~0xC3FF) | (texel & 0xC3FF));
      }
    }
    EXPECT_TRUE(Alike(renderer.Read(target),
                      Pixels({10 * 32, 2, Psm::kCt32}, kWidth, 96, std::identity{})));
    // The count is taken after the read, which needs the shuffles done.
    EXPECT_EQ(GetGpuWorkCounters().dispatches.Get() - dispatches, 2u);
  }
}

}  // namespace
}  // namespace test
