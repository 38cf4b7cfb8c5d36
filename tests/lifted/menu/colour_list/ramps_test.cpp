#include "lifted/menu/colour_list/routines.h"
#include "support/game/game_test.h"
