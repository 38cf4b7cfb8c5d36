// Makes a module that lies in IOP memory fit to run there. EE thread.
#pragma once

#include <string>

#include "base/types.h"

namespace ps2host::iop {

class Vm;
struct IrxImage;

// Ends the run at a relocation type that it does not know.
void Relocate(Vm& vm, const std::string& module, const IrxImage& image, u32 base);

// Points each import stub at a host handler or at a library of an earlier module. An import that
// nothing provides is noted, and ends the run only if it is called.
void BindImports(Vm& vm, const std::string& module, u32 begin, u32 end);

}  // namespace ps2host::iop
