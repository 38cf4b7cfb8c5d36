// The HUD's black panel and flat line: what they hand the flat drawers.
#include "lifted/hud/widgets/routines.h"
#include "lifted/render/primitives/routines.h"
#include "lifted/render/registers/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

// Checks the arguments that the panel and the line pass to the stubbed flat drawers. Words
// flattens colours and vertices into plain integers, so that one comparison covers each field,
// including the depth and w that the routines fill in themselves.
std::vector<i32> Words(Ptr<void> at, u32 count) {
  std::vector<i32> words;
  for (u32 i = 0; i < count; ++i) words.push_back(at.As<i32>()[i]);
  return words;
}

TEST_F(GameTest, TheBlackPanelIsAnOpaqueBlockAtItsPlaceWhateverTheArguments) {
  using enum gs::BlendColour;
  const auto& blends = Stub(SetAlphaBlend);
  const auto& tests = Stub(SetPixelTest);
  std::vector<std::vector<i32>> drawn;
  // The words are copied during the call, so the check does not rely on the structs outliving it.
  Stub(DrawFlatRect, [&](Ptr<FlatColourWords> colour, Ptr<FlatVertexPair> corners, u32 tag) {
    EXPECT_EQ(tag, 0x20234000u);
    std::vector<i32> words = Words(colour, 4);
    for (const i32 word : Words(corners, 8)) words.push_back(word);
    drawn.push_back(words);
  });
  // Different values in the first argument register must give the same panel, which shows that
  // nothing is read from it.
  context.gpr[reg::a0] = 0x1234;
  HudDrawBlackPanel();
  context.gpr[reg::a0] = 0x5678;
  HudDrawBlackPanel();

  const std::vector<i32> panel = {0,       0, 0,      128,    0x78C0,  0x7EA0,
                                  0xFFFD0, 0, 0x7A80, 0x7B20, 0xFFFD0, 0};
  EXPECT_THAT(drawn, ElementsAre(panel, panel));
  // With alpha 128 this blend, (source - destination) * alpha / 128 + destination, comes out as
  // the source, hence opaque black.
  EXPECT_THAT(blends[0],
              FieldsAre(kSource, kDestination, gs::BlendFactor::kSourceAlpha, kDestination, 0, 1));
  EXPECT_THAT(tests[0], FieldsAre(1, gs::AlphaTest::kAlways, 0, gs::AlphaFail::kKeep, 0, 0, 1,
                                  gs::DepthTest::kAlways, 1));
  EXPECT_EQ(tests.size(), 2u);
}

TEST_F(GameTest, AFlatLineGetsItsDepthAndIsDrawnBlended) {
  const Ptr<FlatColourWords> colour = New<FlatColourWords>();
  const Ptr<FlatVertexPair> ends = New<FlatVertexPair>();
  ends->first->Set(1, 2, 3, 4);
  ends->second->Set(5, 6, 7, 8);
  const auto& lines = Stub(DrawFlatRectVec);
  HudDrawFlatLine(colour, ends);
  // The caller's own pointers are passed on, so the new depth and zero w land in its vertices
  // while x and y stay.
  EXPECT_THAT(lines, ElementsAre(FieldsAre(colour, ends, 0x2020C000u)));
  EXPECT_THAT(Words(ends, 8), ElementsAre(1, 2, 0xFFFE0, 0, 5, 6, 0xFFFE0, 0));
}

}  // namespace
}  // namespace lifted
