// The draw chain of a small made-up model, walked by the DMA controller and unpacked by VIF1 into
// VU1's data memory, part by part.

#include "lifted/render/chains/routines.h"
#include "lifted/render/models/records.h"
#include "support/runtime/render_fixture.h"

namespace lifted {
namespace {

using testing::ElementsAreArray;

const Ptr<u32> kVu1Data(0x1100C000);
constexpr u32 kOne = 0x3F800000;
constexpr u32 kPrim = 0x5C;  // a textured, shaded, blended strip
constexpr u64 kTex0 = 0x0000000412345678, kTex1 = 0x0000006000000060, kOtherTex1 = 0x61;

std::vector<u32> Words(Ptr<u32> at, u32 quadword, u32 count = 1) {
  std::vector<u32> words;
  for (u32 i = 0; i < 4 * count; ++i) words.push_back(at[4 * quadword + i]);
  return words;
}

// Two parts: the first with a strip of 3 and one of 2 that share a texture, the second with a
// strip of 3 and one of 2 whose TEX1 differs.
class ModelChain : public GsFixture {
 protected:
  ModelChain() {
    model->part_count = 2;
    model->part_data = parts;
    for (u32 v = 0; v < 8; ++v) {
      PlantFloats(positions + v, {10.0 + v, 20.0 + v, 30.0 + v, 99});
    }
    PlantPart(0, {{3, kTex1}, {2, kTex1}});
    PlantPart(1, {{3, kTex1}, {2, kOtherTex1}});
  }

  struct StripPlan {
    u16 vertices;
    u64 tex1;
  };

  // The strips of a part one after another, each vertex naming position (strip + vertex) and
  // carrying S and T that tell it apart.
  void PlantPart(u32 index, std::vector<StripPlan> plans) {
    u32 records = 0;
    for (const StripPlan& plan : plans) records += plan.vertices + 1;
    Ptr<ModelStrip> strip = New<ModelStrip>(records);
    parts[index]->strip_count = static_cast<u16>(plans.size());
    parts[index]->strips = strip;
    parts[index]->positions = positions;
    for (u32 j = 0; j < plans.size(); ++j) {
      strip->vertex_count = plans[j].vertices;
      strip->prim_bits = static_cast<u16>(0xF800 | kPrim);  // the bits above PRIM go nowhere
      strip->tex0 = kTex0;
      strip->tex1 = plans[j].tex1;
      for (u32 v = 0; v < plans[j].vertices; ++v) {
        strip->vertices[v]->index = static_cast<u16>(j + v);
        strip->vertices[v]->s = 0x100 * (index + 1) + 0x10 * j + v;
        strip->vertices[v]->t = 0x7000 + v;
      }
      strip = strip + (plans[j].vertices + 1);
    }
  }

  // CALLs one part of the chain, after a one-instruction microprogram at the address its packets
  // start, and then ends.
  Ptr<void> CallList(Ptr<void> part) {
    PacketWriter list(NewBytes(16 * 5));
    list.Dma({DmaTagId::kCnt, 2});
    list.Words(0, 0, VifCode::Stcycl(4, 4), VifCode::Mpg(0x200 * 8, 2));
    list.Words(0x8000033C, 0x400002FF, 0x8000033C, 0x000002FF);  // NOP[E], NOP
    list.Dma({DmaTagId::kCall, 0, part});
    list.Dma({DmaTagId::kEnd, 0});
    return list.start();
  }

  // The words of a vertex tag: NLOOP and EOP, PRE, PRIM, PACKED with three registers.
  static std::vector<u32> VertexTag(u32 loops, u32 prim) {
    return {0x8000 + loops, 0x30004000 + (prim << 15), 0x412, 0};
  }

