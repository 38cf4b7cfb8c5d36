// Made-up entities with their objects and spawn parameters, for the drivers of each kind.
#pragma once

#include "lifted/mission/entities/entity_fixture.h"
#include "lifted/mission/kinds/routines.h"

namespace lifted {

using KindsFixture = EntityFixture;

}  // namespace lifted
