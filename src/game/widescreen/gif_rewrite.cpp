// The GIF packet walk that fits the game's 2D packets to the picture, and the three ways packets
// reach it: the HUD's and screens' scratchpad kick, the menus' PATH3 kick and the menus' DIRECT
// data.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "game/widescreen/draw_scope.h"
#include "game/widescreen/overrides.h"
#include "lifted/kit/addresses.h"
#include "lifted/menu/element_menus/records.h"
#include "lifted/menu/element_menus/routines.h"
#include "lifted/menu/machine_view/routines.h"
#include "lifted/render/primitives/routines.h"
#include "runtime/core/bus.h"
#include "runtime/core/function_table.h"
#include "runtime/core/guest_memory.h"
#include "runtime/gs/registers/gif_tag.h"
#include "runtime/gs/registers/numbers.h"
#include "runtime/gs/registers/packed.h"
#include "runtime/gs/registers/pixel.h"
#include "runtime/gs/registers/texture.h"
#include "runtime/gs/registers/vertex.h"

namespace gv2 {
namespace {

namespace gs = ps2host::gs;
using gs::GifReg;
using gs::Reg;

constexpr u32 kKickGifScratchpadPacket = lifted::KickGifScratchpadPacket.pc;
constexpr u32 kMenuGifPath3 = lifted::MenuGifPath3.pc;
constexpr u32 kSubmenu2DGifPath3 = lifted::Submenu2DGifPath3.pc;
constexpr u32 kMenuPacketIndex = lifted::AddressOf(lifted::Menu2DPacketIndex);  // gp - 0x4798
constexpr u32 kMenuPacketBase = lifted::AddressOf(lifted::Menu2DPacketTable);   // gp - 0x4FB0
constexpr u32 kScratchpad = 0x70000000;
// Folds whatever form the game's address has onto one window of 16 KiB: 0x80000120 and 0x70000120
// both become 0x70000120.
constexpr u32 kScratchpadMask = 0x3FFF;
constexpr i32 kLongestPacket = 4096;  // quadwords

// Positions are in sixteenths of a pixel: 0x8000 is 2048, and the top and bottom lines are 1936
// and 2160, which is 112 rows either side of it.
constexpr i32 kCentre = 0x8000;
constexpr i32 kPictureTop = 0x7900;
constexpr i32 kPictureBottom = 0x8700;
constexpr i32 kTextureOffset = 0x7800;  // the offset of a 256 x 256 target, not the screen
constexpr i32 kBelowTheScreen = 0xF00;  // 240 rows

// CLAMP_1 for a sheet that the game leaves at REPEAT.
constexpr u64 kClampBothWays =
    gs::Clamp{.wms = gs::WrapMode::kClamp, .wmt = gs::WrapMode::kClamp}.Encode();

// A+D writes to the position registers carry a vertex as their REGLIST value would.
bool IsPositionRegister(Reg reg) {
  return reg == Reg::kXyzf2 || reg == Reg::kXyz2 || reg == Reg::kXyzf3 || reg == Reg::kXyz3;
}

// The value of an A+D quadword; its register stays.
void StoreValue(u32* quadword, u64 value) {
  quadword[0] = static_cast<u32>(value);
  quadword[1] = static_cast<u32>(value >> 32);
}

// A vertex still in its packet. x and y are the values read at collection, so bounds and scaling
// work from the original position even after a store; the pointers hold good only while the
// packet's memory does.
struct VertexRef {
  u32* x_word;  // X in its low 16 bits
  u32* y_word;
  bool y_high;  // Y in the high 16 bits of y_word rather than the low
  i32 x;
  i32 y;
};

// Each thread that rewrites packets keeps its own.
thread_local std::vector<VertexRef> t_vertices;
// The packet's bytes before the rewrite. There is one copy per thread, so a second SendRewritten
// must not start on a thread before the first has put its bytes back.
thread_local std::vector<u8> t_saved;

// Rounds to the nearest sixteenth of a pixel and holds the result to 16 bits, so that the stores
// below cannot spill into the other half of the word.
i32 RoundCoordinate(double value) {
  return static_cast<i32>(std::clamp<long>(std::lround(value), 0, 0xFFFF));
}

// Shrinks the distance to the anchor; a value on the anchor stays. With factor 0.75 and anchor
// 0x8000, 0x6C00 lies 5120 to the left, keeps 3840 of that and becomes 0x7100.
i32 Toward(i32 value, i32 anchor, float factor) {
  return RoundCoordinate(anchor + static_cast<double>(factor) * (value - anchor));
}

// Replaces just the low half. In a packed vertex the high half of the same word is Y, so StoreX
// and StoreY must each leave the other's bits, in whichever order they run.
void StoreX(const VertexRef& v, i32 x) { *v.x_word = (*v.x_word & 0xFFFF0000u) | u32(x); }
void StoreY(const VertexRef& v, i32 y) {
  if (v.y_high) {
    *v.y_word = (*v.y_word & 0x0000FFFFu) | (u32(y) << 16);
  } else {
    *v.y_word = (*v.y_word & 0xFFFF0000u) | u32(y);
  }
}

// Gathers vertices into a group and moves the group as one, judged by the offset and texture state
// it was drawn with. The caller must therefore call AnchorVertexGroup before it changes that
// state. The list belongs to the thread, so one Walk at a time may be in use there; scale and
// scope are held by reference and must outlive it.
class Walk {
 public:
  Walk(const AspectScale& scale, const DrawScope& scope, bool scaling)
      : scale_(scale), scope_(scope), scaling_(scaling) {
    t_vertices.clear();
  }

