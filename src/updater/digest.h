// The incremental SHA-256 of a download, fed chunk by chunk so that the file is never read twice.
#pragma once

#include <span>
#include <string>

#include "base/sha256.h"
#include "base/types.h"

namespace gv2::updater {

struct Sha256Context {
  ps2host::Sha256 hash;
};

void Sha256Init(Sha256Context& context);
void Sha256Update(Sha256Context& context, std::span<const u8> bytes);
// 64 lower-case hexadecimal digits. The context is spent.
std::string Sha256Finish(Sha256Context& context);

}  // namespace gv2::updater
