/*
 * Turns a native record into a draw. DrawNativeCall reads the flags in word 0, stores the mesh the
 * record may bring, and sends a triangle covering the scissor through the ordinary translation
 * while fe.native.candidate points to the record. DrawHeldMesh then replaces that triangle with
 * the mesh, which works only while the candidate is set. A standalone record left undrawn is
 * transformed on the CPU from the stored words instead, and other undrawn records are reported to
 * the caller as false. Run records skip all of this, since their vertices are already in screen
 * space.
 */
#include "runtime/gpu_frontend/meshes/native_draws.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/settings.h"
#include "base/switches.h"
#include "gpu/mesh_records.h"
#include "runtime/gpu_frontend/draws/draw_runs.h"
#include "runtime/gpu_frontend/draws/draw_translation.h"
#include "runtime/gpu_frontend/meshes/mesh_evaluation.h"
#include "runtime/gpu_frontend/meshes/native_verification.h"
#include "runtime/gpu_frontend/meshes/rsqrt.h"
#include "runtime/gs/registers/pixel.h"

namespace ps2host {
namespace {

using namespace gpu_frontend;

constexpr u32 kUploadFlag = 1u << 0;
constexpr u32 kDropFlag = 1u << 1;
constexpr u32 kStandaloneFlag = 1u << 2;
constexpr u32 kSubsetFlag = 1u << 3;
constexpr u32 kClassFlag = 1u << 8;
constexpr u32 kRwFlag = 1u << 9;
constexpr u32 kGenericFlag = 1u << 10;
constexpr u32 kRunFlag = 1u << 11;

constexpr size_t kRoomRecordWords = 201;
constexpr size_t kRoomParameters = ps2gpu::kSmallMeshBlockFloats;
// A characters record's screen offset lies in floats 100 and 101 of its parameters.
constexpr u64 kCharactersMinimumVectors = 26;

std::atomic<bool> native_draws_allowed{false};

enum class Kind : u8 { kRoom, kCharacters, kRw, kGeneric };

// The order matters because the flags combine: 0x300 carries both the class and the rw flag and is
// kRw, while 0x100 alone is kCharacters. The generic flag wins over both.
Kind KindOf(u32 flags) {
  if ((flags & kGenericFlag) != 0) return Kind::kGeneric;
  if ((flags & kRwFlag) != 0) return Kind::kRw;
  if ((flags & kClassFlag) != 0) return Kind::kCharacters;
  return Kind::kRoom;
}

const char* KindLabel(u32 flags) {
  switch (KindOf(flags)) {
    case Kind::kGeneric: return "generic";
    case Kind::kRw: return "rw";
    case Kind::kCharacters: return "characters";
    default: return "room";
  }
}

// Word 1 is the low half and word 2 the high half, so the top bit of word 2 is the one MeshStore
// tests as kVertexOnlyMesh.
u64 KeyOf(std::span<const u32> words) { return words[1] | u64{words[2]} << 32; }

// Counts down from 2^64 - 2, so successive made-up draws get different generations: the first ends
// in ...FFFE, the next in ...FFFD.
u64 SyntheticGeneration(GpuFrontEndState& fe) { return ~u64{1} - fe.native.synthetic_draws++; }

gs::DrawCall DrawOf(GpuFrontEndState& fe, const gs::NativeCall& call,
                    std::span<const gs::Vertex> vertices) {
  gs::DrawCall draw;
  static_cast<gs::DrawState&>(draw) = call;
  draw.generation = SyntheticGeneration(fe);
  draw.vertices = vertices;
  return draw;
}

gs::DrawRunCall RunOf(GpuFrontEndState& fe, const gs::NativeCall& call,
                      std::span<const gs::Vertex> vertices, u32 per_draw, u32 draws) {
  gs::DrawRunCall run;
  static_cast<gs::DrawState&>(run) = call;
  run.generation = SyntheticGeneration(fe);
  run.vertices = vertices;
  run.vertices_per_primitive = per_draw;
  run.primitive_count = draws;
  return run;
}

// A run of ready screen-space vertices, eight words each.
bool DrawRunRecord(GpuFrontEndState& fe, const gs::NativeCall& call) {
  const std::span<const u32> words = call.words;
  const u32 per_draw = words[5], draws = words[6];
  if ((per_draw != 2 && per_draw != 3) || draws == 0) return false;
  const u64 count = u64{per_draw} * draws;
  // Seven words precede the vertices: two triangles are six vertices and need 8 * 6 + 7 = 55
  // words. The counts are multiplied in 64 bits, so large ones cannot wrap past this test.
  if (words.size() < 8 * count + 7) return false;
  std::vector<gs::Vertex>& vertices = fe.native.run_vertices;
  // Assigning fresh vertices also resets the fields that the loop does not write, which would
  // otherwise keep values from an earlier run in this reused list.
  vertices.assign(static_cast<size_t>(count), gs::Vertex{});
  for (size_t i = 0; i < vertices.size(); ++i) {
    const u32* w = words.data() + 7 + 8 * i;
    gs::Vertex& v = vertices[i];
    v.x = std::bit_cast<float>(w[0]);
    v.y = std::bit_cast<float>(w[1]);
    v.z = w[2];
    v.rgba = w[3];
    v.s = std::bit_cast<float>(w[4]);
    v.t = std::bit_cast<float>(w[5]);
    v.q = std::bit_cast<float>(w[6]);
    v.fog = w[7] & 0xFF;
  }
  TranslateDrawRun(fe, RunOf(fe, call, vertices, per_draw, draws));
  return true;
}

// The vertex data of a room record, when it carries all it counts.
std::optional<std::span<const u32>> RoomMesh(std::span<const u32> words) {
  if ((words[0] & kUploadFlag) == 0 || words.size() < 203) return std::nullopt;
  const u64 units = words[201], indices = words[202];
  if (words.size() < 203 + 4 * units + indices) return std::nullopt;
  // The span starts at the two counts, not at the vertices, because MeshStore reads them as the
  // header of an indexed mesh. With 4 vertices and 6 indices the record needs 203 + 16 + 6 = 225
  // words and the span has 24.
  return words.subspan(201, static_cast<size_t>(2 + 4 * units + indices));
}

// The vertex data of a characters-class record, when it carries all it counts.
std::optional<std::span<const u32>> ClassMesh(std::span<const u32> words) {
  if ((words[0] & kUploadFlag) == 0) return std::nullopt;
  const u64 vectors = words[5], list = words[6];
  // The mesh follows the parameter vectors and the index list: 26 vectors and 3 indices put its
  // vertex count at word 7 + 104 + 3 = 114. That count is left out of the result, as a vertex-only
  // mesh is stored without a header.
  const u64 at = 7 + 4 * vectors + list;
  if (words.size() < at + 1) return std::nullopt;
  const u64 units = words[at];
  if (words.size() < at + 1 + 4 * units) return std::nullopt;
  return words.subspan(static_cast<size_t>(at + 1), static_cast<size_t>(4 * units));
}

// A room record's own index list: a count and its indices, where the record has them all.
std::optional<std::span<const u32>> RoomSubset(std::span<const u32> words) {
  // No value and an empty span mean different things to DrawHeldMesh: without a value it draws the
  // whole mesh, with an empty list it draws nothing.
  if ((words[0] & kSubsetFlag) == 0 || (words[0] & kClassFlag) != 0) return std::nullopt;
  u64 at = kRoomRecordWords;
  // The list comes after the mesh when the record brings one, and directly after the 201 fixed
  // words otherwise. A mesh of 4 vertices and 6 indices moves it to word 203 + 16 + 6 = 225.
  if ((words[0] & kUploadFlag) != 0 && words.size() > 202)
    at = 203 + u64{words[201]} * 4 + words[202];
  if (at >= words.size()) return std::nullopt;
  const u64 count = words[at];
  if (words.size() - at - 1 < count) return std::nullopt;
  return words.subspan(static_cast<size_t>(at + 1), static_cast<size_t>(count));
}

// Three vertices over the whole scissor rectangle, for a draw that stands for the mesh.
std::array<gs::Vertex, 3> CoveringTriangle(const gs::ContextRegisters& context) {
  const gs::Scissor s = gs::Scissor::Decode(context.scissor);
  const auto at = [](double x, double y) {
    gs::Vertex v;
    v.x = static_cast<float>(x);
    v.y = static_cast<float>(y);
    return v;
  };
  const double x0 = s.scax0, y0 = s.scay0;
  // Each leg is twice the side of the rectangle, so the long edge passes through the far corner. A
  // scissor of 0 to 639 by 0 to 447 gives (0, 0), (1280, 0) and (0, 896), whose long edge meets
  // (640, 448).
  return {at(x0, y0), at(x0 + 2.0 * (static_cast<double>(s.scax1) - s.scax0 + 1), y0),
          at(x0, y0 + 2.0 * (static_cast<double>(s.scay1) - s.scay0 + 1))};
}

void TranslateTriangles(GpuFrontEndState& fe, const gs::NativeCall& call,
                        const std::vector<gs::Vertex>& vertices) {
  // Each triangle is a draw with its own generation; one or two vertices left over at the end are
  // not drawn.
  for (size_t i = 0; i + 2 < vertices.size(); i += 3)
    TranslateDraw(fe, DrawOf(fe, call, std::span(vertices).subspan(i, 3)), 0);
}

// A standalone record that the GPU did not draw, from the CPU's copy of its mesh.
void DrawFromCpuCopy(GpuFrontEndState& fe, const gs::NativeCall& call) {
  const std::span<const u32> words = call.words;
  const u32 flags = words[0];
  const u64 key = KeyOf(words);
  const std::vector<u32>* mesh = fe.meshes.Find(key);
  // These are counts only in characters-class records. In a room record the same words are
  // parameters, and the room case below does not use them.
  const u64 vectors = words[5], list = words[6];
  std::vector<gs::Vertex>& out = fe.native.fallback_vertices;
  out.clear();

  switch (KindOf(flags)) {
    case Kind::kGeneric: {
      if (vectors <= 15 || !mesh || words.size() < list + 4 * vectors + 7) return;
      const RecordWords parameters(words, 7);
      const std::span<const u32> indices =
          words.subspan(static_cast<size_t>(7 + 4 * vectors), static_cast<size_t>(list));
      // A generic vertex takes 16 words of the stored mesh, not the four of a MeshVertex, so the
      // indices are checked against this count.
      const size_t count = mesh->size() / 16;
      for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        gs::Vertex made[3];
        bool whole = true;
        for (size_t k = 0; k < 3 && whole; ++k) {
          const u32 index = indices[i + k];
          // One index out of range or one vertex that fails to transform drops the whole triangle,
          // which keeps the output a multiple of three for the run below.
          whole = index < count && TransformGenericVertex(
                                       parameters, std::span(*mesh).subspan(16 * size_t{index}, 16),
                                       call.ofx, call.ofy, made[k]);
        }
        if (whole) out.insert(out.end(), std::begin(made), std::end(made));
      }
      if (!out.empty())
        TranslateDrawRun(fe, RunOf(fe, call, out, 3, static_cast<u32>(out.size() / 3)));
      return;
    }
    case Kind::kRw:
      if (!mesh || list < 3) return;
      {
        // The inner block ends the rounding toward zero before the translation further down, which
        // then runs in the caller's rounding mode.
        const RoundTowardZero vu_rounding;
        TransformStripMesh(words, *mesh, call.ofx, call.ofy, out);
      }
      break;
    case Kind::kCharacters:
      if (!mesh || list < 3) return;
      {
        const RoundTowardZero vu_rounding;
        TransformCharacterMesh(words, *mesh, call.ofx, call.ofy, out);
      }
      break;
    case Kind::kRoom: {
      {
        bool armed = false;  // the verification's own flag is not this draw's
        const RoundTowardZero vu_rounding;
        TransformRoomMesh(words, call.ofx, call.ofy, fe.meshes, out, armed, RoomRsqrt::kVu);
      }
      // Tested before the increment and printed after it, so the lines appear at 1, 10001, 20001
      // and so on.
      if (fe.native.declined_standalone++ % 10000 == 0) {
        std::fprintf(stderr,
                     "[gpu] native draws: %llu declined with no packet, drawn from the CPU's "
                     "copy\n",
                     static_cast<unsigned long long>(fe.native.declined_standalone));
      }
      break;
    }
  }
  TranslateTriangles(fe, call, out);
}

// Whether a characters-class record can be drawn by key; the reason when not.
bool ClassRecordFits(GpuFrontEndState& fe, const ps2gpu::DrawState& state,
                     std::span<const u32> words) {
  if (words.size() <= 6) return false;
  const u64 vectors = words[5], list = words[6];
  if (words.size() < list + 4 * vectors + 7 || 4 * vectors > ps2gpu::kLargeMeshBlockFloats)
    return false;
  // The screen offset is written into the block, which must hold the floats that take it.
  const u64 needed = KindOf(words[0]) == Kind::kCharacters ? kCharactersMinimumVectors : 1;
  // 26 vectors are 104 floats, enough to contain floats 100 and 101. The other kinds take the
  // offset in floats 0 and 1, for which one vector is enough.
  if (vectors < needed) return false;
  return fe.meshes.IsUploaded(KeyOf(words)) && fe.gpu().CanDrawMesh(state);
}

}  // namespace

