// The GIF input of a picture between two frames, made without knowing anything of the game's
// scenes: the later frame's recording, with each packet that can be followed from the earlier frame
// moved part of the way back. Pure; any thread.
#pragma once

#include "runtime/gs/between/motion.h"
#include "runtime/gs/gif/gif_recording.h"

namespace ps2host::gs {

// What became of a packet. The values are the bits of PS2HOST_BLEND_HIDE.
enum class PacketMark : u8 {
  kNoVertices = 0,
  kUnfollowed = 1,  // It has no partner, or is loose.
  kJumped = 2,
  kBlended = 4,
  kStill = 8,
  kCarried = 16,  // Unfollowed, but moved as a neighbour moved.
  kAdded = 32,    // Only the earlier frame has it.
  kSnapped = 64,  // Left where it is, because too little around it was followed.
};

struct BlendOptions {
  // How much of what is drawn with one state must be followed, or none of it moves.
  u64 snap_percent = 70;  // PS2HOST_BLEND_SNAP
  // Packets with these marks draw nothing, which shows what they are.
  u32 hidden_marks = 0;  // PS2HOST_BLEND_HIDE
  // Brings back packets that only the earlier frame has.
  bool add = false;  // PS2HOST_BLEND_ADD

  bool Hides(PacketMark mark) const { return (hidden_marks & static_cast<u32>(mark)) != 0; }

  // Read once.
  static const BlendOptions& FromEnvironment();
};

// Summed over the three paths.
struct BlendStatistics {
  u32 packets = 0;
  u32 matched_packets = 0;
  u32 jumped_packets = 0;
  u32 vertices = 0;
  u32 blended_vertices = 0;
  u32 still_vertices = 0;
  u32 jumped_vertices = 0;
  u32 carried_packets = 0;
  u32 snapped_vertices = 0;
  u32 added_packets = 0;
  u32 loose_packets = 0;

  double copy_ms = 0;
  double align_ms = 0;
  double blend_ms = 0;  // All that follows the alignment: the four below and a little more.
  double packets_ms = 0;
  double snap_ms = 0;
  double carry_ms = 0;
  double add_ms = 0;
};

// Overwrites `out` with the picture `t` of the way from `a` to `b`.
BlendStatistics BlendRecordings(const GifRecording& a, const GifRecording& b, float t,
                                GifRecording& out, const BlendWindow& window,
                                const BlendOptions& options = BlendOptions::FromEnvironment());

// The picture between two recorded frames that the GPU front end shows: `BlendRecordings` with
// the options of the environment. Each packet of `current` that can be followed back into
// `previous` has its positions, colours, texture coordinates and fog moved `fraction` of the way
// from `previous`; whatever cannot be followed is drawn as `current` has it. `window` is the part
// of the screen that matters (see `BlendWindow::Around`).
BlendStatistics BlendPass(const GifRecording& previous, const GifRecording& current, float fraction,
                          GifRecording& output, const BlendWindow& window = {});

}  // namespace ps2host::gs
