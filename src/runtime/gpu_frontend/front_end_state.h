// The GPU front end's one state record: the renderer it drives, the targets and textures it keeps
// there, and which copy of GS memory is current. The hooks run on the GS consumer thread (the GS
// thread, or the thread that executes the GS model inline), so none of this takes a lock.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>

#include "base/switches.h"
#include "gpu/gpu.h"
#include "gpu/gs_renderer.h"
#include "runtime/gpu_frontend/draws/last_draw_cache.h"
#include "runtime/gpu_frontend/memory/block_states.h"
#include "runtime/gpu_frontend/meshes/mesh_store.h"
#include "runtime/gpu_frontend/meshes/native_state.h"
#include "runtime/gpu_frontend/targets/target_registry.h"
#include "runtime/gpu_frontend/textures/texture_cache.h"
#include "runtime/gs/gif/gif_recording.h"
#include "runtime/gs/gs.h"

namespace ps2host {

// Where the GPU draws.
enum class GpuMode : u8 {
  kBeside = 0,             // beside the software GS, whose picture is shown
  kBesideWithTargets = 1,  // as kBeside, and the GPU's targets serve as textures
  kInstead = 2,            // instead of the software GS
};

struct GpuFrontEndCounters {
  u64 draws_issued = 0;
  u64 memory_generation = 1;
  u64 generation = 1;  // moves whenever every GPU image must be treated as new
  u64 draw_stamp = 0;
  u64 reloads = 0;
  u64 blocks_sent = 0;
  u64 blocks_read = 0;
  u64 bytes_read[3] = {};                 // by sync reason
  std::map<u32, u64> texture_bytes_read;  // for textures, by PSM x 65536 + TBW
  u64 write_backs = 0;
  u64 patched_words = 0;
  u64 patch_batches = 0;
  u64 textures_decoded = 0;
  u64 clut_loads = 0;
  u64 local_copies = 0;
  u64 dropped_draws = 0;  // into a format that no target has
  u64 replacements_applied = 0;
  // PS2HOST_GPU_COUNT: decodes on the GPU by what they decoded, since the last report.
  std::map<std::string, u64> decodes_by_kind;
};

// Modes 0 and 1: the frame buffers drawn this frame, by (PSM, FBW, FBP), with the width and height
// drawn; and how well the frames compared so far agreed with the software GS.
struct ShadowComparison {
  std::map<std::tuple<u32, u32, u32>, std::pair<u32, u32>> drawn;
  std::string folder;  // where this frame's pictures go; empty for none
  u64 frames_compared = 0;
  double agreement_sum = 0;  // of each frame's share of agreeing pixels
};

// Pictures of render passes for debugging: the frames from `frame` to the greater of `end` and
// `frame` (-1: none) write their passes into `folder`.
struct PassDumps {
  i64 frame = -1;
  i64 end = -1;
  std::string folder = ".";
  bool has_last = false;  // the last pass's target follows
  u32 fbp = 0;
  u32 fbw = 0;
  u32 psm = 0;
  u32 counter = 0;
  u32 logged = 0;
};

// Pictures between each two of the game's (PS2HOST_GS_BETWEEN, mode 2), made from the GS input of
// the last two frames.
struct BetweenPictures {
  bool on = false;
  std::array<gs::GifRecording, 2> recordings;
  u32 current = 0;  // The recording being filled.
};

// The diagnostic switches that change what the front end does or prints. They are read when the
// state is made, which in a run is once.
struct FrontEndSwitches {
  bool write_log = SwitchPresent("PS2HOST_GPU_WRITE_LOG");
  bool profile = SwitchPresent("PS2HOST_GPU_PROFILE");
  bool count = SwitchPresent("PS2HOST_GPU_COUNT");
  bool log = SwitchPresent("PS2HOST_GPU_LOG");
  bool native_decline = SwitchPresent("PS2HOST_NATIVE_DECLINE");
  bool native_fallback = SwitchPresent("PS2HOST_NATIVE_FALLBACK");
  bool native_draw_log = SwitchPresent("PS2HOST_NATIVE_DRAW_LOG");
};

struct GpuFrontEndState {
  FrontEndSwitches switches;
  std::unique_ptr<ps2gpu::Gpu> device;  // only when the front end made it itself
  std::unique_ptr<ps2gpu::GsRenderer> renderer;
  gs::Gs* gs = nullptr;  // the model whose hooks lead here
  bool gpu_instead = false;
  bool render_target_textures = false;

  gpu_frontend::TargetRegistry targets;
  gpu_frontend::TextureCache textures;
  gpu_frontend::LastDrawCache last_draw;
  gpu_frontend::BlockStates blocks;
  gpu_frontend::MeshStore meshes;
  gpu_frontend::NativeDraws native;
  GpuFrontEndCounters counters;

  // Modes 0 and 1: the Z bases written to the renderer, and the texture uploaded last.
  std::set<u32> written_depth;
  u64 cpu_texture_key = 0;
  std::tuple<u64, u64, u64, u64> cpu_texture_registers{~0ull, 0, 0, 0};
  // Frame areas drawn since that upload: blocks from the first block on, the largest count.
  std::map<u32, u32> drawn_frames;
  ShadowComparison shadow;
  PassDumps passes;

  // The frame being drawn, and whether the frame before it is waiting to be shown.
  u64 frame_being_drawn = 0;
  bool frame_pending = false;
  // Set by the effects that finish a frame's picture, cleared by the others and at each frame end.
  bool frame_effect = false;
  u64 pending_frame = 0;
  u64 last_target_ns = 0;        // The target time of the last shown frame; 0 for none.
  i32 queued_presentation = -1;  // The game frame's picture, handed to the display unshown.
  BetweenPictures between;

  GpuMode mode() const {
    if (gpu_instead) return GpuMode::kInstead;
    return render_target_textures ? GpuMode::kBesideWithTargets : GpuMode::kBeside;
  }
  ps2gpu::GsRenderer& gpu() { return *renderer; }
  gs::Gs& model() { return *gs; }
  void NewMemoryGeneration() { ++counters.memory_generation; }
};

// Null until a renderer exists; the hooks read it first.
GpuFrontEndState* FrontEnd();
// Tests install a state of their own; null ends that.
void SetFrontEnd(GpuFrontEndState* state);

}  // namespace ps2host