void ReportNativeDecline(GpuFrontEndState& fe, std::string_view reason,
                         const ps2gpu::DrawState& state, std::span<const u32> words) {
  // The limit is shared by all reasons and kinds, so a frequent decline can use it up before a
  // rarer one is printed.
  if (fe.native.declines_reported >= 24) return;
  ++fe.native.declines_reported;
  // A string_view need not end in a zero, which %s requires, hence the copy.
  const std::string text(reason);
  std::fprintf(stderr,
               "[gpu] native draw declined (%s): %s, target %X/%u psm %02X %ux%u, texture %s%X, "
               "sprite %d, alpha test %d (atst %u afail %u), %u words\n",
               words.empty() ? "room" : KindLabel(words[0]), text.c_str(), state.fbp, state.fbw,
               state.psm, state.width, state.height, state.from_target ? "target " : "memory ",
               state.from_target ? state.src_fbp : 0, state.upscaled_sprite ? 1 : 0,
               state.ate ? 1 : 0, static_cast<u32>(state.atst), static_cast<u32>(state.afail),
               static_cast<u32>(words.size()));
  std::fflush(stderr);
}

// Must be called while fe.native.candidate is set, as it is dereferenced without a test. Every
// check that can decline comes before the draw is counted and issued, so a false result leaves
// nothing half drawn.
bool DrawHeldMesh(GpuFrontEndState& fe, const ps2gpu::DrawState& state, u32 column_offset,
                  u32 row_offset) {
  NativeCandidate& candidate = *fe.native.candidate;
  const std::span<const u32> words = candidate.words;
  const u32 flags = words[0];
  const u64 key = KeyOf(words);
  // The register's offset is in sixteenths of a pixel, so the pixel offset is scaled by 16 first:
  // an ofx of 28672 with a column offset of 64 gives 27648.
  const float offset_x =
      static_cast<float>(candidate.ofx) - 16.0f * static_cast<float>(column_offset);
  const float offset_y = static_cast<float>(candidate.ofy) - 16.0f * static_cast<float>(row_offset);
  const auto decline = [&](std::string_view reason) {
    ReportNativeDecline(fe, reason, state, words);
    return false;
  };
  if (state.from_target && candidate.texture_inside_other_target)
    return decline("its texture a target inside another");

  if ((flags & kClassFlag) == 0) {
    if (!fe.meshes.IsUploaded(key)) return decline("its mesh not held");
    if (!fe.gpu().CanDrawMesh(state))
      return decline("not drawable so (feedback, the shader's blending, two passes or a sprite)");
    float parameters[kRoomParameters];
    // The shader's block has four floats, 124 to 127, that the record does not carry. Word 128
    // therefore fills float 123 and word 129 fills float 128, which is why the index shifts from 5
    // + i to 1 + i.
    for (size_t i = 0; i < 124; ++i) parameters[i] = std::bit_cast<float>(words[5 + i]);
    parameters[124] = offset_x;
    parameters[125] = offset_y;
    parameters[126] = 1.0f;
    parameters[127] = 0.0f;
    for (size_t i = 128; i < kRoomParameters; ++i)
      parameters[i] = std::bit_cast<float>(words[1 + i]);
    ++fe.counters.draws_issued;
    if ((flags & kSubsetFlag) != 0) {
      if (const auto subset = RoomSubset(words)) {
        // An empty list still counts as drawn: nothing is visible, and declining would make the
        // caller draw the record another way.
        if (!subset->empty())
          fe.gpu().DrawMeshParams(state, key,
                                  {ps2gpu::MeshKind::kRoom, parameters, kRoomParameters,
                                   subset->data(), subset->size()});
        return true;
      }
    }
    fe.gpu().DrawMesh(state, key, parameters);
    return true;
  }

  if (!ClassRecordFits(fe, state, words)) return decline("the characters' declined");
  const u64 vectors = words[5], list = words[6];
  std::vector<float>& floats = fe.native.parameters;
  floats.resize(static_cast<size_t>(4 * vectors));
  // Copied because the offset has to be written into the block and the record's words are
  // read-only. ClassRecordFits has already checked that the words reach this far and that the
  // block is not too large.
  std::memcpy(floats.data(), words.data() + 7, floats.size() * sizeof(float));
  const Kind kind = KindOf(flags);
  const size_t at = kind == Kind::kCharacters ? 100 : 0;
  floats[at] = offset_x;
  floats[at + 1] = offset_y;
  ++fe.counters.draws_issued;
  const ps2gpu::MeshKind mesh_kind = kind == Kind::kGeneric ? ps2gpu::MeshKind::kGeneric
                                     : kind == Kind::kRw    ? ps2gpu::MeshKind::kWorld
                                                            : ps2gpu::MeshKind::kCharacters;
  // The index list is passed straight from the record, just behind its vectors, so the record's
  // words must stay alive during this call.
  fe.gpu().DrawMeshParams(state, key,
                          {mesh_kind, floats.data(), floats.size(), words.data() + 7 + 4 * vectors,
                           static_cast<size_t>(list)});
  return true;
}

