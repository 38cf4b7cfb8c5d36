#include <gtest/gtest.h>

#include <cstdlib>

#include "base/settings.h"
#include "support/files/scratch.h"
#include "support/process/own_process.h"
#include "ui/settings/overlay/tick.h"

namespace gv2::ui {
namespace {

// The panel is written to a folder of BMP files each time it is painted. The folder is a switch
// read at the first picture, as a player's is at the start, and the pictures are numbered from the
// process's start: each case is made in a process of its own, which names its folder before any
// picture.
class PanelPictures : public testing::Test {
 protected:
  template <typename Body>
  void InAProcessOfItsOwn(Body body) {
    test::RunInAProcessOfItsOwn([&] {
      const test::ScratchDirectory directory;
      directory_ = &directory;
      setenv("PS2HOST_PANEL_DUMP", directory.path().c_str(), 1);
      body();
      directory_ = nullptr;
    });
  }

  std::vector<std::string> Pictures() const { return test::ListDirectory(directory_->path()); }

  // Of picture `name`, as red, green and blue.
  std::array<u8, 3> PixelAt(const std::string& name, i32 x, i32 y) const {
    const std::vector<u8> bytes = test::ReadBytes(*directory_ / name);
    const i32 width = bytes[18] | bytes[19] << 8;
    const size_t at = 54 + (static_cast<size_t>(y) * width + x) * 4;
    return {bytes[at + 2], bytes[at + 1], bytes[at]};  // Stored B, G, R, A.
  }

  const test::ScratchDirectory* directory_ = nullptr;
};

TEST_F(PanelPictures, AnIdlePanelIsPaintedOnceAndAChangeRepaintsIt) {
  InAProcessOfItsOwn([&] {
    RenderSettingsPanel(true);
    RenderSettingsPanel(false);
    RenderSettingsPanel(false);
    EXPECT_EQ(Pictures().size(), 1u);

    GameOverlayState().row = 1;
    RenderSettingsPanel(false);
    EXPECT_EQ(Pictures().size(), 2u);
    ps2host::Settings::SetUnsaved("vsync", "on");  // A value shown on the tab.
    RenderSettingsPanel(false);
    RenderSettingsPanel(false);
    EXPECT_EQ(Pictures().size(), 3u);

    // A notice shows until it expires, and the panel is painted again once it has.
    GameOverlayState().notice = "Strafe right bound to D.";
    GameOverlayState().notice_until = GameOverlayState().frame_counter + 1;
    RenderSettingsPanel(false);
    ++GameOverlayState().frame_counter;
    RenderSettingsPanel(false);
    ++GameOverlayState().frame_counter;
    RenderSettingsPanel(false);
    EXPECT_EQ(Pictures().size(), 5u);
  });
}

TEST_F(PanelPictures, TheBackgroundIsDarkAmberWithALitEdge) {
  InAProcessOfItsOwn([&] {
    RenderSettingsPanel(true);
    ASSERT_EQ(Pictures().size(), 1u);
    const std::string name = Pictures()[0];
    const std::vector<u8> bytes = test::ReadBytes(*directory_ / name);
    EXPECT_EQ(bytes[18] | bytes[19] << 8, 540);  // Without a display: a 1280 x 720 window.
    // Below the information panel, where only the background shows: more red than green than blue.
    const auto [r, g, b] = PixelAt(name, 300, 715);
    EXPECT_GT(r, g);
    EXPECT_GT(g, b);
    // The right edge: the outline colour, with the last column lit toward gold.
    const auto edge = PixelAt(name, 538, 715);
    EXPECT_EQ(edge, (std::array<u8, 3>{0x2C, 0x9F, 0xC4}));
    const auto last = PixelAt(name, 539, 715);
    EXPECT_EQ(last, (std::array<u8, 3>{(0x2C * 35 + 255 * 220 + 127) / 255,
                                       (0x9F * 35 + 224 * 220 + 127) / 255,
                                       (0xC4 * 35 + 95 * 220 + 127) / 255}));
  });
}

}  // namespace
}  // namespace gv2::ui
