/*
 * Brings the GPU renderer up in a fixed order: device, cache folder, renderer, shared state,
 * texture settings, hooks. The smaller functions turn switches and stored settings into values,
 * and a switch goes before its setting. One GpuFrontEndState holds the renderer and lives until
 * the program ends; the hooks find it through SetFrontEnd. Depending on the mode, the renderer
 * draws in place of the software GS or beside it, and only in place of it are the memory hooks
 * installed.
 */
#include "runtime/gpu_frontend/start_up.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "base/clock.h"
#include "base/path.h"
#include "base/profile.h"
#include "base/settings.h"
#include "base/switches.h"
#include "base/threads.h"
#include "gpu/display/threaded_gs_renderer.h"
#include "gpu/display/window/frame_work.h"
#include "gpu/display/window/window.h"
#include "gpu/gpu_times.h"
#include "gpu/texture_switches.h"
#include "gpu/vulkan/device/vulkan_gpu.h"
#include "gpu/vulkan/vulkan_gs_renderer.h"
#include "runtime/gpu_frontend/captures.h"
#include "runtime/gpu_frontend/device_loss.h"
#include "runtime/gpu_frontend/draws/draw_runs.h"
#include "runtime/gpu_frontend/effects/post_effects.h"
#include "runtime/gpu_frontend/frame_end.h"
#include "runtime/gpu_frontend/memory/coherence.h"
#include "runtime/gpu_frontend/meshes/native_draws.h"
#include "runtime/gpu_frontend/meshes/native_verification.h"
#include "runtime/gpu_frontend/statistics.h"
#include "runtime/gpu_frontend/texture_pack/pack.h"
#include "runtime/gs/display.h"
#include "runtime/gs/ring/frame_timing.h"

