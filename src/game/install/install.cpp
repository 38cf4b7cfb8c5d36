#include "game/install/install.h"

#include <memory>
#include <string_view>
#include <vector>

#include "audio/driver/install.h"
#include "base/game_identity.h"
#include "base/log.h"
#include "base/settings.h"
#include "base/switches.h"
#include "game/high_fps/driver.h"
#include "game/high_fps/pacing.h"
#include "game/input/input_settings.h"
#include "game/input/play_input.h"
#include "game/save_import/overlay.h"
#include "game/widescreen/geometry.h"
#include "game/widescreen/menu_view.h"
#include "game/widescreen/registrar.h"
#include "gpu/texture_switches.h"
#include "launcher/launcher.h"
#include "lifted/kit/addresses.h"
#include "lifted/sdk/mpeg/routines.h"
#include "lifted/system/files/routines.h"
#include "lifted/system/movie/returns.h"
#include "lifted/system/movie/routines.h"
#include "lifted/system/saves/routines.h"
#include "runtime/core/bus.h"
#include "runtime/core/dispatch.h"
#include "runtime/core/function_table.h"
#include "runtime/gpu_frontend/texture_pack/pack.h"
#include "runtime/gs/ring/gs_threads.h"
#include "runtime/iop/modules/loader.h"
#include "runtime/kernel/dma/status.h"
#include "runtime/kernel/vif1/worker.h"
#include "runtime/services/card/card_server.h"
#include "runtime/services/disc/start_needs.h"
#include "ui/prompts/game_prompts.h"
#include "ui/settings/hooks.h"
#include "ui/settings/overlay/tick.h"
#include "ui/settings/pc_menu/hooks.h"
#include "ui/settings/pc_menu/registry.h"
#include "video/mpeg/mpeg_library.h"
#include "video/mpeg/picture_path.h"

