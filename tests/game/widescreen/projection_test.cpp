#include "game/widescreen/projection.h"

#include <gmock/gmock.h>

#include <bit>
#include <vector>

#include "base/settings.h"
#include "game/widescreen/draw_scope.h"
#include "game/widescreen/geometry.h"
#include "lifted/flow/match/routines.h"
#include "lifted/game_table.h"
#include "lifted/sdk/vu0/routines.h"
#include "runtime/core/bus.h"
#include "runtime/core/function_table.h"
#include "support/files/scratch.h"
#include "support/game/game_test.h"
#include "support/kit/guest_test.h"

namespace gv2 {
namespace {

using lifted::F32;
using lifted::Fn;
using lifted::IntVec4;
using lifted::Matrix4;
using lifted::Ptr;
using lifted::Vec4;
using ps2host::Settings;

// Guest addresses of the two matrices that the overrides record. The destination address decides
// how a build is treated, so a matrix from New stands for a view elsewhere.
constexpr u32 kMainMatrix = 0x002FBF80;
constexpr u32 kMenuMatrix = 0x0045FFB0;

// The game's menu projection is not among the routines written so far; this stands in for it and
// keeps what it was given.
struct Received {
  u32 a0 = 0;
  float f[5] = {};  // f12 to f16
};
std::vector<Received> received;

// Reads the arguments from the guest registers as the override left them; the float registers hold
// raw bits, hence the cast. It writes no matrix, so a value found at kMenuMatrix comes from other
// code.
void RecordArguments(lifted::Context& ctx) {
  Received r{.a0 = ctx.Word(lifted::reg::a0)};
  for (int i = 0; i < 5; ++i) r.f[i] = std::bit_cast<float>(ctx.fpr[12 + i]);
  received.push_back(r);
}

constexpr ps2host::FunctionEntry kStandIns[] = {
    {0x001C73C0, RecordArguments, "Menu3DProjection", 4},
};

lifted::ModuleRows Table() {
  static const std::vector<ps2host::FunctionEntry> rows = lifted::GameRowsWith(kStandIns);
  return rows;
}

float Guest(u32 address) {
  return std::bit_cast<float>(static_cast<u32>(ps2host::GetBus().Read(address, 4)));
}

const Fn<void(Ptr<Matrix4>, F32, F32, F32, F32, F32)> Menu3DProjection(0x001C73C0);
const Fn<void(Ptr<void>)> SetCutsceneFov(0x001BE1B8);

class Projection : public lifted::GuestTest {
 protected:
  // Members are made before this body runs, so the scratch directory is ready when the settings
  // load from it. The captures and the received list are globals and would otherwise carry one
  // test's builds into the next.
  Projection() : GuestTest(Table()) {
    Settings::Load(directory_ / "pc_settings.ini");
    GetProjectionCapture() = {};
    GetMenuProjectionCapture() = {};
    EeMenuFrameCapture().Reset(true);
    received.clear();
    for (const OverrideAt& entry : ProjectionOverrides()) {
      ps2host::RegisterOverride(entry.pc, entry.body, "projection");
    }
  }

  // The game's own call: a 640-pixel screen distance at unit scales, centred at (cx, cy).
  static void BuildViewScreen(u32 matrix, float ax, float cx, float cy) {
    using lifted::GuestFloat;
    // Distance times unit scale gives the first two diagonal terms: 640 * 1 = 640 for X and 640 *
    // 0.5 = 320 for Y.
    lifted::BuildViewScreenMatrix(Ptr<Matrix4>(matrix), 640.0f, GuestFloat(ax), 0.5f,
                                  GuestFloat(cx), GuestFloat(cy), 0.0f, 16777215.0f, 1.0f,
                                  65536.0f);
  }

  // Where the matrix puts a point two units right of the view's axis, eight ahead: X in pixels.
  float ScreenXOfPoint(u32 matrix) {
    const Ptr<Vec4> point = NewVector(2, 0, 8);
    const Ptr<IntVec4> screen = New<IntVec4>();
    lifted::ProjectPointByMatrix(screen, Ptr<Matrix4>(matrix), point, 0);
    // The projected X is fixed point with four fraction bits, hence the 16. At 4:3 it is 2048 +
    // 640 * 2 / 8 = 2208; at 16:9 the term 480 gives 2048 + 120 = 2168.
    return static_cast<float>(static_cast<i32>(screen->x)) / 16.0f;
  }

