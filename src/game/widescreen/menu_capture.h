// What one menu frame drew where, for the rewrite of the menus' GIF data on the VIF1 worker. The
// menu code writes its packets on the EE thread, and the worker runs them long after; so the EE
// side records which packet bytes each window, text span or backdrop wrote, and hands a copy of
// that record to the worker ahead of each menu kick, in order with the kick's data.
//
// The EE-side capture is for the EE thread alone, the VIF1-side one for the jobs on the VIF1 queue
// (and the DIRECT rewrite that runs beside them); a hand-off is always a copy moved into a job.
#pragma once

#include <utility>

#include "game/widescreen/draw_scope.h"
#include "runtime/core/context.h"

namespace gv2 {

// Copies everything, the lists element by element, into the storage that `to` already holds.
void CopyMenuCaptureState(const MenuFrameCapture& from, MenuFrameCapture& to);

// At a menu frame's start: empties the EE-side capture and posts the same reset to the worker.
void ResetMenuFrameCaptures();
// The reset's job, on the worker.
void ResetVifMenuCapture(bool extended_layout);

// Before each menu kick: hands a copy of the EE-side capture to the worker, which keeps it until
// the next one. The EE side keeps what it has, so the second kick carries the first's ranges too.
void PublishMenuFrameToVif();
// The publish's job, on the worker.
void InstallVifMenuCapture(MenuFrameCapture&& capture);

// Runs the game's routine at `routine_pc` and answers the menu packet bytes [begin, end) that it
// wrote, from the packet's write pointer before and after.
std::pair<u32, u32> RunAndMeasureMenuPacket(lifted::Context& ctx, u32 routine_pc);

// Runs the game's window routine at `routine_pc` (a0 names the window) and records the packet
// bytes that it wrote, placed by where the window lies.
void SnapshotMenuWindow(lifted::Context& ctx, u32 routine_pc);

// ChooseMenuAnchor (draw_scope.h) places a menu element from the VIF1-side capture.

}  // namespace gv2
