/*
 * Turns the platform dialog's answer into a path, empty when there is none.
 */
#include "game/save_import/overlay.h"
#include "platform/dialogs/dialogs.h"

namespace gv2 {

std::string PickFolder(const std::string& title) {
  return platform::ChooseFolder(title).value_or("");
}

}  // namespace gv2
