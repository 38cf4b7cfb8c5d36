/*
 * Checks that a run of primitives sharing one register state is sent as few draws, and that runs
 * which cannot be joined fall back to single draws. TranslateDrawRun passes the first primitive
 * through the full translation, which sets up target and state, and sends the rest together. When
 * the state is already in place, the whole run goes at once. The recording renderer keeps each
 * draw with its kind and primitive count for the tests to compare.
 */
#include "runtime/gpu_frontend/draws/draw_runs.h"

#include "runtime/gpu_frontend/front_end_fixture.h"

namespace ps2host::gpu_frontend {
namespace {

using test::RecordedDraw;

// Builds runs of sprites, 100 to a row, so 1000 of them cover 400 x 40 pixels. The two corners get
// different colours, which tells the tests which corner supplied the colour that was sent.
class DrawRunTest : public FrontEndTest {
 protected:
  // `count` sprites of 4 x 4 pixels along the rows, from (x, y).
  gs::DrawRunCall Run(u32 count, float x, float y,
                      gs::Prim prim = {.type = gs::PrimType::kSprite}) {
    vertices_.clear();
    for (u32 i = 0; i < count; ++i) {
      const float left = x + static_cast<float>(i % 100) * 4;
      const float top = y + static_cast<float>(i / 100) * 4;
      vertices_.push_back(At(left, top, 0x10 + i));
      vertices_.push_back(At(left + 4, top + 4, 0x80000000 | i));
    }
    gs::DrawRunCall run;
    run.prim = prim.Encode();
    run.context = &context;
    run.generation = generation;
    run.vertices = vertices_;
    run.vertices_per_primitive = 2;
    run.primitive_count = count;
    return run;
  }

 private:
  std::vector<gs::Vertex> vertices_;
};

TEST_F(DrawRunTest, AThousandDrawsOfOneStateMakeOneDrawAndOneRun) {
  TranslateDrawRun(fe, Run(1000, 0, 0));
  ASSERT_EQ(gpu().draws.size(), 2u);
  EXPECT_EQ(gpu().draws[0].kind, RecordedDraw::kDraw);
  EXPECT_EQ(gpu().draws[1].kind, RecordedDraw::kRun);
  EXPECT_EQ(gpu().draws[1].draws, 999u);
  // Each sprite's vertices carry its second corner's colour.
  EXPECT_EQ(gpu().draws[1].vertices[0].rgba, 0x80000001u);
  EXPECT_EQ(fe.targets.Find({0, 10, 0, TargetKind::kColour})->drawn_height, 40u);

  // Once nothing new is drawn, the same run reuses the state at once.
  TranslateDrawRun(fe, Run(1000, 0, 0));
  // The second call still sent a single draw and a run, and this one sends only a run: 2 + 2 + 1
  // draws.
  TranslateDrawRun(fe, Run(1000, 0, 0));
  ASSERT_EQ(gpu().draws.size(), 5u);
  EXPECT_EQ(gpu().draws[4].kind, RecordedDraw::kRun);
  EXPECT_EQ(gpu().draws[4].draws, 1000u);
}

TEST_F(DrawRunTest, CulledRunsSendNothingAndSingleDrawsGoThroughTheTranslation) {
  // The target is 10 x 64 = 640 pixels wide, so sprites from x = 700 on miss it.
  TranslateDrawRun(fe, Run(50, 700, 0));
  EXPECT_TRUE(gpu().draws.empty());
  // The sprites cover 636 to 640 and 640 to 644; the one that is left goes as an ordinary draw.
  TranslateDrawRun(fe, Run(2, 636, 0));  // the second sprite lies right of the target
  ASSERT_EQ(gpu().draws.size(), 1u);
  EXPECT_EQ(gpu().draws[0].kind, RecordedDraw::kDraw);
}

TEST_F(DrawRunTest, TexturedSpritesIntoA16BitFrameGoOneByOne) {
  context.frame = gs::Frame{.fbw = 10, .psm = gs::Psm::kCt16}.Encode();
  TranslateDrawRun(fe, Run(5, 0, 0, {.type = gs::PrimType::kSprite, .tme = true, .fst = true}));
  ASSERT_EQ(gpu().draws.size(), 5u);
  for (const RecordedDraw& draw : gpu().draws) EXPECT_NE(draw.kind, RecordedDraw::kRun);
}

TEST_F(DrawRunTest, ARunIntoAnIndexedFormatReachesTheTranslationOnce) {
  context.frame = gs::Frame{.fbw = 10, .psm = gs::Psm::kT8}.Encode();
  TranslateDrawRun(fe, Run(5, 0, 0));
  EXPECT_TRUE(gpu().draws.empty());
  // One drop for five sprites: once the first is refused, the others are not tried.
  EXPECT_EQ(fe.counters.dropped_draws, 1u);
}

}  // namespace
}  // namespace ps2host::gpu_frontend
