#include "game/save_import/overlay.h"

namespace gv2 {

// The system has no folder dialog of its own here; the launcher takes a typed path instead.
std::string PickFolder(const std::string&) { return {}; }

}  // namespace gv2
