#include "updater/journal.h"
#include "updater/records.h"

#ifndef GV2_UPDATE_API_HOST
#define GV2_UPDATE_API_HOST "api.github.com"
#endif

namespace gv2::updater {

// The libarchive tar reads zip archives; GNU tar does not.
Service DefaultService() { return {GV2_UPDATE_API_HOST, "", "bsdtar"}; }

std::string ExecutableFileName(std::string_view base_name) { return std::string(base_name); }

// A rename replaces the name only: a running program keeps the file that it opened.
bool RenamesOverHeldFiles() { return true; }

}  // namespace gv2::updater
