/*
 * The GS model is reached directly for its trace flag and report, while the replay tool gets four
 * callbacks that lead it to the GPU front end.
 */
#include "port/wiring/gs.h"

#include <cinttypes>

#include "base/text.h"
#include "base/threads.h"
#include "gpu/gpu.h"
#include "runtime/core/diagnostics/sampler.h"
#include "runtime/gpu_frontend/captures.h"
#include "runtime/gpu_frontend/frame_end.h"
#include "runtime/gpu_frontend/start_up.h"
#include "runtime/gpu_frontend/statistics.h"
#include "runtime/gs/gs.h"
#include "runtime/gs/replay/replay_tool.h"

namespace ps2host {

void ConfigureGs(const HostOptions& options) { gs::GetGs().trace().enabled = options.gs_trace; }

void ConnectReplayToGpu() {
  ReplayGpuHooks& hooks = GetReplayGpuHooks();
  hooks.start = [](std::string& error) {
    // A replay sets the thread hook itself, following the flag that StartSampling raises for
    // sample_renderer.
    ps2gpu::SetGpuThreadHook(SampleRendererThread ? SampledRendererThreadHook : GpuThreadStartHook);
    return StartGpuRenderer(error, GpuMode::kInstead, false);
  };
  hooks.set_scale = [](int scale) {
    GpuFrontEndState& fe = *FrontEnd();
    // Asking for the same scale again changes nothing, so a replay that wants 2 for each picture
    // sets it once.
    if (fe.gpu().GetScale() != static_cast<u32>(scale))
      SetInternalResolution(fe, static_cast<u32>(scale));
  };
  hooks.upload_mesh = [](u64 key, std::span<const u32> words) {
    UploadMeshOnce(key, words.data(), words.size());
  };
  // Not the game's frame end, which would take the scale from the settings and show the frame.
  hooks.finish_picture = [](int picture, const std::string* directory) {
    GpuFrontEndState& fe = *FrontEnd();
    // The frame is ended before it is reported on; a null directory means that no frame is chosen
    // for showing.
    EndRendererFrame(fe, static_cast<u64>(picture));
    GpuFrameReport(fe, static_cast<u64>(picture));
    if (directory) ChooseShownFrame(&fe, *directory, {});
  };
}

std::string GsReport() {
  gs::Gs& model = gs::GetGs();
  // Jobs still at work would leave the counters short, so they are finished before any figure is
  // read.
  model.FinishJobs();
  return Format("GS: %" PRIu64 " primitives, %" PRIu64 " pixels written\n%s\n",
                model.counters().draws, model.rasteriser().pixels_drawn(),
                model.Statistics().c_str());
}

}  // namespace ps2host
