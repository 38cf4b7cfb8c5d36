/*
 * Stands in for the window on POSIX, so the update code runs there without its own branches.
 */
#include "updater/progress_window.h"

namespace gv2::updater {

ProgressWindow::ProgressWindow(const std::string&) {}
ProgressWindow::~ProgressWindow() = default;
void ProgressWindow::SetText(const std::string&) {}
bool ProgressWindow::StopRequested() { return false; }

}  // namespace gv2::updater
