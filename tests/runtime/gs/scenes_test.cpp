#include "support/gs/scenes.h"

#include <gtest/gtest.h>

#include "base/files.h"
#include "base/switches.h"
#include "runtime/gs/gs.h"

namespace ps2host::gs {
namespace {

// With GV2_SCENE_PICTURES naming a directory, each scene's picture is saved there.
void SaveForViewing(Gs& model, const test::GsScene& scene) {
  const std::optional<std::string> directory = SwitchText("GV2_SCENE_PICTURES");
  if (!directory) return;
  model.WritePrivileged(privileged::kDispFb1,
                        DispFb{test::kSceneFramePage, 1, scene.frame_psm}.Encode());
  model.WritePrivileged(privileged::kDisplay1,
                        Display{.dw = test::kSceneSize - 1, .dh = test::kSceneSize - 1}.Encode());
  EXPECT_TRUE(model.SaveDisplayBmp(JoinPath(*directory, scene.name + ".bmp")));
}

// On one model, so each scene also starts from what the one before left behind.
TEST(Scenes, TheSoftwareGsDrawsWhatTheRulesSay) {
  Gs model;
  for (const test::GsScene& scene : test::GsScenes()) {
    model.GifData(3, scene.gif);
    model.FinishJobs();
    EXPECT_EQ(scene.Differences(model.memory()), "");
    SaveForViewing(model, scene);
  }
}

}  // namespace
}  // namespace ps2host::gs
