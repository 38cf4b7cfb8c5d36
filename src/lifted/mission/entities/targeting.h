// The target upkeep that several kinds' state handlers share.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/records/entity.h"

namespace lifted {

// Holds, renews or changes the entity's chosen target; called from a state handler's body.
void KeepEntityTarget(Ptr<EntityRecord> entity, Ptr<ObjectRecord> object);

}  // namespace lifted
