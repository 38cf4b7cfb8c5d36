// What all window code shares: finding a live window by id, taking a free record, releasing one.
#pragma once

#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"

namespace lifted::menu_widgets {

// The first live record with the id, in pool order, or null. The game's lookups test the id and
// the in-use byte in either order; both only read, so the outcome is the same.
Ptr<MenuWindowRecord> FindWindow(i32 id);

// The lowest free record, already marked in use, or null when all are in use.
Ptr<MenuWindowRecord> TakeFreeWindow();

// Empties the window's slot, then frees its record; the rest of the record stays as it was.
void ReleaseWindow(Ptr<MenuWindowRecord> window);

// The three routines of a window's slot, stored update, draw, final.
void RegisterWindowSlot(i32 slot, MenuSlotRoutine update, MenuSlotRoutine draw,
                        MenuSlotRoutine final);

// What every creator sets up alike: the middle piece as a vertical line at `centre` in the base
// colour, unlit and blended (Cs - Cd) * As + Cd; then the caps as its copies.
void StartMiddleAsLine(Ptr<MenuWindowRecord> window, F32 centre, F32 top, F32 bottom);
void CopyMiddleToCaps(Ptr<MenuWindowRecord> window);

// The steps that every window style's update shares.
void OpenWindowStep(Ptr<MenuWindowRecord> window);
void CloseWindowStep(Ptr<MenuWindowRecord> window, Ptr<WindowClosing> closing);
void CountWindowAge(Ptr<MenuWindowRecord> window);

}  // namespace lifted::menu_widgets
