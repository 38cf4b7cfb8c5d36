// Post effects: finding the target and depth buffer, the view, the switches and the overrides.
#include <bit>
#include <cctype>

#include "front_end_fixture.h"
#include "runtime/gpu_frontend/effects/post_effects.h"
#include "runtime/gpu_frontend/targets/target_operations.h"

namespace ps2host::gpu_frontend {
namespace {

using testing::ElementsAre;
using testing::FloatEq;
using testing::HasSubstr;
using testing::IsEmpty;

// Fixture with one colour target and one depth target that the default words name exactly, so a
// test changes only the word or switch it is about. Run packs the words into a request, and what
// the renderer received is read from gpu().effects.
class PostEffectTest : public FrontEndTest {
 protected:
  PostEffectTest() {
    // A 640x448 frame at 0 with a depth buffer at 0x100, both set up on the GPU.
    ReloadImage(fe, 0, 10, 0x00, TargetKind::kColour, 640, 448, 448, false);
    ReloadImage(fe, 0x100, 10, 0x31, TargetKind::kDepth, 640, 448, 448, false);
    // Each parameter gets its own value, index plus 0.25, which a float holds exactly, so a
    // swapped or shifted parameter shows up in the checks.
    for (u32 i = 0; i < 22; ++i) SetParameter(i, static_cast<float>(i) + 0.25f);
  }

  static u64 FrameWord(u32 fbp, u32 fbw, u32 psm) { return fbp | fbw << 16 | u64{psm} << 24; }
  static u64 ViewWord(u64 x0, u64 y0, u64 x1, u64 y1) {
    return x0 | y0 << 16 | x1 << 32 | y1 << 48;
  }

  // Parameters are packed two to a word after the three words for frame, depth and view, the even
  // index in the low half. Index 21 goes to the high half of word 3 + 10 = 13. The other half of
  // the word is kept.
  void SetParameter(u32 index, float value) {
    u64& word = words[3 + index / 2];
    const u64 bits = std::bit_cast<u32>(value);
    word = index % 2 == 0 ? (word & ~0xFFFFFFFFull) | bits : (word & 0xFFFFFFFFull) | bits << 32;
  }

  // The effect number takes the low 8 bits and the argument starts at bit 8, so a number above 255
  // would run into the argument.
  bool Run(u32 effect, u32 argument = 0) {
    return RunGpuEffect(fe, effect | u64{argument} << 8, words, switches);
  }

  // Stderr of one effect with the log on.
  std::string Logged(u32 effect) {
    // The log stays on for later runs in the same test.
    switches.log = true;
    testing::internal::CaptureStderr();
    Run(effect);
    return testing::internal::GetCapturedStderr();
  }

