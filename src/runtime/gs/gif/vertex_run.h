// Batched vertex runs: a long PACKED stream of triangles or sprites, converted at one go into an
// array of primitives. It leaves every register, counter and the vertex queue exactly as
// `GifDecoder` would have, quadword by quadword. Model's thread.
#pragma once

#include <span>
#include <vector>

#include "runtime/gs/gif/gif_state.h"

namespace ps2host::gs {

class VertexRun {
 public:
  // How many whole loops at the start of `words` make a run; 0 when they make none.
  static u32 CountLoops(const GifPath& path, PrimType type, size_t word_count);

  // Executes `words`, which are whole loops of `tag`. Returns the vertices of the primitives that
  // they draw, one primitive after another; they last until the next call.
  std::span<const Vertex> Convert(const GifTag& tag, std::span<const u32> words, XyOffset origin,
                                  GifState& state, VertexQueue& queue);

 private:
  struct KickedVertex {
    Vertex vertex;
    bool draws;
  };

  std::span<const KickedVertex> DecodeVertices(const GifTag& tag, std::span<const u32> words,
                                               XyOffset origin, GifState& state);
  template <PrimType kType>
  std::span<const Vertex> Assemble(std::span<const KickedVertex> kicks, VertexQueue& queue);

  // These only grow.
  std::vector<KickedVertex> kicks_;
  std::vector<Vertex> output_;
};

}  // namespace ps2host::gs
