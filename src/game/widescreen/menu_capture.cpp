/*
 * Turns the menu's packet writes into ranges with a placement, and passes them from the EE thread
 * to the VIF1 worker. SnapshotMenuWindow measures what a window routine wrote, finds the window's
 * record in guest memory and lets ClassifyWindow choose the kind of range from the edges. The
 * ranges gather in the EE-side capture between two calls of ResetMenuFrameCaptures.
 * PublishMenuFrameToVif posts a copy as a job, so the two threads share no lists.
 */
#include "game/widescreen/menu_capture.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "game/widescreen/geometry.h"
#include "lifted/kit/addresses.h"
#include "lifted/records/menu.h"
#include "runtime/core/bus.h"
#include "runtime/core/function_table.h"
#include "runtime/kernel/vif1/worker.h"

namespace gv2 {
namespace {

using ps2host::ReadGuestFloat;
using ps2host::ReadGuestWord;

// The menu packet's write pointer.
constexpr u32 kMenuPacketWritePointer = lifted::AddressOf(lifted::MenuSubChain2Ptr);

// The game's pool of window records: 192 pointers, the empty ones 0.
constexpr u32 kWindowPool = 0x01CD1680;
constexpr u32 kWindowPoolEnd = 0x01CD1980;

// Fields of a window record.
constexpr u32 kWindowActive = 137;  // byte
constexpr u32 kWindowLeftMargin = 72;
constexpr u32 kWindowRightMargin = 76;
constexpr u32 kWindowLeft = 160;
constexpr u32 kWindowTop = 164;  // in half lines, as are the bottom's
constexpr u32 kWindowRight = 176;
constexpr u32 kWindowBottom = 180;

// The left edge of the 640-pixel picture centred at 2048, in GS 12.4 coordinates.
constexpr i32 kPictureLeft = 0x6C00;

// The record in the pool that is active and names `window`, or 0.
u32 FindWindowRecord(u32 window) {
  // Empty slots are skipped, not taken as the end, since a live record may follow one. The first
  // match wins.
  ps2host::Bus& bus = ps2host::GetBus();
  for (u32 slot = kWindowPool; slot < kWindowPoolEnd; slot += 4) {
    const u32 record = ReadGuestWord(slot);
    if (record == 0) continue;
    if (bus.Read(record + kWindowActive, 1) != 0 && ReadGuestWord(record) == window) return record;
  }
  return 0;
}

// GS 12.4 coordinates have 16 steps a pixel: pixel 0 gives 0x6C00 (27648), and pixel 320 gives
// 27648 + 5120 = 32768, which is 2048 * 16.
i32 GsX(float pixels) { return static_cast<i32>(std::lround(pixels * 16.0f)) + kPictureLeft; }

// How a window is placed, from its edges in pixels; bars and wide panels are noted as well.
PacketRange ClassifyWindow(MenuFrameCapture& capture, float left, float top, float right,
                           float bottom) {
  // The order of the tests matters: a full-width bar low in the picture also meets the next test,
  // and would be centred if that came first.
  PacketRange range;
  if (top >= 188 && left <= 64 && right >= 576) {
    range.kind = PacketRange::kSplitWindow;  // a full-width bar at the bottom
    capture.full_width_window = 1;
    // With several such bars in a frame, the highest one's top is kept.
    capture.window_top = std::min(capture.window_top, top);
  } else if (top >= 188 && bottom >= 204) {
    range.kind = PacketRange::kCentre;
  } else if (bottom <= 24) {  // a bar along the top
    if (left <= 280 && right >= 320) {
      range.kind = PacketRange::kSplitWindow;
    } else if (right <= 260) {
      range.kind = PacketRange::kLeft;
    } else if (left >= 320) {
      range.kind = PacketRange::kRight;
    } else {
      // Neither across the middle nor clear of it, such as 200 to 300 or 290 to 400.
      range.kind = PacketRange::kCentre;
    }
  } else if (left < 280 && right > 360) {  // a wide window in the middle
    range.kind = PacketRange::kCentre;
    capture.rects.push_back({left, top, right, bottom});
  } else {
    range.kind = PacketRange::kSideWith3dView;
    // The left test comes first: 20 to 300 goes left, 330 to 600 right, and 305 to 310, which
    // meets both tests, left.
    range.side = right <= 312 ? kAnchorLeft : left >= 300 ? kAnchorRight : kAnchorCentre;
  }
  return range;
}

}  // namespace

// A field added to the capture must be added here and in InstallVifMenuCapture, or the worker
// keeps its old value.
void CopyMenuCaptureState(const MenuFrameCapture& from, MenuFrameCapture& to) {
  to.menu_3d_view = from.menu_3d_view;
  to.full_width_window = from.full_width_window;
  to.window_top = from.window_top;
  to.extended_layout = from.extended_layout;
  to.ranges.assign(from.ranges.begin(), from.ranges.end());
  to.rects.assign(from.rects.begin(), from.rects.end());
}

void ResetMenuFrameCaptures() {
  // Read once, so that both sides start the frame with the same layout even though the worker's
  // job runs later.
  const bool extended = MenuLayoutExtended();
  EeMenuFrameCapture().Reset(extended);
  ps2host::Vif1Enqueue([extended] { ResetVifMenuCapture(extended); });
}

void ResetVifMenuCapture(bool extended_layout) { VifMenuFrameCapture().Reset(extended_layout); }

void PublishMenuFrameToVif() {
  MenuFrameCapture& ee = EeMenuFrameCapture();
  // The layout may have changed since the frame's reset, so it is read again for each kick.
  ee.extended_layout = MenuLayoutExtended() ? 1 : 0;
  MenuFrameCapture copy;
  CopyMenuCaptureState(ee, copy);
  // The job owns its copy, so the EE thread may go on adding ranges while it waits. It is mutable
  // because it moves the lists out when it runs.
  ps2host::Vif1Enqueue(
      [copy = std::move(copy)]() mutable { InstallVifMenuCapture(std::move(copy)); });
}

void InstallVifMenuCapture(MenuFrameCapture&& capture) {
  MenuFrameCapture& vif = VifMenuFrameCapture();
  vif.menu_3d_view = capture.menu_3d_view;
  vif.full_width_window = capture.full_width_window;
  vif.window_top = capture.window_top;
  vif.extended_layout = capture.extended_layout;
  vif.ranges = std::move(capture.ranges);
  vif.rects = std::move(capture.rects);
}

// A routine that writes nothing gives begin == end; callers must drop a pair whose end is not
// above its begin.
std::pair<u32, u32> RunAndMeasureMenuPacket(lifted::Context& ctx, u32 routine_pc) {
  const u32 begin = ReadGuestWord(kMenuPacketWritePointer);
  ps2host::CallTranslatedFunction(ctx, routine_pc);
  return {begin, ReadGuestWord(kMenuPacketWritePointer)};
}

void SnapshotMenuWindow(lifted::Context& ctx, u32 routine_pc) {
  // Looked up before the game's routine runs, because that may overwrite a0.
  const u32 record = FindWindowRecord(ctx.Word(lifted::reg::a0));
  const auto [start, end] = RunAndMeasureMenuPacket(ctx, routine_pc);
  if (record == 0 || end <= start) return;

  const float a = ReadGuestFloat(record + kWindowLeft);
  const float b = ReadGuestFloat(record + kWindowRight);
  const float top = 0.5f * ReadGuestFloat(record + kWindowTop);
  const float bottom = 0.5f * ReadGuestFloat(record + kWindowBottom);
  // The margins widen the window for the classification only; the split edges below use the bare
  // ones. With an edge at 100 and a margin of 16, left is 84 but split_left is GsX(100) = 29248.
  const float left = a - ReadGuestFloat(record + kWindowLeftMargin);
  const float right = b + ReadGuestFloat(record + kWindowRightMargin);

  MenuFrameCapture& capture = EeMenuFrameCapture();
  PacketRange range = ClassifyWindow(capture, left, top, right, bottom);
  range.begin = start;
  range.end = end;
  range.split_left = GsX(a);
  range.split_right = GsX(b);
  capture.ranges.push_back(range);
}

}  // namespace gv2