  bool scaling() const { return scaling_; }
  void SetTextured(bool on) { textured_ = on; }
  void SetOffset(i32 x, i32 y) { ofx_ = x, ofy_ = y; }

  // X in the low half of `word`, Y in its high half.
  void CollectPacked(u32* word) {
    t_vertices.push_back({word, word, true, i32(word[0] & 0xFFFF), i32(word[0] >> 16)});
  }
  // X in the low half of the first word, Y in the low half of the second.
  void CollectQuadword(u32* words) {
    t_vertices.push_back({words, words + 1, false, i32(words[0] & 0xFFFF), i32(words[1] & 0xFFFF)});
  }

  // The anchor of a SCISSOR write inside the scope.
  i32 ScissorAnchor(u64 value) const {
    // Menu data takes its side from the scissor's own columns: 0 to 300 goes left, 320 to 639 goes
    // right, and 0 to 639 crosses the middle and stays centred. Without the extended layout, a 3D
    // view and a wider picture it is centred as well.
    if (scope_.menu_direct != 0) {
      const MenuFrameCapture& capture = VifMenuFrameCapture();
      if (capture.extended_layout == 1 && capture.menu_3d_view != 0 && scale_.x_scale < 1.0f) {
        const gs::Scissor scissor = gs::Scissor::Decode(value);
        if (scissor.scax1 < 313) return kAnchorLeft;
        if (scissor.scax0 >= 312) return kAnchorRight;
      }
      return kAnchorCentre;
    }
    // A scope with site 0 names no element to look up, so its scissor is centred.
    return scope_.element.site != 0 ? HudAnchorFor(scope_.element).anchor : kAnchorCentre;
  }

  u64 Scissor(u64 value) const { return RemapScissor(value, scale_, ScissorAnchor(value)); }

  void AnchorVertexGroup() {
    // Vertices drawn to the 256 x 256 target are not on the picture, so they stay, as do those in
    // a range marked unchanged.
    if (scaling_ && !t_vertices.empty() && !(ofx_ == kTextureOffset && ofy_ == kTextureOffset) &&
        (scope_.range == nullptr || scope_.range->kind != PacketRange::kUnchanged)) {
      if (scope_.mode == DrawScope::kReticle) {
        ScaleReticle();
      } else if (scope_.mode == DrawScope::kAnchored) {
        Anchor();
      }
    }
    // Emptied even when nothing moved; otherwise these vertices would widen the bounds of the next
    // group and could change its anchor.
    t_vertices.clear();
  }

