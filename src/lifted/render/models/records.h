// The data blocks from which models are set up, and the records of their packets.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

struct ModelBatchGroup;
struct ModelDataBlock;
struct PartListBlock;
struct PartMeshBlock;

}  // namespace lifted
