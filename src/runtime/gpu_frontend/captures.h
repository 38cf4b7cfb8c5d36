// Pictures for debugging and for a capture: the last render pass of each frame in a window of
// frames, and the shown picture at the internal and at GS resolution. GS consumer thread, or the
// frame end with the GS idle.
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "runtime/gpu_frontend/front_end_state.h"

namespace ps2host {

// Fills 0xAARRGGBB pixels, top row first; false when no such picture is current.
using VideoPictureSource = std::function<bool(std::vector<u32>& pixels, u32& width, u32& height)>;

// The frames from `first` to `last` dump their passes into `folder`.
void SetPassDumps(GpuFrontEndState& fe, const std::string& folder, i64 first, i64 last);
// PS2HOST_GPU_DUMP_FRAME and PS2HOST_GPU_DUMP_DIR.
void SetPassDumpsFromEnvironment(GpuFrontEndState& fe);
bool InPassDumpWindow(const GpuFrontEndState& fe);

// A draw into this target: inside the window, the pass before it is dumped when the target changes,
// and the new pass is logged with the draw's registers.
void NotePassTarget(GpuFrontEndState& fe, u32 fbp, u32 fbw, u32 psm, u64 prim = 0,
                    const gs::ContextRegisters* context = nullptr);
// The frame end: the frame's last pass, inside the window.
void DumpFramePasses(GpuFrontEndState& fe);

// The capture hook: a record for every native mesh the renderer holds.
void WriteGpuCapture(GpuFrontEndState& fe, std::FILE* file);
void WriteGpuCapture(std::FILE* file);

// A mesh record of a capture, sent to the renderer unless its key is already there; only while
// the GPU draws instead of the software GS.
void UploadMeshOnce(GpuFrontEndState& fe, u64 key, const u32* words, size_t count);
void UploadMeshOnce(u64 key, const u32* words, size_t count);

// Writes "screen.bmp" and "screen_1x.bmp" into `folder` and describes what they show.
std::string ChooseShownFrame(GpuFrontEndState* fe, const std::string& folder,
                             const VideoPictureSource& video);

}  // namespace ps2host