  // These initialisers run before the constructor's body, which then fills in the parameters. The
  // view's right edge, 700, lies beyond the 640 pixels of the target on purpose, to show the
  // clipping.
  gs::EffectParameters words{FrameWord(0, 10, 0x00), 0x100 | u64{1} << 24,
                             ViewWord(16, 8, 700, 100)};
  EffectSwitches switches;
};

TEST_F(PostEffectTest, HandsTheTargetDepthClippedViewAndParametersToTheRenderer) {
  ASSERT_TRUE(Run(3, 0x123456));
  ASSERT_EQ(gpu().effects.size(), 1u);
  const ps2gpu::EffectRequest& r = gpu().effects[0];
  EXPECT_EQ(r.kind, ps2gpu::EffectKind::kBloom);
  EXPECT_EQ(r.argument, 0x123456u);
  EXPECT_EQ(std::tie(r.fbp, r.fbw, r.psm), std::make_tuple(0u, 10u, 0u));
  EXPECT_EQ(std::tie(r.has_depth, r.zbp, r.z_width, r.z_height),
            std::make_tuple(1u, 0x100u, 640u, 448u));
  // Only the right edge changes, from 700 to 640; the other three already lie inside the target.
  EXPECT_EQ(std::tie(r.x0, r.y0, r.x1, r.y1), std::make_tuple(16, 8, 640, 100));
  EXPECT_THAT(r.p[0], FloatEq(0.25f));
  EXPECT_THAT(r.p[21], FloatEq(21.25f));

  const GpuTarget& target = *fe.targets.Find({0, 10, 0x00, TargetKind::kColour});
  EXPECT_TRUE(target.dirty) << "a later CPU read must write the effect's result back";
  // The flag follows the latest effect: set after number 3, clear again after number 1.
  EXPECT_TRUE(fe.frame_effect);
  ASSERT_TRUE(Run(1));
  EXPECT_FALSE(fe.frame_effect);
}

TEST_F(PostEffectTest, FindsTheContainingTargetAndMovesViewAndDepthWithIt) {
  MarkTargetDrawn(fe, *fe.targets.Find({0, 10, 0x00, TargetKind::kColour}), 0, 640, 0, 448);
  // Two page rows down: 64 pixel rows. The depth buffer named lies as far past its own.
  words[0] = FrameWord(20, 10, 0x00);
  // 0x114 is 0x100 + 20, the same 20 pages by which the frame is moved. The view's rows 0 to 500
  // become 64 to 564 in the containing target, and its height cuts the end to 448.
  words[1] = 0x114 | u64{1} << 24;
  words[2] = ViewWord(0, 0, 640, 500);
  ASSERT_TRUE(Run(2));
  const ps2gpu::EffectRequest& r = gpu().effects.at(0);
  EXPECT_EQ(r.fbp, 0u);
  EXPECT_EQ(std::tie(r.y0, r.y1), std::make_tuple(64, 448));
  EXPECT_EQ(std::tie(r.has_depth, r.zbp), std::make_tuple(1u, 0x100u));
}

// One reason for an effect to be dropped. The set-up is a plain function pointer, so it can
// capture nothing and gets the fixture as its argument.
struct DropCase {
  const char* what;
  void (*set_up)(PostEffectTest&);
  const char* logged;  // empty: dropped silently
};

class PostEffectDropTest : public PostEffectTest, public testing::WithParamInterface<DropCase> {
 public:
  // The table's set-ups reach into the fixture.
  using PostEffectTest::fe;
  using PostEffectTest::FrameWord;
  using PostEffectTest::gpu;
  using PostEffectTest::switches;
  using PostEffectTest::ViewWord;
  using PostEffectTest::words;
};

TEST_P(PostEffectDropTest, DropsWhatCannotOrMustNotRun) {
  GetParam().set_up(*this);
  // The log is on in every case, so an empty expectation means that the drop is silent even then.
  const std::string log = Logged(3);
  EXPECT_THAT(gpu().effects, IsEmpty());
  if (*GetParam().logged) {
    EXPECT_THAT(log, HasSubstr(GetParam().logged));
  } else {
    EXPECT_EQ(log, "");
  }
}

// DropCase is declared before PostEffectDropTest and can only name the base, so the lambda casts
// down to reach the members made public there. The cast holds because TEST_P passes its own
// fixture. Commas in a body must stay inside parentheses, or the macro would see a second
// argument.
#define DROP(body)                                    \
  [](PostEffectTest& base) {                          \
    auto& t = static_cast<PostEffectDropTest&>(base); \
    body;                                             \
  }
// In the expected text the base and format are hexadecimal and the width is decimal: 0x40 prints
// as 40 and a width of 10 as 10. The last view starts at row 448, the first one past the target,
// so clipping leaves no rows.
INSTANTIATE_TEST_SUITE_P(
    Cases, PostEffectDropTest,
    testing::Values(DropCase{"beside the software GS", DROP(t.fe.gpu_instead = false),
                             "[effect] 3 on 0/10/00 skipped: no effects here\n"},
                    DropCase{"a renderer without effects", DROP(t.gpu().has_effects = false),
                             "skipped: no effects here"},
                    DropCase{"effects turned off", DROP(t.switches.none = true), ""},
                    DropCase{"a 16-bit frame", DROP(t.words[0] = t.FrameWord(0, 10, 0x02)),
                             "[effect] 3 on 0/10/02 skipped: its format\n"},
                    DropCase{"no target there", DROP(t.words[0] = t.FrameWord(0x40, 4, 0x00)),
                             "[effect] 3 on 40/4/00 skipped: no target\n"},
                    DropCase{"a view below the target",
                             DROP(t.words[2] = t.ViewWord(0, 448, 640, 600)),
                             "[effect] 3: an empty view (0,448)-(640,600) in 640x448\n"}),
    [](const testing::TestParamInfo<DropCase>& info) {
      // GoogleTest accepts only letters, digits and underscores in these names, so spaces and
      // hyphens are replaced. Two descriptions must not become equal this way, since names have to
      // be unique.
      std::string name = info.param.what;
      for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      return name;
    });
#undef DROP

// 13 and 31 contain the digits of the listed 1 and 3, so a search for the number as text within
// the list, or the reverse, would be caught here.
TEST_F(PostEffectTest, SkipListNamesWholeNumbers) {
  switches.skip = "1,3";
  for (const u32 effect : {1u, 3u, 13u, 31u}) Run(effect);
  ASSERT_EQ(gpu().effects.size(), 2u);
  EXPECT_EQ(static_cast<u32>(gpu().effects[0].kind), 13u);
  EXPECT_EQ(static_cast<u32>(gpu().effects[1].kind), 31u);
}

TEST_F(PostEffectTest, OverridesApplyToTheirEffectOnlyAndBadEntriesAreIgnored) {
  // Three entries remain: 2.25 names a parameter past the last index, 21, and "word" has no number
  // to read. Both entries for 2.7 are kept, and the later one takes effect when they are applied
  // in order.
  switches.overrides = ParseEffectOverrides("2.5=0.5,2.25=1,word,2.7=3,2.7=4");
  ASSERT_EQ(switches.overrides.size(), 3u);
  EXPECT_EQ(std::tie(switches.overrides[0].effect, switches.overrides[0].parameter),
            std::make_tuple(2u, 5u));
  ASSERT_TRUE(Run(2));
  ASSERT_TRUE(Run(4));
  EXPECT_THAT(gpu().effects[0].p[5], FloatEq(0.5f));
  EXPECT_THAT(gpu().effects[0].p[7], FloatEq(4.0f)) << "the later entry wins";
  // Effect 4 still has the fixture's own value, so the override did not alter the shared words.
  EXPECT_THAT(gpu().effects[1].p[5], FloatEq(5.25f));
}

TEST_F(PostEffectTest, LogsTheRequestWithItsParameters) {
  // The log shows the view as it was asked for, up to 700, not the clipped one that the renderer
  // gets.
  const std::string log = Logged(6);
  EXPECT_THAT(log, HasSubstr("[effect] 6 on 0/10/00 rows 0 down, (16,8)-(700,100), depth yes: "
                             "0.25 1.25 2.25"));
  EXPECT_THAT(log, HasSubstr(" 21.25\n"));
}

TEST(EffectOverrideText, ReadsEntriesUpToTheEnd) {
  EXPECT_THAT(ParseEffectOverrides(""), IsEmpty());
  // The word and the empty entry between two commas are passed over without ending the list. 21 is
  // the highest parameter index, and values may carry a sign or an exponent.
  const std::vector<EffectOverride> list = ParseEffectOverrides("x,1.21=-2.5,,7.3=1e-1");
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(std::tie(list[0].effect, list[0].parameter), std::make_tuple(1u, 21u));
  EXPECT_THAT(list[0].value, FloatEq(-2.5f));
  EXPECT_THAT(list[1].value, FloatEq(0.1f));
}

}  // namespace
}  // namespace ps2host::gpu_frontend
