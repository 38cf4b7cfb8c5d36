#include "support/files/wall_clock.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace test {
namespace {

// Up to six digits, then at most three decimals after a point, not all of them zero; as ctest's
// reading of the factor takes it. Anything else is 0.
double ParseFactor(std::string_view text) {
  double whole = 0;
  double fraction = 0;
  std::size_t at = 0;
  for (; at < text.size() && at < 7 && text[at] >= '0' && text[at] <= '9'; ++at) {
    whole = whole * 10 + (text[at] - '0');
  }
  if (at == 0 || at > 6) return 0;
  if (at < text.size()) {
    if (text[at] != '.' || text.size() - at - 1 < 1 || text.size() - at - 1 > 3) return 0;
    double scale = 0.1;
    for (++at; at < text.size(); ++at, scale /= 10) {
      if (text[at] < '0' || text[at] > '9') return 0;
      fraction += (text[at] - '0') * scale;
    }
  }
  return whole + fraction;
}

}  // namespace

double WallClockFactor() {
  static const double factor = [] {
    const char* text = std::getenv("GV2_TEST_TIME_FACTOR");
    if (text == nullptr || *text == '\0') return 1.0;
    const double parsed = ParseFactor(text);
    if (parsed <= 0) {
      std::fprintf(stderr,
                   "GV2_TEST_TIME_FACTOR is a number above 0 with at most three decimals, not "
                   "'%s'\n",
                   text);
      std::exit(2);
    }
    return parsed;
  }();
  return factor;
}

}  // namespace test
