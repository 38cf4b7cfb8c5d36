// The versus link's node number as screen G1 asks for it; apart, because the link's header and the
// widgets' do not go in one file.
#include "lifted/menu/link_settings/link_node.h"

#include "lifted/network/link/routines.h"

namespace lifted {

i32 ScreenG1LinkNode() { return LinkGetNodeIdCopy2B89D0(); }

}  // namespace lifted