namespace ps2host {

// The pipeline cache goes beside the settings file, or to the "cache" folder of the data folder
// that an outside launcher names. Runs in virtual time keep none of their own.
void ChoosePipelineCacheFolder() {
  const std::string data = SwitchText("PELORIN_DATA").value_or("");
  const std::string root = SwitchText("PELORIN").value_or("");
  std::filesystem::path folder;
  // Virtual time rules out only this default; a folder named by one of the two switches is still
  // used.
  if (const std::string settings = Settings::FilePath(); !settings.empty() && !VirtualClockActive())
    folder = ToPath(settings).parent_path();
  // The later choices replace the default: PELORIN_DATA first, then PELORIN, where "0" counts as
  // not set.
  if (!data.empty()) {
    folder = ToPath(data) / "cache";
  } else if (!root.empty() && root != "0") {
    folder = ToPath(root) / "cache";
  } else if (folder.empty()) {
    return;
  }
  // A failure to create the folder is not reported, and the path is passed on all the same.
  std::error_code ignored;
  std::filesystem::create_directories(folder, ignored);
  ps2gpu::SetGpuCacheDir(FromPath(folder));
}

// The pack's folder: PS2HOST_TEXTURE_PACK, else the setting, else "texture pack" beside the
// settings file. Empty for none.
std::string TexturePackFolder() {
  // An empty switch counts as absent.
  if (std::string folder = SwitchText("PS2HOST_TEXTURE_PACK").value_or(""); !folder.empty())
    return folder;
  const std::string settings = Settings::FilePath();
  // Without a settings file the switch is the one way to name a pack.
  if (settings.empty()) return {};
  const std::string chosen = Settings::Get("texture_pack_dir", "");
  if (!chosen.empty()) return chosen;
  return FromPath(ToPath(settings).parent_path() / "texture pack");
}

namespace {

// The renderer is made on a thread of its own, so that the window can show the pipelines' progress.
std::unique_ptr<ps2gpu::GsRenderer> MakeRenderer(ps2gpu::Gpu& gpu, std::string& error) {
  std::unique_ptr<ps2gpu::GsRenderer> renderer;
  std::atomic<bool> creating{true};
  std::thread maker([&] {
    RegisterThread("GPU renderer set-up");
    renderer = ps2gpu::CreateVulkanGsRenderer(gpu, &error);
    // Cleared last, when `renderer` and `error` already have their results.
    creating = false;
  });
  FirstStartWait(&creating);
  // The thread writes to locals by reference, so it must have ended before they are read or go out
  // of scope. The join also makes its writes visible here.
  maker.join();
  return renderer;
}

void StartTexturePack(ps2gpu::GsRenderer& renderer) {
  const std::string folder = TexturePackFolder();
  if (folder.empty()) return;
  // Without a settings file the pack is on, since its folder can then only have come from the
  // switch.
  const bool on = Settings::FilePath().empty() || Settings::GetBool("texture_pack", true);
  // The generation moves only when the state really changes, so starting again with the same
  // setting does not count as a new one.
  if (texture_pack::pack_on.exchange(on) != on) ++texture_pack::settings_generation;
  texture_pack::block_compression = renderer.BlockCompression();
  if (const u64 count = texture_pack::Scan(folder); count > 0)
    std::fprintf(stderr, "[texture pack] %llu textures in %s (%s; Tab turns it on and off)\n",
                 static_cast<unsigned long long>(count), folder.c_str(), on ? "on" : "off");
}

}  // namespace

u32 EnhancementFlags() {
  const std::optional<std::string> value = SwitchText("PS2HOST_ENHANCE");
  // The default sets the two lowest bits. Text that is no number gives 0, which turns all of them
  // off.
  if (!value) return 3;
  // Hexadecimal after "0x", octal after a leading 0, else decimal.
  return static_cast<u32>(std::strtoul(value->c_str(), nullptr, 0));
}

u32 MsaaSamples() {
  // A forced number below 2 means one sample; from 2 up it is passed on as given, without being
  // held to 2, 4 or 8.
  if (const std::optional<i64> forced = SwitchNumber("PS2HOST_MSAA"))
    return *forced < 2 ? 1 : static_cast<u32>(*forced);
  const std::string chosen = Settings::Get("msaa", "off");
  return chosen == "2x" ? 2 : chosen == "4x" ? 4 : chosen == "8x" ? 8 : 1;
}

void ApplyHdTextureSetting(ps2gpu::GsRenderer& renderer) {
  ps2gpu::TextureSwitches& switches = ps2gpu::GetTextureSwitches();
  bool on = false;
  // Starts from the present factor, so that switching HD textures off leaves the scale as it was.
  u32 scale = switches.hdUpscaleFactor;
  if (const std::optional<std::string> value = SwitchText("PS2HOST_HD_TEXTURES")) {
    const std::string_view text(*value);
    if (text == "0" || text == "1" || text == "1x" || text == "off") {
      on = false;
    } else {
      on = true;
      // Text other than the off words turns the textures on: "2" and "2x" give 2, anything else,
      // such as "3x", gives 4.
      scale = text == "2" || text == "2x" ? 2 : 4;
    }
  } else if (!Settings::FilePath().empty() && switches.hdUpscalerAvailable) {
    // The settings count only when an upscaler is available; the switch above does not ask for
    // one.
    scale = Settings::Get("hd_texture_scale", "4x") == "2x" ? 2 : 4;
    on = Settings::GetBool("hd_textures", true);
  }
  // Checked before Set changes the on state: a new scale outdates textures only when HD textures
  // were already in use. Going from 2 to 4 while they are off leaves the generation alone here.
  if (switches.hdUpscaleFactor.exchange(scale) != scale && switches.hdTexturesOn)
    ++switches.textureGeneration;
  switches.Set(switches.hdTexturesOn, on);
  if (on && scale > 1 && renderer.HasGpuUpscaler())
    std::fprintf(stderr, "[hd textures] built-in %ux GPU upscaler active (Tab toggles)\n", scale);
}

void InstallGpuHooks(GpuFrontEndState& fe) {
  gs::Hooks& hooks = fe.model().hooks;
  hooks.on_draw = DrawCallHook;
  hooks.on_effect = GpuEffectHook;
  // Beside the software GS the two hooks above are enough, as the model goes on rasterising into
  // its own memory.
  if (!fe.gpu_instead) return;
  hooks.on_draw_run = [](const gs::DrawRunCall& run) { TranslateDrawRun(run); };
  hooks.on_native = [](const gs::NativeCall& call) { return DrawNativeCall(call); };
  hooks.on_capture = [](std::FILE* file) { WriteGpuCapture(file); };
  // The shadow hooks collect a packet's vertices draw by draw and compare the batch at its end, so
  // they are installed as a pair.
  if (NativeVerifyOn()) {
    hooks.on_shadow_draw = [](const gs::DrawCall& draw) { CollectPacketVertices(draw); };
    hooks.on_shadow_end = [] { CompareNativeBatch(); };
  }
  fe.native.has_native_meshes = fe.gpu().HasNativeMeshes();
  ApplyNativeDrawSetting(fe);
  // From here on GS memory lacks what the GPU draws until it is written back. The hooks below
  // cover the ways in which memory is read, written, copied or used for a CLUT, so they belong
  // with this line.
  fe.model().software_raster = false;
  hooks.on_memory_access = SyncMemoryForCpu;
  hooks.on_memory_written = [](u32 first, u32 end, std::span<const gs::Coverage> kinds) {
    OnGsMemoryWritten(first, end, kinds);
  };
  hooks.on_clut_load = [](u64 tex0, u64 texclut) { return SyncClutLoad(tex0, texclut); };
  hooks.on_local_copy = [](u64 bitbltbuf, u64 trxpos, u64 trxreg) {
    return SyncLocalCopy(bitbltbuf, trxpos, trxreg);
  };
  hooks.on_transfer_done = FlushGpuRenderer;
}

bool StartGpuRenderer(std::string& error, GpuMode mode, bool show) {
  // Static, because the hooks go on using the state after this call returns. A second start reuses
  // the same one.
  static GpuFrontEndState state;
  GpuFrontEndState& fe = state;

  ps2gpu::Gpu* gpu = nullptr;
  if (ps2gpu::Display* display = CurrentDisplay()) {
    // A window's device stays the window's own; `fe.device` is filled only when there is no
    // window.
    gpu = display->GetGpu();
    if (!gpu) {
      error = "the window has no GPU display: the software GS draws";
      return false;
    }
  } else {
    std::string_view kind = std::getenv("PS2HOST_RENDERER") ? std::getenv("PS2HOST_RENDERER") : "";
    // The old renderer was built on the old device, so it has to go before that device is
    // replaced.
    fe.renderer.reset();
    // Any value but "d3d11", and no value at all, means Vulkan.
    fe.device = kind == "d3d11" ? ps2gpu::CreateD3D11Gpu(&error)
                                : std::unique_ptr<ps2gpu::Gpu>(ps2gpu::CreateVulkanGpu(&error));
    if (!fe.device) return false;
    gpu = fe.device.get();
  }

  // Has to come before the renderer, whose pipelines are made while it is being created.
  ChoosePipelineCacheFolder();
  std::unique_ptr<ps2gpu::GsRenderer> renderer = MakeRenderer(*gpu, error);
  if (!renderer) return false;
  // Wrapped only once it is complete, so the set-up thread works on the plain renderer and later
  // calls go through the wrapper.
  if (ps2gpu::GpuThreadWanted()) renderer = ps2gpu::CreateThreadedGsRenderer(std::move(renderer));
  fe.renderer = std::move(renderer);
  fe.gs = &gs::GetGs();
  fe.gpu_instead = mode == GpuMode::kInstead;
  fe.render_target_textures = mode == GpuMode::kBesideWithTargets;
  // The hooks carry no state of their own, so the front end must be known before they are
  // installed.
  SetFrontEnd(&fe);
  SetPassDumpsFromEnvironment(fe);
  StartTexturePack(*fe.renderer);
  ApplyHdTextureSetting(*fe.renderer);

  InstallGpuHooks(fe);
  if (fe.gpu_instead) {
    ps2gpu::SetEnhancements(EnhancementFlags());
    ps2gpu::SetMsaaSamples(MsaaSamples());
    // The renderer's waits for the GPU go on the waiting thread's timeline.
    ps2gpu::SetGpuZoneCallback([](const char* label, u64 begin_ns, u64 end_ns) {
      // Spans that are empty or run backwards are dropped.
      if (ProfilingActive && begin_ns < end_ns) AppendTraceSpan(label, begin_ns, end_ns);
    });
  }
  // Beside the software GS the window shows the GPU's picture only when `show` asks for it.
  if (fe.gpu_instead || show) GetWindowHooks().gpuFrameHook = ReadShownPicture;
  if (fe.gpu_instead) {
    GsFrameHook = [](u64 frame) { GpuFrameDone(frame); };
    if (const char* between = std::getenv("PS2HOST_GS_BETWEEN"); between && between[0] == '1') {
      StartPicturesBetween(fe);
      std::printf(
          "gpu: a picture between each two of the game's, from their GS input "
          "(PS2HOST_GS_BETWEEN)\n");
    }
  }
  std::printf("gpu: drawing on %s %s\n", gpu->Name().c_str(),
              fe.gpu_instead ? "instead of the software GS" : "beside the software GS");
  return true;
}

}  // namespace ps2host
