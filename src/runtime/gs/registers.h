// The GS's registers and the GIF tag as types with named fields. Everything here is constexpr and
// needs no library, so any layer and any thread may use it:
//
//   const u64 word = gs::Frame{.fbp = 140, .fbw = 10, .psm = gs::Psm::kCt16}.Encode();
//   const u32 width = gs::Frame::Decode(word).fbw;
//
// Field names are the hardware's. Encode cuts every field to its width.
#pragma once

#include "runtime/gs/registers/display.h"
#include "runtime/gs/registers/gif_tag.h"
#include "runtime/gs/registers/numbers.h"
#include "runtime/gs/registers/packed.h"
#include "runtime/gs/registers/pixel.h"
#include "runtime/gs/registers/psm.h"
#include "runtime/gs/registers/texture.h"
#include "runtime/gs/registers/transfer.h"
#include "runtime/gs/registers/vertex.h"