 private:
  void ScaleAbout(VertexRef& v, double px, double py) const {
    // An axis whose scale is exactly 1 is not written at all, so its value keeps its bits.
    if (scale_.x_scale != 1.0f) StoreX(v, RoundCoordinate(px + scale_.x_scale * (v.x - px)));
    if (scale_.y_scale != 1.0f) StoreY(v, RoundCoordinate(py + scale_.y_scale * (v.y - py)));
  }

  void ScaleReticle() const {
    // A known pivot keeps all parts of the reticle in place relative to each other.
    if (scope_.pivot_valid != 0) {
      for (VertexRef& v : t_vertices) ScaleAbout(v, scope_.pivot_x, scope_.pivot_y);
      return;
    }
    // Without a pivot, vertices are taken in pairs as the two corners of a sprite, and each pair
    // shrinks about its own middle: X of 32000 and 32160 at 0.75 become 32020 and 32140. A last
    // vertex without a partner stays.
    for (size_t i = 0; i + 1 < t_vertices.size(); i += 2) {
      VertexRef& a = t_vertices[i];
      VertexRef& b = t_vertices[i + 1];
      const double cx = (a.x + b.x) / 2.0;
      const double cy = (a.y + b.y) / 2.0;
      ScaleAbout(a, cx, cy);
      ScaleAbout(b, cx, cy);
    }
  }

  // half_width is in sixteenths too: 0x1400 would put the edges at 0x6C00 and 0x9400, 320 pixels
  // either side of the centre.
  i32 LeftAnchor() const { return kCentre - scope_.half_width; }
  i32 RightAnchor() const { return kCentre + scope_.half_width; }

