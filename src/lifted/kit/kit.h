// The kit on which the game's routines are written: typed C++ over guest memory and guest calls.
// docs/game-code.md teaches it. All of it runs on the EE thread.
//
// Every game source file parses this header, so it takes in nothing heavy. VU0 code adds vu0.h,
// packet builders packet.h, and code that touches device registers hardware.h.
#pragma once

#include "lifted/kit/control.h"
#include "lifted/kit/floats.h"
#include "lifted/kit/integers.h"
#include "lifted/kit/local.h"
#include "lifted/kit/quadword.h"
#include "lifted/kit/record.h"
#include "lifted/kit/routine.h"
#include "lifted/kit/vector.h"
