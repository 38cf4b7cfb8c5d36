/*
 * Supplies the build's default repository and turns a release's Markdown notes into a bounded list
 * of trimmed display lines.
 */
#include "updater/records.h"

#include "updater/text.h"

#ifndef GV2_UPDATE_REPOSITORY
#define GV2_UPDATE_REPOSITORY "Hallvik/Quorrel"
#endif

namespace gv2::updater {

std::string DefaultRepository() { return GV2_UPDATE_REPOSITORY; }

std::vector<std::string> ReleaseNotesLines(std::string_view body, std::size_t max_lines) {
  std::vector<std::string> lines;
  // Blank lines and bare heading marks are skipped without counting towards max_lines.
  while (lines.size() < max_lines && !body.empty()) {
    const std::size_t end = body.find('\n');
    std::string_view line = TrimBlanks(body.substr(0, end));
    body = end == std::string_view::npos ? std::string_view() : body.substr(end + 1);
    while (!line.empty() && line.front() == '#') line.remove_prefix(1);
    // Dropping the marks exposes the blank after them: "## - Fixed" is " - Fixed" here, and needs
    // this trim to match the bullet test.
    line = TrimBlanks(line);
    if (line.empty()) continue;
    if (line.size() >= 2 && (line.starts_with("- ") || line.starts_with("* "))) {
      lines.push_back("\xE2\x80\xA2 " + std::string(TrimBlanks(line.substr(2))));
    } else {
      lines.emplace_back(line);
    }
  }
  return lines;
}

}  // namespace gv2::updater
