/*
 * Hands tool names, paths and the authority's certificate back unchanged for this platform.
 */
#include "updater/release_service.h"

namespace test {

std::string ToolProgram(const std::string& name) { return name; }
std::string ToolPath(const std::string& path) { return path; }
std::string TrustAuthority(const std::string& authority) { return authority; }

}  // namespace test
