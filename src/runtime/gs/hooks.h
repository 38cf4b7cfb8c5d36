// What the GS model tells the GPU front end. Hooks run on the thread that executes the model, after
// its queued software drawing has finished. A record and all it points to last for that one call.
#pragma once

#include <cstdio>
#include <functional>
#include <span>

#include "runtime/gs/register_file.h"
#include "runtime/gs/vertex.h"

namespace ps2host::gs {

// The register state that applies to a draw.
struct DrawState {
  u64 prim = 0;  // The effective primitive: PRIM, with PRMODE's attributes where they apply.
  const ContextRegisters* context = nullptr;
  u64 texa = 0;
  u64 fogcol = 0;
  bool pabe = false;
  // Equal on two draws only if no register was stored between them.
  u64 generation = 0;
};

// One primitive.
struct DrawCall : DrawState {
  std::span<const Vertex> vertices;  // Oldest first.
};

// Triangles or sprites with one state, each with vertices of its own.
struct DrawRunCall : DrawState {
  std::span<const Vertex> vertices;
  u32 vertices_per_primitive = 0;
  u32 primitive_count = 0;

  std::span<const Vertex> Primitive(u32 index) const {
    return vertices.subspan(size_t{index} * vertices_per_primitive, vertices_per_primitive);
  }
};

// A request that the front end draw a mesh by itself.
struct NativeCall : DrawState {
  std::span<const u32> words;  // The record as it was sent; five words or more.
  u32 ofx = 0;                 // The context's XYOFFSET, under the half-line rule.
  u32 ofy = 0;
};

// How much of a block a transfer overwrites.
enum class Coverage : u8 { kUntouched, kPart, kWhole };

using EffectParameters = std::array<u64, kEffectParameterCount>;

// Every hook may be empty. Block ranges are [first, end) and may reach past the memory's end.
struct Hooks {
  // Every drawing kick outside a batched run and outside shadow mode, in GIF order.
  std::function<void(const DrawCall&)> on_draw;
  // A batched run of primitives, which `on_draw` then does not see.
  std::function<void(const DrawRunCall&)> on_draw_run;

  // Returns true when it drew the mesh. Unless the record brought its own PRIM, the next PATH1
  // data is the same mesh again: it runs in shadow mode, where its draws go to `on_shadow_draw`.
  std::function<bool(const NativeCall&)> on_native;
  std::function<void(const DrawCall&)> on_shadow_draw;
  std::function<void()> on_shadow_end;

  // A capture has begun; records of the front end's own may follow its state block.
  std::function<void(std::FILE*)> on_capture;

  // The model is about to read or write these blocks, so they must be brought up to date.
  std::function<void(u32 first_block, u32 end_block, bool write)> on_memory_access;
  // In place of `on_memory_access` where a transfer can say what it will write, block by block.
  std::function<void(u32 first_block, u32 end_block, std::span<const Coverage>)> on_memory_written;

  // These return true when they did the work, which the model then leaves undone.
  std::function<bool(u64 tex0, u64 texa)> on_clut_load;
  std::function<bool(u64 bitbltbuf, u64 trxpos, u64 trxreg)> on_local_copy;

  // An upload's last pixel has been written, or a local copy has landed.
  std::function<void()> on_transfer_done;
  // A write of FINISH.
  std::function<void()> on_finish;
  // A write of `Reg::kRunEffect`.
  std::function<void(u64 value, const EffectParameters&)> on_effect;
};

}  // namespace ps2host::gs
