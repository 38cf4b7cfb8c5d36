/*
 * Wraps the base SHA-256 for a download: start, add the bytes in the order they arrive, then
 * finish as hexadecimal.
 */
#include "updater/digest.h"

#include "base/text.h"

namespace gv2::updater {

void Sha256Init(Sha256Context& context) { context.hash = ps2host::Sha256(); }

void Sha256Update(Sha256Context& context, std::span<const u8> bytes) { context.hash.Update(bytes); }

std::string Sha256Finish(Sha256Context& context) { return ps2host::ToHex(context.hash.Finish()); }

}  // namespace gv2::updater