  const test::ScratchDirectory directory_;
};

TEST_F(Projection, WidensTheGamesViewForTheAspect) {
  BuildViewScreen(kMainMatrix, 1.0f, 2048.0f, 2048.0f);
  EXPECT_FLOAT_EQ(Guest(kMainMatrix), 640.0f);
  EXPECT_FLOAT_EQ(ScreenXOfPoint(kMainMatrix), 2208.0f);  // 160 pixels right of the centre
  // Recorded at 4:3 too, with nothing applied.
  const ProjectionCapture& capture = GetProjectionCapture();
  EXPECT_TRUE(capture.captured);
  EXPECT_FLOAT_EQ(capture.base_x, 640.0f);
  EXPECT_FLOAT_EQ(capture.base_y, 320.0f);
  EXPECT_FLOAT_EQ(capture.applied_x, 1.0f);

  Settings::Set("aspect", "16:9");
  BuildViewScreen(kMainMatrix, 1.0f, 2048.0f, 2048.0f);
  EXPECT_FLOAT_EQ(Guest(kMainMatrix), 480.0f);
  EXPECT_FLOAT_EQ(Guest(kMainMatrix + 0x14), 320.0f);
  EXPECT_FLOAT_EQ(ScreenXOfPoint(kMainMatrix), 2168.0f);  // three quarters as far
  EXPECT_FLOAT_EQ(capture.base_x, 640.0f);
  EXPECT_FLOAT_EQ(capture.applied_x, 0.75f);
}

TEST_F(Projection, MovesOffCentreViewsWithThePicture) {
  Settings::Set("aspect", "16:9");
  const u32 other = New<Matrix4>().address;
  struct Case {
    u32 matrix;
    i32 submenu_depth;
    float cx;
    float cy;
    float want_scale;
    float want_cx;
    float want_cy;
  };
  // An off-centre X keeps three quarters of its distance from the middle: 2048 + 0.75 * 52 = 2087.
  // Inside a submenu the middle is 1856, so 1756 goes to 1856 - 0.75 * 100 = 1781.
  const Case cases[] = {
      {other, 0, 2100.0f, 2048.0f, 480.0f, 2087.0f, 2048.0f},
      {other, 0, 2048.3f, 2048.0f, 480.0f, 2048.3f, 2048.0f},        // within half a pixel: stays
      {kMainMatrix, 0, 2100.0f, 2048.0f, 480.0f, 2100.0f, 2048.0f},  // its centre is its own
      {other, 1, 1756.0f, 2000.0f, 480.0f, 1781.0f, 2000.0f},        // about the submenu's view
      {0x002FC000, 0, 2100.0f, 2048.0f, 640.0f, 2100.0f, 2048.0f},   // never changed
      {0x01C1B4B0, 1, 2100.0f, 2048.0f, 640.0f, 2100.0f, 2048.0f},
  };
  for (const Case& c : cases) {
    SubmenuViewDepth = c.submenu_depth;
    BuildViewScreen(c.matrix, 1.0f, c.cx, c.cy);
    EXPECT_FLOAT_EQ(Guest(c.matrix), c.want_scale) << std::hex << c.matrix;
    EXPECT_FLOAT_EQ(Guest(c.matrix + 0x20), c.want_cx) << std::hex << c.matrix;
    EXPECT_FLOAT_EQ(Guest(c.matrix + 0x24), c.want_cy) << std::hex << c.matrix;
  }
  // A global, so it goes back to zero for the tests that follow.
  SubmenuViewDepth = 0;
}

TEST_F(Projection, AnchorsMenuViewsToTheEdgesOfTheExtendedLayout) {
  Settings::Set("aspect", "16:9");
  constexpr u32 kMachineView = 0x001F36D0 + 8;
  constexpr u32 kNearView = 0x00253958 + 8;
  constexpr u32 kElsewhere = 0x00200000;
  struct Case {
    const char* layout;
    u32 from;
    float cx;
    float want_cx;
    bool machine_view;
  };
  // The extended layout's edges are 1728 and 2368, 320 either side of 2048. 1900 is 172 from the
  // left one and gives 1728 + 129 = 1857; 2200 is 168 from the right one and gives 2368 - 126 =
  // 2242. About the centre, 1900 gives 2048 - 0.75 * 148 = 1937, which the near view gets even in
  // the extended layout.
  const Case cases[] = {
      {"extended", kElsewhere, 1900.0f, 1857.0f, false},  // as far from the left edge, scaled
      {"extended", kElsewhere, 2200.0f, 2242.0f, false},  // and from the right edge
      {"extended", kElsewhere, 2050.0f, 2049.5f, false},  // near the middle: about the centre
      {"extended", kElsewhere, 2048.3f, 2048.3f, false},
      {"centered", kElsewhere, 1900.0f, 1937.0f, false},
      {"extended", kNearView, 1900.0f, 1937.0f, false},
      {"extended", kMachineView, 1900.0f, 1857.0f, true},
  };
  for (const Case& c : cases) {
    Settings::Set("menu_layout", c.layout);
    EeMenuFrameCapture().Reset(true);
    received.clear();
    Menu3DProjection.From(c.from, Ptr<Matrix4>(kMenuMatrix), 500.0f, 2.0f, 1.0f,
                          lifted::GuestFloat(c.cx), 2100.0f);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].a0, kMenuMatrix);
    EXPECT_FLOAT_EQ(received[0].f[0], 500.0f) << c.cx;
    EXPECT_FLOAT_EQ(received[0].f[1], 1.5f) << c.cx;
    EXPECT_FLOAT_EQ(received[0].f[2], 1.0f) << c.cx;
    EXPECT_FLOAT_EQ(received[0].f[3], c.want_cx) << c.layout << " " << c.cx;
    EXPECT_FLOAT_EQ(received[0].f[4], 2100.0f) << c.cx;  // Y scale is 1 at 16:9
    EXPECT_EQ(EeMenuFrameCapture().menu_3d_view, c.machine_view ? 1 : 0) << c.cx;
  }
  // Holds the last case: base_x is 500 * 2, before the aspect, and the centre is the one passed
  // in.
  const MenuProjectionCapture& capture = GetMenuProjectionCapture();
  EXPECT_TRUE(capture.captured);
  EXPECT_FLOAT_EQ(capture.base_x, 1000.0f);
  EXPECT_FLOAT_EQ(capture.centre_x, 1900.0f);
  EXPECT_TRUE(capture.edge_anchor);

