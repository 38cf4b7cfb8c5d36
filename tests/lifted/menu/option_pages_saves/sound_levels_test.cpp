// The effects level that the options screen sends (the driver command 0x30 with the level times
// 129, waiting for the reply), followed past the game's driver client: over the SIF to the host's
// sound driver, and from there into the sound processor's master volume.
#include <vector>

#include "audio/driver/install.h"
#include "audio/dsp/register_code.h"
#include "audio/spu2/libsd.h"
#include "lifted/sdk/sif/routines.h"
#include "lifted/system/sound/routines.h"
#include "platform/environment.h"
#include "runtime/iop/sif/rpc_registry.h"
#include "support/runtime/runtime_test.h"

namespace lifted {
namespace {

using ps2host::audio::Register;
using ps2host::audio::RegisterCode;

inline constexpr u32 kDriverServer = 0x1010;
inline constexpr i32 kEffectsLevelCommand = 0x30, kVolumePerLevel = 129;

u32 Word(const std::vector<u8>& bytes, size_t index) {
  u32 word = 0;
  for (size_t i = 0; i < 4 && 4 * index + i < bytes.size(); ++i) {
    word |= u32{bytes[4 * index + i]} << (8 * i);
  }
  return word;
}

// The master volume of a core, as the sound processor holds it: left and right.
std::vector<u32> MasterVolume(u32 core) {
  ps2host::iop::Libsd& libsd = ps2host::iop::GetLibsd();
  return {libsd.SdGetParam(RegisterCode::Of(Register::kMasterLeft, core)),
          libsd.SdGetParam(RegisterCode::Of(Register::kMasterRight, core))};
}

TEST_F(RuntimeTest, TheEffectsLevelCommandBecomesTheHostDriversMasterVolume) {
  // The host driver on the sound processor model, whose registers can be read back.
  platform::SetEnv("GV2_SOUND_SPU2", "1");
  struct Arrival {
    u32 function, level;
  };
  std::vector<Arrival> arrived;
  std::vector<std::vector<u32>> core1, core0;
  std::vector<i32> replies;
  Run([&] {
    gv2::sound::InstallSoundDriver();
    const ps2host::RpcHandler driver = ps2host::FindRpcServer(kDriverServer);
    ps2host::RegisterRpcServer(kDriverServer,
                               [&, driver](u32 function, const std::vector<u8>& request) {
                                 if (function == kEffectsLevelCommand)
                                   arrived.push_back({function, Word(request, 1)});
                                 return driver(function, request);
                               });
    SifRpcInit(0);  // As the game's start-up does before its modules are reached.
    SoundDriverInit();
    arrived.clear();
    for (const i32 level : {1, 40, 127}) {
      replies.push_back(SoundDriverCall(1, kEffectsLevelCommand, {level * kVolumePerLevel}));
      core1.push_back(MasterVolume(1));
      core0.push_back(MasterVolume(0));
    }
  });
  ASSERT_EQ(arrived.size(), 3u);
  EXPECT_EQ(arrived[0].level, 129u);
  EXPECT_EQ(arrived[1].level, 40u * 129);
  EXPECT_EQ(arrived[2].level, 0x3FFFu);  // The loudest level is the command's top.
  EXPECT_EQ(replies, (std::vector<i32>{0, 0, 0}));
  // Everything passes through core 1, whose volume the level sets; core 0 stays full.
  EXPECT_EQ(core1, (std::vector<std::vector<u32>>{{129, 129}, {5160, 5160}, {0x3FFF, 0x3FFF}}));
  for (const std::vector<u32>& volume : core0)
    EXPECT_EQ(volume, (std::vector<u32>{0x3FFF, 0x3FFF}));
}

}  // namespace
}  // namespace lifted