  // Measures the whole group first, then picks one anchor for it, so that the pieces of an element
  // keep together. The split window is the exception, where vertices of one group may go to
  // different sides.
  void Anchor() const {
    // The bounds start inside out, so the first vertex sets all four; AnchorVertexGroup lets no
    // empty group get here.
    i32 min_x = 0xFFFF, min_y = 0xFFFF, max_x = 0, max_y = 0;
    for (const VertexRef& v : t_vertices) {
      min_x = std::min(min_x, v.x), max_x = std::max(max_x, v.x);
      min_y = std::min(min_y, v.y), max_y = std::max(max_y, v.y);
    }
    const MenuFrameCapture& capture = VifMenuFrameCapture();
    const float xs = scale_.x_scale;

    const PacketRange* range = scope_.range;
    if (range != nullptr && range->kind == PacketRange::kSplitWindow &&
        capture.extended_layout != 0 && xs < 1.0f) {
      // A window in two halves: a piece that crosses the middle has its left vertices drawn to the
      // left edge and its right ones to the right, so it widens to bridge the gap.
      const i32 middle = (range->split_left + range->split_right) / 2;
      for (const VertexRef& v : t_vertices) {
        bool right = v.x > middle;
        // A piece that ends no more than a pixel past split_left, or starts no more than a pixel
        // before split_right, goes to that side whole, so it is not pulled apart.
        if (max_x <= range->split_left + 16)
          right = false;
        else if (min_x >= range->split_right - 16)
          right = true;
        StoreX(v, Toward(v.x, right ? RightAnchor() : LeftAnchor(), xs));
      }
      return;
    }

    // Back to pixels of the picture: X of 0x8000 with an offset of 0x6C00 is 5120 sixteenths, or
    // column 320.
    const float x0 = (min_x - ofx_) / 16.0f;
    const float y0 = (min_y - ofy_) / 16.0f;
    const float x1 = (max_x - ofx_) / 16.0f;
    const float y1 = (max_y - ofy_) / 16.0f;
    const bool full_screen =
        x0 <= 2 && y0 <= 2 && x1 >= 638 && y1 >= 220 && x1 - x0 >= 630 && y1 - y0 >= 216;
    // A plain cover over the whole screen, and any full-screen group of the pause menu, keeps its
    // size; scaled, it would leave strips of the picture uncovered.
    if (full_screen && (!textured_ || scope_.element.owner == kPauseMenuOwner)) return;

    i32 h = kAnchorCentre;
    if (scope_.menu_direct != 0) {
      if (capture.extended_layout == 1 && xs < 1.0f) h = MenuAnchor(range, x0, x1, y0, y1);
    } else {
      // A copy, so that the scope keeps its question marks and the next group finds its own
      // position.
      HudElementKey element = scope_.element;
      if (element.anchor[0] == '?') {
        const HudLayoutProvider layout = GetHudLayoutProvider();
        const float width = layout.screen_width;
        const float height = layout.screen_height;
        const float cx = (x0 + x1) / 2;
        const float cy = (y0 + y1) / 2;
        // The group's middle, by thirds of the HUD's picture, names the position. On 640 x 224 a
        // middle at (600, 20) is above 74.7 and right of 426.7, so it becomes "TR".
        element.anchor[0] = cy < height / 3 ? 'T' : cy < 2 * height / 3 ? 'M' : 'B';
        element.anchor[1] = cx < width / 3 ? 'L' : cx < 2 * width / 3 ? 'C' : 'R';
      }
      // Marked under the same completed key that is looked up next, so the editor lists the
      // element whose anchor is applied here.
      HudEditorMarkDrawn(element);
      h = HudAnchorFor(element).anchor;
    }

    // A stretched element keeps its X values and so widens with the picture.
    if (xs != 1.0f && h != kAnchorStretch) {
      const i32 anchor = h == kAnchorRight  ? RightAnchor()
                         : h == kAnchorLeft ? LeftAnchor()
                                            : kCentre;
      for (const VertexRef& v : t_vertices) StoreX(v, Toward(v.x, anchor, xs));
    }
    if (scale_.y_scale != 1.0f) {
      const u32 owner = scope_.element.owner;
      // These groups lie just outside the picture's rows. In a narrower picture the scaling would
      // bring them into view: at 0.8, row 224 would move to about row 202. All their vertices go
      // to row 240 instead, which also leaves them no height.
      if ((owner == kTitleScreenOwner || owner == kSplashOwner) && (y0 >= 223.5f || y1 <= 0.5f)) {
        for (const VertexRef& v : t_vertices) StoreY(v, RoundCoordinate(ofy_ + kBelowTheScreen));
        return;
      }
      i32 anchor = kCentre;
      // Under the corner layout the mission HUD's top and bottom elements hold to the picture's
      // top and bottom lines; the rest closes in on the centre.
      if (owner == kMissionHudOwner && HudLayoutCorners()) {
        if (scope_.element.anchor[0] == 'T') anchor = kPictureTop;
        if (scope_.element.anchor[0] == 'B') anchor = kPictureBottom;
      }
      for (const VertexRef& v : t_vertices) StoreY(v, Toward(v.y, anchor, scale_.y_scale));
    }
  }

  i32 MenuAnchor(const PacketRange* range, float x0, float x1, float y0, float y1) const {
    // Data outside the captured ranges is judged by its own bounds.
    if (range == nullptr) return ChooseMenuAnchor(x0, x1, y0, y1);
    switch (range->kind) {
      case PacketRange::kLeft: return kAnchorLeft;
      case PacketRange::kRight: return kAnchorRight;
      case PacketRange::kSideWith3dView:
        return VifMenuFrameCapture().menu_3d_view == 1 ? range->side : kAnchorCentre;
      // The range's X extent stands in for the group's, so all groups of the range are judged by
      // the same width; Y is still the group's own.
      case PacketRange::kByPosition: return ChooseMenuAnchor(range->x_min, range->x_max, y0, y1);
      default: return kAnchorCentre;
    }
  }