  // The next picture puts the captured build right for a new shape, the layout included.
  Settings::Set("aspect", "21:9");
  // No build runs here, so the sync itself writes both terms from the capture. 21:9 scales by
  // (4/3) / (21/9) = 4/7, and the centre stays 172 scaled pixels from the left edge at 1728.
  WidescreenFrameSync();
  EXPECT_FLOAT_EQ(Guest(kMenuMatrix), 1000.0f * 0.5714286f);
  EXPECT_FLOAT_EQ(Guest(kMenuMatrix + 0x20), 1728.0f + 0.5714286f * 172.0f);
}

TEST_F(Projection, LeavesMenuViewsAloneAtFourThree) {
  Menu3DProjection.From(0x00253958, Ptr<Matrix4>(kMenuMatrix), 500.0f, 2.0f, 1.0f, 1900.0f,
                        2100.0f);
  ASSERT_EQ(received.size(), 1u);
  EXPECT_FLOAT_EQ(received[0].f[1], 2.0f);
  EXPECT_FLOAT_EQ(received[0].f[3], 1900.0f);
  EXPECT_FALSE(GetMenuProjectionCapture().edge_anchor);
  // A build elsewhere is not recorded.
  GetMenuProjectionCapture() = {};
  Menu3DProjection(New<Matrix4>(), 500.0f, 2.0f, 1.0f, 1900.0f, 2100.0f);
  EXPECT_FALSE(GetMenuProjectionCapture().captured);
}

TEST_F(Projection, GivesACutscenesFieldOfViewThePicturesShape) {
  Settings::Set("aspect", "16:9");
  // Three words, with operand 0 in the third.
  const Ptr<F32> arguments = New<F32>(3);
  arguments[2] = lifted::GuestFloat(1.0);
  SetCutsceneFov(arguments);  // the script command: operand 0 is the field of view
  EXPECT_FLOAT_EQ(Guest(kMainMatrix), 0.75f);
  EXPECT_FLOAT_EQ(Guest(kMainMatrix + 0x14), 0.5f);
  EXPECT_FLOAT_EQ(GetProjectionCapture().applied_x, 0.75f);
}

TEST_F(Projection, KeepsTheMatricesInStepAtEveryFlip) {
  StubAllBut(lifted::FlipFrame);
  BuildViewScreen(kMainMatrix, 1.0f, 2048.0f, 2048.0f);
  Settings::Set("aspect", "32:9");
  // Drops the calls recorded so far, so that the last check sees only what the flip calls. The
  // matrix is not built again after the aspect changes, so its new value of 240 comes from the
  // flip.
  ForgetStubCalls();
  lifted::FlipFrame();
  EXPECT_FLOAT_EQ(Guest(kMainMatrix), 640.0f * 0.375f);
  EXPECT_FALSE(stub_calls().empty());  // and the game's flip ran
}

}  // namespace
}  // namespace gv2
