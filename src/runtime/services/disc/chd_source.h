// The data of a CHD image, through libchdr: the first track of a CD, or all of a DVD.
#pragma once

#include <memory>
#include <string>

#include "platform/file.h"
#include "runtime/services/disc/image_source.h"

namespace ps2host {

// Takes over the open file. Null, with a reason, for a damaged CHD or one of an unknown kind.
std::unique_ptr<ImageSource> OpenChdSource(std::unique_ptr<platform::File> file,
                                           std::string& error);

}  // namespace ps2host