  const Ptr<ModelRecord> model = New<ModelRecord>();
  const Ptr<PartDataRecord> parts = New<PartDataRecord>(2);
  const Ptr<Vec4> positions = New<Vec4>(8);
  const Ptr<u32> chain = New<u32>(4 * 80);
};

TEST_F(ModelChain, EachPartsPacketsReachVu1AndEndItsCall) {
  Ptr<void> end = nullptr;
  std::vector<u32> after_first, after_second;
  Run([&] {
    Boot();
    end = BuildModelVif1Chain(model, chain);
    KickVif1Chain(CallList(chain));
    hw::Vif1Channel->WaitUntilIdle();
    after_first = Words(kVu1Data, 0, 0x108);
    // The second part's packets follow the first's 31 quadwords.
    KickVif1Chain(CallList(chain.As<void>(16 * 31)));
    hw::Vif1Channel->WaitUntilIdle();
    after_second = Words(kVu1Data, 0, 0x108);
  });
  // One packet of 5 vertices, then packets of 3 and 2: 31 + 23 + 19 quadwords.
  EXPECT_EQ(end, chain.As<void>(16 * 73));
  EXPECT_EQ(model->packet_base, Ptr<void>(chain));
  // The joined packet: its tag counts both strips and is the part's RET; it starts the program.
  EXPECT_THAT(Words(chain, 0), ElementsAre(0x60000000 + 30, 0, 0, 0));
  EXPECT_THAT(Words(chain, 1), ElementsAre(0, 0, 0, 0x6C05C100));
  EXPECT_THAT(Words(chain, 7), ElementsAre(0, 0, 0, 0x6C00C000 + (22 << 16)));
  EXPECT_THAT(Words(chain, 30), ElementsAre(0, 0, 0, 0x14000200));
  // The second part: CNT then RET, MSCAL then MSCNT.
  EXPECT_THAT(Words(chain, 31), ElementsAre(0x10000000 + 22, 0, 0, 0));
  EXPECT_THAT(Words(chain, 31 + 22), ElementsAre(0, 0, 0, 0x14000200));
  EXPECT_THAT(Words(chain, 54), ElementsAre(0x60000000 + 18, 0, 0, 0));
  EXPECT_THAT(Words(chain, 54 + 18), ElementsAre(0, 0, 0, 0x17000000));

  // In VU1 after the first part: the two vertex tags, the five vertices, the texture block.
  const auto at = [](const std::vector<u32>& memory, u32 quadword) {
    return std::vector<u32>(memory.begin() + 4 * quadword, memory.begin() + 4 * quadword + 4);
  };
  EXPECT_THAT(at(after_first, 0), ElementsAreArray(VertexTag(5, kPrim & 0x7BF)));
  EXPECT_THAT(at(after_first, 1), ElementsAreArray(VertexTag(5, (kPrim & 0x59F) | 0x260)));
  const u32 indices[] = {0, 1, 2, 1, 2};  // strip j's vertex v names position j + v
  const u32 s_words[] = {0x100, 0x101, 0x102, 0x110, 0x111};
  for (u32 v = 0; v < 5; ++v) {
    const float p = static_cast<float>(indices[v]);
    EXPECT_THAT(at(after_first, 2 + 4 * v),
                ElementsAre(std::bit_cast<u32>(10 + p), std::bit_cast<u32>(20 + p),
                            std::bit_cast<u32>(30 + p), kOne))
        << v;
    EXPECT_THAT(at(after_first, 4 + 4 * v), ElementsAre(s_words[v], 0x7000 + (v < 3 ? v : v - 3),
                                                        kOne, v == 3 || v == 4 ? 0x8000u : 0u))
        << v;
    EXPECT_THAT(at(after_first, 3 + 4 * v), ElementsAre(0, 0, 0, 0));
  }
  EXPECT_THAT(at(after_first, 0x100), ElementsAre(2, 0x10004000, 0xE, 0));
  EXPECT_THAT(at(after_first, 0x101), ElementsAre(0x60, 0x60, 0x14, 0));
  EXPECT_THAT(at(after_first, 0x102), ElementsAre(0x12345678, 4, 0x06, 0));
  EXPECT_THAT(at(after_first, 0x103), ElementsAre(0x8001, 0x10004000, 0xE, 0));
  EXPECT_THAT(at(after_first, 0x104), ElementsAre(0x12345678, 4, 0x06, 0));
  // After the second part VU1 holds its last packet: two vertices under the other TEX1.
  EXPECT_THAT(at(after_second, 0), ElementsAreArray(VertexTag(2, kPrim & 0x7BF)));
  EXPECT_THAT(at(after_second, 4), ElementsAre(0x210, 0x7000, kOne, 0));
  EXPECT_THAT(at(after_second, 8), ElementsAre(0x211, 0x7001, kOne, 0));
  EXPECT_EQ(at(after_second, 10), at(after_first, 10));  // the first part's, left over
  EXPECT_THAT(at(after_second, 0x101), ElementsAre(0x61, 0, 0x14, 0));
}

// Strips join up to 57 vertices, never across parts, and a model with no parts writes no chain.
TEST_F(ModelChain, JoiningStopsAtTheVertexLimit) {
  std::vector<u32> codes;
  Ptr<void> empty_end = nullptr;
  PlantPart(0, {{29, kTex1}, {28, kTex1}});
  PlantPart(1, {{29, kTex1}, {29, kTex1}});
  const Ptr<u32> big = New<u32>(4 * 500);
  Run([&] {
    const Ptr<void> end = BuildModelVif1Chain(model, big);
    // 57 joined: QWC 238, NUM 230, NLOOP 57 in both tags; then two packets of 29.
    codes = {big[0], big[4 * 7 + 3], big[4 * 8], big[4 * 9],
             static_cast<u32>(BytesBetween(big, end))};
    model->part_count = 0;
    empty_end = BuildModelVif1Chain(model, big.As<void>(16));
  });
  EXPECT_THAT(codes, ElementsAre(0x60000000 + 238, 0x6C00C000 + (230 << 16), 0x8000 + 57,
                                 0x8000 + 57, 16 * (239 + 2 * (4 * 29 + 11))));
  EXPECT_EQ(empty_end, Ptr<void>(model->packet_base));
}

}  // namespace
}  // namespace lifted
