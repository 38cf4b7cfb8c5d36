// Lets the boot rehearsal pass routines of the boot path that are not written yet. Only a routine
// whose row is still one of those is replaced; one that has been written runs as it is, but for
// the menus, whose data the made-up disc does not hold.
#pragma once

#include <string>
#include <vector>

namespace test {

// Replaces each routine of the boot path that leads away from the splashes, or that they need,
// while it is not written yet (the menus always), and says so in the log. Returns the names that
// were replaced.
std::vector<std::string> StubPendingBootRoutines();

}  // namespace test