namespace gv2 {

bool HdFontsEnabled() { return ps2host::Settings::GetBool("hd_fonts", true); }
void SetHdFontsEnabled(bool on) { ps2host::Settings::SetBool("hd_fonts", on); }

namespace {

// The routine that starts the DMA of a movie picture's packet, and the one call of it whose
// fields are fixed.
constexpr u32 kMoviePacketPc = lifted::MovieKickFieldPacket.pc;
constexpr u32 kMoviePacketCaller = lifted::kMoviePictureFromFieldKick;
constexpr u32 kFieldWords[] = {0x1A4A0, 0x1A4C0};
constexpr u32 kFieldFrom[] = {0x0018, 0x1C18};
constexpr u32 kFieldTo[] = {0x0008, 0x1C08};
constexpr u32 kGifChannel = 2;

struct MpegRoutine {
  const char* name;
  u32 pc;
};
constexpr MpegRoutine kMpegRoutines[] = {
    {"sceMpegInit", lifted::sceMpegInit.pc},
    {"sceMpegCreate", lifted::sceMpegCreate.pc},
    {"sceMpegDelete", lifted::sceMpegDelete.pc},
    {"sceMpegGetPicture", lifted::sceMpegGetPicture.pc},
    {"sceMpegGetPictureRAW8", lifted::sceMpegGetPictureRAW8.pc},
    {"sceMpegSetDecodeMode", lifted::sceMpegSetDecodeMode.pc},
    {"sceMpegIsEnd", lifted::sceMpegIsEnd.pc},
    {"sceMpegIsRefIErr", lifted::sceMpegIsRefIErr.pc},
    {"sceMpegReset", lifted::sceMpegReset.pc},
    {"sceMpegAddCallback", lifted::sceMpegAddCallback.pc},
};

// The game's own sound modules, which serve the sound calls in the IOP in place of the host's
// driver when asked.
constexpr const char* kSoundModules[] = {"MODMIDI.IRX", "MODHSYN.IRX", "SDRDRV.IRX", "RVIOPSND.IRX",
                                         "RVIOPAPM.IRX"};

void DrainPendingWork() {
  if (ps2host::GetVif1Worker() != nullptr && !ps2host::OnVif1Worker())
    ps2host::Vif1Join("drain", 0);
  ps2host::GetGsThreads().Drain();
}

void InstallSound() {
  if (ps2host::SwitchPresent("GV2BH_SOUND_VM") || ps2host::SwitchPresent("GV2_SOUND_VM")) {
    for (const char* module : kSoundModules) ps2host::iop::AddModuleToRun(module);
    return;
  }
  sound::InstallSoundDriver();
}

// The names of the game's save folders begin with this text of its own, at most this long.
constexpr u32 kSaveFolderPrefix = lifted::AddressOf(lifted::SaveDirectoryPrefix);
constexpr u32 kLongestSaveFolderPrefix = 16;

std::string SaveFolderPrefix() {
  std::string prefix;
  ps2host::Bus& bus = ps2host::GetBus();
  for (u32 i = 0; i < kLongestSaveFolderPrefix; ++i) {
    const char c = static_cast<char>(bus.Read(kSaveFolderPrefix + i, 1));
    if (c == '\0') break;
    prefix += c;
  }
  return prefix;
}

}  // namespace

// The routine gives 1 only where its last step has found the icon header written, and its screens
// then say SAVED: the card's save ends first. Where the card cannot make the save its own, it has
// put the last save back, and the step ends as it does where that write fails. Its good ending
// changes only the entry's mark, the card's count of saves, its room and its lowest free number,
// and the current entry: with those as they were, the mark set and the failure handler's result,
// the step is its failure branch.
void SaveToCardOverride(lifted::Context& ctx) {
  using lifted::SaveTask, lifted::CardSlotRecords, lifted::CurrentSlotEntry;
  const lifted::Ptr<lifted::CardSlotRecord> record = CardSlotRecords[SaveTask->task->port];
  const lifted::Ptr<lifted::SlotEntry> entry = CurrentSlotEntry;
  const i8 save_count = record->save_count, lowest_free_save = record->lowest_free_save;
  const u8 room_for_new_save = record->room_for_new_save;
  ps2host::CallTranslatedFunction(ctx, lifted::SaveToCard.pc);
  if (static_cast<i32>(ctx.Word(lifted::reg::v0)) != 1 || ps2host::EndMemoryCardSave()) return;
  record->save_count = save_count;
  record->lowest_free_save = lowest_free_save;
  record->room_for_new_save = room_for_new_save;
  CurrentSlotEntry = entry;
  entry->flags |= lifted::SlotEntry::kIconHeaderFailed;
  ps2host::CallGuestFunction(ctx, lifted::HandleSaveFailure.pc);  // its result is the routine's
}

void FmvFieldFixOverride(lifted::Context& ctx) {
  if (ps2host::NativeVideoEnabled() && ps2host::NativeVideoActive &&
      ps2host::NativePictureShown()) {
    // The host shows the movie itself; the packet's DMA ends as if it had been sent.
    ps2host::CompleteDmaChannel(kGifChannel);
    return;
  }
  if (ctx.Word(lifted::reg::ra) == kMoviePacketCaller) {
    // Both fields of the picture from the same lines, so that the movie does not shake.
    ps2host::Bus& bus = ps2host::GetBus();
    const u32 base = ctx.Word(lifted::reg::a0);
    u32 words[2];
    for (int i = 0; i < 2; ++i) words[i] = static_cast<u32>(bus.Read(base + kFieldWords[i], 4));
    if (words[0] >> 16 == kFieldFrom[0] && words[1] >> 16 == kFieldFrom[1]) {
      for (int i = 0; i < 2; ++i) {
        bus.Write(base + kFieldWords[i], (kFieldTo[i] << 16) | (words[i] & 0xFFFF), 4);
      }
    }
  }
  ps2host::CallTranslatedFunction(ctx, kMoviePacketPc);
}

void InstallGamePort() {
  ps2host::RegisterOverride(kMoviePacketPc, FmvFieldFixOverride,
                            "GV2:BH FMV: both fields from the same lines (no shake)");
  ps2host::Settings::Override("native_video", "on");
  for (const MpegRoutine& routine : kMpegRoutines)
    ps2host::BindMpegRoutine(routine.name, routine.pc);
  InstallSound();

  // What the port needs of the host run, whatever pc_settings.ini says.
  ps2host::Settings::Override("renderer", "vulkan");
  ps2host::FastLoadingDefault = true;
  ps2host::Settings::Override("fast_loading", "on");
  ps2host::VuFastFromSettings = true;
  ps2host::Settings::Override("vu_fast", "on");
  // A disc without the archive that the game's start-up searches for is refused before a run.
  ps2host::DataArchiveNameAddress = (&lifted::DataArchiveName).address;
  ps2gpu::GetTextureSwitches().hdUpscalerAvailable.exchange(true);

  // A save is the card's once the game has written its last file, before its screens say SAVED,
  // however the run ends after that; only the game's own save folders hold a save's journal.
  ps2host::RegisterOverride(lifted::SaveToCard.pc, SaveToCardOverride,
                            "GV2:BH saves: the card holds the save before the game says SAVED");
  ps2host::SaveFolderPrefixHook = SaveFolderPrefix;

  // The sister port's saves appear on the first card once the game starts its card library.
  ResetSaveImportWrap();
  ps2host::RegisterOverride(
      kSceMcInitPc, SceMcInitOverride,
      "GV2:BH save import: read-through /BASLUS-27731* from Velmora/GV2 memcard on Slot 1");

  // The registrars of the port's overrides. Their order fixes the order of their settings within
  // a tab: input, high frame rate, widescreen, button prompts.
  RegisterInputOverrides();
  RegisterHighFpsOverrides();
  GetHighFpsHooks().drain = DrainPendingWork;
  GetHighFpsHooks().frame_sync = WidescreenFrameSync;
  ProvideMenuOverrides();
  RegisterWidescreenOverrides();
  ui::RegisterButtonPromptSettings();
  // The button icons of another family are drawn by the port and given to the GPU as the
  // replacement of the game's icon sheet.
  ui::SetPromptTextureRegistry({
      .create_replacement_texture = [](std::vector<u32> pixels, u32 width,
                                       u32 height) -> ui::PromptTextureRegistry::Texture {
        return ps2host::texture_pack::MakeImage(std::move(pixels), width, height);
      },
      .set_texture_replacement =
          [](std::string_view key, ui::PromptTextureRegistry::Texture texture) {
            return ps2host::texture_pack::RegisterImage(
                key, std::static_pointer_cast<const ps2host::texture_pack::Image>(texture));
          },
  });

  // The game's settings overlay takes the place of the PC menu.
  ui::OverlayTickHook = ui::SettingsOverlayTick;
  ui::OverlayOpenQuery = ui::IsSettingsOverlayOpen;
  ui::OverlayOpenHook = ui::OpenSettingsOverlay;
  ui::SettingsHooks& hooks = ui::GetSettingsHooks();
  hooks.set_hd_fonts = SetHdFontsEnabled;
  hooks.hud_layout_changed = [] { RefreshHudLayoutProvider(HudLayoutCorners()); };
  hooks.release_mouse_camera = ReleaseMouseCapture;
  hooks.reload_play_key_bindings = ReloadPlayKeys;
  hooks.reload_menu_key_bindings = ReloadGameKeys;
  hooks.mouse_sensitivity = MouseSensitivity;
  hooks.high_fps_base_rate = HighFpsBaseRate;

  launcher::InstallLauncher();
  launcher::SaveImportHooks& saves = launcher::GetSaveImportHooks();
  saves.discover = BuildSaveSearchContext;
  saves.resolve_folder = ResolveSaveFolder;
  saves.summary = SaveImportSummaryText;
  saves.pick_folder = PickFolder;
}

}  // namespace gv2