  const AspectScale& scale_;
  const DrawScope& scope_;
  const bool scaling_;
  // Used until the packet writes an offset of its own: 1728 and 1936, the top left corner of a 640
  // x 224 picture centred on 2048.
  i32 ofx_ = 0x6C00;
  i32 ofy_ = 0x7900;
  bool textured_ = false;
};

// Sprites of UV, RGBAQ and XYZ2, two loops each: the header text's layout.
bool IsUvSpriteRun(const gs::GifTag& tag) {
  return tag.RegisterCount() == 3 && tag.Descriptor(0) == GifReg::kUv &&
         tag.Descriptor(1) == GifReg::kRgbaq && tag.Descriptor(2) == GifReg::kXyz2 &&
         tag.nloop % 2 == 0;
}

// A sprite's second U one texel past its first loses that texel (the header text's overhang).
void TrimSpriteOverhang(u32* data, u32 nloop) {
  constexpr u32 kTexel = 16;  // U is in sixteenths of a texel
  constexpr u32 kUMask = 0x3FFF;
  // Two loops make a sprite, and UV is the first of a loop's three quadwords. U from 0 to 176
  // becomes 0 to 160. A sprite one texel wide or less, or one mirrored in U, is left as it is, so
  // no width falls to zero.
  for (u32 loop = 0; loop + 1 < nloop; loop += 2) {
    const u32 first = gs::PackedUv::Decode(gs::Quadword::Load(data + 4 * (3 * loop))).u;
    u32* second_uv = data + 4 * (3 * (loop + 1));
    const u32 second = gs::PackedUv::Decode(gs::Quadword::Load(second_uv)).u;
    if (second > first + kTexel) second_uv[0] = (second_uv[0] & ~kUMask) | (second - kTexel);
  }
}

// A packet on the scratchpad at `address`, rewritten while the game's routine sends it; the
// scratchpad holds the game's own bytes again afterwards. False when the bytes cannot be reached.
bool SendRewritten(lifted::Context& ctx, u32 pc, u32 address, i32 quadwords,
                   const AspectScale& scale, const DrawScope& scope, bool scaling, bool clamp_fix,
                   bool uv_fix) {
  const u32 guest = (address & kScratchpadMask) | kScratchpad;
  const u32 bytes = static_cast<u32>(quadwords) * 16;
  // The packet is handled as 32-bit words, so an address that is not a multiple of 4 is refused.
  u8* packet = (guest & 3) == 0 ? ps2host::GetBus().Translate(guest, bytes) : nullptr;
  if (packet == nullptr) return false;
  // The copy has to come before the rewrite. Were the scaled bytes left behind and sent again,
  // 0.75 would be applied twice and give 0.5625.
  t_saved.assign(packet, packet + bytes);
  RewriteGifPacket(reinterpret_cast<u32*>(packet), bytes / 4, scale, scope, scaling, clamp_fix,
                   uv_fix);
  // Restores in a destructor, so the bytes come back however the call below is left. The game's
  // routine must be done with them by the time it returns.
  struct Restore {
    u8* packet;
    ~Restore() { std::memcpy(packet, t_saved.data(), t_saved.size()); }
  } restore{packet};
  ps2host::CallTranslatedFunction(ctx, pc);
  return true;
}

// The count comes from a guest register as a signed number; zero and negative values are refused
// before it is turned into a size in bytes.
bool PacketLengthFits(i32 quadwords) { return quadwords >= 1 && quadwords <= kLongestPacket; }

DrawScope MenuScope(u32 site) {
  return MakeDrawScope(DrawScope::kAnchored, kMenuPath3Owner, site, "??");
}

}  // namespace

// Rewrites in place, and count is in 32-bit words. The clamp and UV fixes work without any
// scaling, so a 4:3 picture can still need the walk.
void RewriteGifPacket(u32* words, u32 count, const AspectScale& scale, const DrawScope& scope,
                      bool scale_vertices, bool clamp_fix, bool uv_fix) {
  const bool scaling = scale_vertices && scale.active;
  if (!clamp_fix && !uv_fix && !scaling) return;
  Walk walk(scale, scope, scaling);
  const u32 total = count / gs::kWordsPerQuadword;
  u32 at = 0;
  while (at < total) {
    const gs::GifTag tag = gs::GifTag::Decode(gs::Quadword::Load(words + 4 * at));
    // PRE sets a new primitive, so what was gathered before it is settled under the old texture
    // state.
    if (scaling && tag.pre) {
      walk.AnchorVertexGroup();
      walk.SetTextured(gs::Prim::Decode(tag.prim).tme);
    }
    ++at;
    if (tag.nloop == 0) continue;

    const u32 quadwords = tag.DataQuadwords();
    // Image data is stepped over unread, since its texels could look like registers. One longer
    // than the rest of the packet simply ends the walk.
    if (tag.IsImage()) {
      at += quadwords;
      walk.AnchorVertexGroup();
      continue;
    }
    // A tag that promises more data than is left ends the walk before anything past the end is
    // touched.
    if (at + quadwords > total) break;
    u32* data = words + 4 * at;
    at += quadwords;
    const u32 nreg = tag.RegisterCount();

    if (tag.flg == gs::GifFormat::kRegList) {
      // REGLIST data holds no A+D writes, so the clamp fix has nothing to do here.
      if (!scaling) continue;
      // 64-bit values: X in the low half of a value's first word, Y in its high half.
      for (u32 i = 0; i < tag.nloop * nreg; ++i) {
        const GifReg d = tag.Descriptor(i % nreg);
        if (gs::IsVertex(d)) walk.CollectPacked(data + 2 * i);
        if (d == GifReg::kPrim) walk.AnchorVertexGroup();
      }
      walk.AnchorVertexGroup();
      continue;
    }

    if (uv_fix && IsUvSpriteRun(tag)) TrimSpriteOverhang(data, tag.nloop);
    if (!scaling && !clamp_fix) continue;
    for (u32 loop = 0; loop < tag.nloop; ++loop) {
      for (u32 r = 0; r < nreg; ++r) {
        u32* q = data + 4 * (loop * nreg + r);
        const GifReg d = tag.Descriptor(r);
        if (gs::IsVertex(d)) {
          if (scaling) walk.CollectQuadword(q);
          continue;
        }
        if (d != GifReg::kAddressData) continue;
        const gs::AddressData write = gs::AddressData::Decode(gs::Quadword::Load(q));
        // A change of this texture does not end the group, so an element drawn from several
        // textures is still measured and moved as one.
        if (write.reg == Reg::kTex0_1) continue;
        // Zero is REPEAT in both directions; a write that already asks for something else is kept.
        if (clamp_fix && write.reg == Reg::kClamp_1 && write.value == 0) {
          StoreValue(q, kClampBothWays);
          continue;
        }
        if (!scaling) continue;
        switch (write.reg) {
          case Reg::kXyOffset_1:
          case Reg::kXyOffset_2: {
            // The gathered vertices are measured against the old offset, so they must be settled
            // before SetOffset.
            walk.AnchorVertexGroup();
            const gs::XyOffset offset = gs::XyOffset::Decode(write.value);
            walk.SetOffset(static_cast<i32>(offset.ofx), static_cast<i32>(offset.ofy));
            break;
          }
          case Reg::kScissor_1:
          case Reg::kScissor_2:
            walk.AnchorVertexGroup();
            StoreValue(q, walk.Scissor(write.value));
            break;
          case Reg::kTex0_2: walk.AnchorVertexGroup(); break;
          case Reg::kPrim:
            walk.AnchorVertexGroup();
            walk.SetTextured(gs::Prim::Decode(write.value).tme);
            break;
          default:
            if (IsPositionRegister(write.reg)) walk.CollectPacked(q);
            break;
        }
      }
    }
    // A group never runs on into the next tag.
    walk.AnchorVertexGroup();
  }
  walk.AnchorVertexGroup();
}

// Rewrites the menus' data in place. source is the guest address the data came from, and it picks
// the captured range whose rules apply; with no match the scope has no range and position decides.
void MenuDirectDataRewrite(u32* words, u32 count, u32 source) {
  if (count < gs::kWordsPerQuadword) return;
  const gs::GifTag tag = gs::GifTag::Decode(gs::Quadword::Load(words));
  // The tag takes 4 words and each loop of an image 4 more: with nloop 2, data of up to 12 words
  // holds nothing but the image.
  if (tag.IsImage() && 4 * tag.nloop + 4 >= count) return;  // one image transfer
  const AspectScale scale = CurrentAspectScale();
  if (!scale.active) return;
  DrawScope scope = MakeDrawScope(DrawScope::kAnchored, kMenuDirectOwner, kMenuDirectOwner, "??");
  scope.menu_direct = 1;
  for (const PacketRange& range : VifMenuFrameCapture().ranges) {
    // The end is exclusive, and the first range that matches wins.
    if (range.begin <= source && source < range.end) {
      scope.range = &range;
      break;
    }
  }
  RewriteGifPacket(words, count, scale, scope, true, false, false);
}

void KickGifScratchpadPacketOverride(lifted::Context& ctx) {
  const i32 depth = ClampWrapDepth;
  const DrawScope& scope = CurrentDrawScope();
  // Outside any draw scope and any clamp wrap the game's packet goes out as it is.
  if (depth == 0 && scope.mode == DrawScope::kNone) {
    ps2host::CallTranslatedFunction(ctx, kKickGifScratchpadPacket);
    return;
  }
  const AspectScale scale = CurrentAspectScale();
  const bool scaling = scale.active && scope.mode != DrawScope::kNone;
  const i32 quadwords = static_cast<i32>(ctx.Word(lifted::reg::a1));
  // If the length is out of range or the bytes cannot be reached, the routine is still called
  // below with the untouched packet, so nothing is lost from the picture.
  if (PacketLengthFits(quadwords) && (depth > 0 || scaling) &&
      SendRewritten(ctx, kKickGifScratchpadPacket, ctx.Word(lifted::reg::a0), quadwords, scale,
                    scope, scaling, depth > 0, false)) {
    return;
  }
  ps2host::CallTranslatedFunction(ctx, kKickGifScratchpadPacket);
}

void MenuGifPath3Override(lifted::Context& ctx) {
  const i32 depth = HeaderTextDepth;
  const AspectScale scale = CurrentAspectScale();
  if (depth > 0 || scale.active) {
    // The index counts 32-bit words: 8 is 32 bytes past the base. Index and base are read before
    // the game's routine runs, as it takes just the length in a0.
    const u32 index = ps2host::GuestLoad<u32>(kMenuPacketIndex);
    const u32 address = ps2host::GuestLoad<u32>(kMenuPacketBase) + 4 * index;
    const DrawScope scope = MenuScope(ctx.Word(lifted::reg::ra));
    const i32 quadwords = static_cast<i32>(ctx.Word(lifted::reg::a0));
    // The header text's trim applies at 4:3 too, with scaling off.
    if (PacketLengthFits(quadwords) && SendRewritten(ctx, kMenuGifPath3, address, quadwords, scale,
                                                     scope, scale.active, false, depth > 0)) {
      return;
    }
  }
  ps2host::CallTranslatedFunction(ctx, kMenuGifPath3);
}

void Submenu2DGifPath3Override(lifted::Context& ctx) {
  // A submenu view or a scope that is already open takes precedence over the general menu scope.
  if (SubmenuViewDepth > 0 || CurrentDrawScope().mode != DrawScope::kNone) {
    ps2host::CallTranslatedFunction(ctx, kSubmenu2DGifPath3);
    return;
  }
  // Rewrites nothing itself: the scope stays open during the call, and a scratchpad kick made
  // meanwhile finds it in KickGifScratchpadPacketOverride and is scaled there.
  const ScopedDrawScope open(MenuScope(ctx.Word(lifted::reg::ra)));
  ps2host::CallTranslatedFunction(ctx, kSubmenu2DGifPath3);
}

}  // namespace gv2
