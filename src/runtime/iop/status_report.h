// The IOP's lines of the host report. Any thread may ask for them.
#pragma once

#include <string>

namespace ps2host::iop {

class Vm;

// The most frequent calls, when they were counted, and one line for each thread. When another
// thread is inside the IOP and stays there, one line says so instead.
std::string IopStatusReport(const Vm& vm);

}  // namespace ps2host::iop