bool DrawNativeCall(GpuFrontEndState& fe, const gs::NativeCall& call) {
  const std::span<const u32> words = call.words;
  // Seven words are the least that lets the code below read words 0 to 6 without further tests;
  // the context is needed for the scissor.
  if (fe.mode() != GpuMode::kInstead || words.size() < 7 || !call.context) return false;
  const u32 flags = words[0];
  if ((flags & kRunFlag) != 0) return DrawRunRecord(fe, call);

  const u64 key = KeyOf(words);
  const bool characters_class = (flags & kClassFlag) != 0;
  if (!characters_class && words.size() < kRoomRecordWords) return false;
  // Dropping comes before storing, so a record that does both keeps its own mesh. It also frees
  // the key, without which UploadOnce would refuse new contents under a key already known.
  if ((flags & kDropFlag) != 0) fe.meshes.DropClass(fe.gpu(), characters_class);
  const std::optional<std::span<const u32>> mesh =
      characters_class ? ClassMesh(words) : RoomMesh(words);
  if (mesh) {
    fe.meshes.UploadOnce(fe.gpu(), key, *mesh);
    // UploadOnce leaves the stored words alone when the key is known, so they are replaced here.
    // This also restores the words of a mesh that was forgotten while still uploaded.
    fe.meshes.Keep(key, *mesh);
  }
  const std::array<gs::Vertex, 3> covering = CoveringTriangle(*call.context);

  NativeVerification& verification = fe.native.verification;
  if (KindOf(flags) == Kind::kRoom && NativeVerifyOn()) {
    verification.held.clear();
    const RoundTowardZero vu_rounding;
    // Evaluated before the draw and whatever its outcome; the list then waits in the verification
    // state for the packet's vertices, which is why the held ones are cleared first.
    TransformRoomMesh(words, call.ofx, call.ofy, fe.meshes, verification.made, verification.armed,
                      NativeVerifyWantsShader() ? RoomRsqrt::kShader : RoomRsqrt::kVu);
  }

  const bool standalone = (flags & kStandaloneFlag) != 0;
  bool drawn = false;
  // With the native_fallback switch, standalone records skip the GPU and go straight to the CPU
  // path.
  if (!(standalone && fe.switches.native_fallback)) {
    NativeCandidate candidate{words, call.ofx, call.ofy};
    fe.native.candidate = &candidate;
    TranslateDraw(fe, DrawOf(fe, call, covering), 0);
    // The candidate lives on this stack frame, so the pointer must be cleared before the block
    // ends; a later ordinary draw must not find it either.
    fe.native.candidate = nullptr;
    drawn = candidate.drawn;
  }
  if (standalone && !drawn) {
    DrawFromCpuCopy(fe, call);
    // Set even if the CPU produced no triangles, because a standalone record has no packet that
    // could draw it instead.
    drawn = true;
  }

  ++(drawn ? fe.native.drawn : fe.native.left_to_packets);
  if (fe.switches.native_draw_log && (fe.native.drawn + fe.native.left_to_packets) % 50000 == 0)
    std::fprintf(stderr,
                 "[gpu] native draws: %llu drawn, %llu left to their packets; %zu meshes held\n",
                 static_cast<unsigned long long>(fe.native.drawn),
                 static_cast<unsigned long long>(fe.native.left_to_packets), fe.meshes.uploaded());
  return drawn;
}

bool DrawNativeCall(const gs::NativeCall& call) {
  GpuFrontEndState* fe = FrontEnd();
  return fe && DrawNativeCall(*fe, call);
}

void ApplyNativeDrawSetting(const GpuFrontEndState& fe) {
  bool allowed = fe.native.has_native_meshes;
  if (SwitchText("PS2HOST_NATIVE_DRAW") == "0") allowed = false;
  if (!Settings::GetBool("native_renderer", true)) allowed = false;
  if (SwitchForced("PS2HOST_GS_SPLIT").value_or(false)) allowed = false;
  // The result is worked out in a local and stored once, so a reader on another thread does not
  // see a value that a later test would have turned off.
  native_draws_allowed = allowed;
}

void ApplyNativeDrawSetting() {
  if (const GpuFrontEndState* fe = FrontEnd()) {
    ApplyNativeDrawSetting(*fe);
  } else {
    native_draws_allowed = false;
  }
}

bool NativeDrawsAllowed() { return native_draws_allowed; }

}  // namespace ps2host
