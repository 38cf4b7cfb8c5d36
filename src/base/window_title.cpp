/*
 * Keeps the title in one heap string that is not destroyed at exit.
 */
#include "base/window_title.h"

namespace ps2host {
namespace {

std::string& StoredTitle() {
  static auto& title = *new std::string;
  return title;
}

}  // namespace

const std::string& WindowTitle() { return StoredTitle(); }

void SetWindowTitle(std::string title) { StoredTitle() = std::move(title); }

}  // namespace ps2host
