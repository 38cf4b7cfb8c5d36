// The game tests' `ElementsAre` and `FieldsAre` against GoogleTest's: each case is matched by
// both, which must agree, and the result is also stated, so that neither can drift alone.
#include <functional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "support/kit/guest_test.h"

namespace lifted {
namespace {

using testing::_;

// A plain aggregate rather than a tuple, so the matchers have to reach its members without
// std::get. The members differ in sign so that one case can cross them over: 0xFFFFFFFFu is
// expected of the i32 that holds -1, and -1 of the u32 that holds 0xFFFFFFFF.
struct Pair {
  i32 signed_part;
  u32 unsigned_part;
};

// One row of the table. Neither closure runs while the table is built, only in the loop after it,
// and `what` is printed when a check fails, as the closures themselves say nothing.
struct Case {
  const char* what;
  bool matches;
  std::function<bool()> ours;
  std::function<bool()> theirs;
};

// The same check made with our matcher and with GoogleTest's.
#define BOTH(value, ours, theirs) \
  [=] { return testing::Matches(ours)(value); }, [=] { return testing::Matches(theirs)(value); }

// The containers come first, each chosen for a rule of matching, then the table of cases over
// them, then the loop that runs both matchers of each case.
TEST(Matchers, AgreeWithGoogleTestsOwn) {
  const std::vector<std::tuple<i32, u32>> calls = {{1, 2}, {-3, 4}};
  const std::vector<Pair> pairs = {{-1, 0xFFFFFFFF}};
  // Chosen for narrowing to u8: 0x1FF becomes 0xFF and 0x100 becomes 0, so those expected values
  // match, while 0xFE stays different from 0xFF.
  const std::vector<u8> bytes = {0xFF, 0};
  const std::vector<i32> words = {-1};
  const std::vector<std::string> names = {"ab"};
  // The empty second row makes the inner ElementsAre() meet a list that really has no elements.
  const std::vector<std::vector<i32>> rows = {{1, 2}, {}};
  // As a double, 1.05 is not equal to 1.05f, so the case with a double matches only if the
  // expected value is converted to float before the comparison. The same element lies within 0.1
  // of 1.0f for the FloatNear case.
  const std::vector<float> floats = {1.05f};
  // A pair here, where the calls above are tuples, so FieldsAre is tried on both.
  const std::vector<std::pair<Ptr<char>, i32>> texts = {{Ptr<char>(0x459E00), 12}};
  const std::vector<i32> none;
  namespace gt = testing;

  // BOTH fills the last two members of a row, ours and then GoogleTest's. Each closure copies the
  // container that it names and builds its matcher only when called. Unqualified matchers are the
  // kit's and those under gt are GoogleTest's; `_` serves both, and some rows mix the two on
  // purpose.
  const Case cases[] = {
      {"each field of each call", true,
       BOTH(calls, ElementsAre(FieldsAre(1, 2u), FieldsAre(-3, 4u)),
            gt::ElementsAre(gt::FieldsAre(1, 2u), gt::FieldsAre(-3, 4u)))},
      {"a field that differs", false,
       BOTH(calls, ElementsAre(FieldsAre(1, 2u), FieldsAre(-3, 5u)),
            gt::ElementsAre(gt::FieldsAre(1, 2u), gt::FieldsAre(-3, 5u)))},
      {"an element too few", false,
       BOTH(calls, ElementsAre(FieldsAre(1, 2u)), gt::ElementsAre(gt::FieldsAre(1, 2u)))},
      {"an element too many", false,
       BOTH(calls, ElementsAre(FieldsAre(1, 2u), FieldsAre(-3, 4u), _),
            gt::ElementsAre(gt::FieldsAre(1, 2u), gt::FieldsAre(-3, 4u), _))},
      {"anything", true,
       BOTH(calls, ElementsAre(FieldsAre(_, 2u), _), gt::ElementsAre(gt::FieldsAre(_, 2u), _))},
      {"a matcher of a field", true,
       BOTH(calls, ElementsAre(FieldsAre(gt::Gt(0), _), FieldsAre(gt::Lt(0), gt::Ne(5u))),
            gt::ElementsAre(gt::FieldsAre(gt::Gt(0), _), gt::FieldsAre(gt::Lt(0), gt::Ne(5u))))},
      {"a matcher of a field that fails", false,
       BOTH(calls, ElementsAre(FieldsAre(gt::Gt(1), _), _),
            gt::ElementsAre(gt::FieldsAre(gt::Gt(1), _), _))},
      {"an aggregate's members, values converted to their types", true,
       BOTH(pairs, ElementsAre(FieldsAre(0xFFFFFFFFu, -1)),
            gt::ElementsAre(gt::FieldsAre(0xFFFFFFFFu, -1)))},
      {"a value converted to a narrower element", true,
       BOTH(bytes, ElementsAre(0x1FF, 0x100), gt::ElementsAre(0x1FF, 0x100))},
      {"a value converted to a narrower element that differs", false,
       BOTH(bytes, ElementsAre(0xFE, 0), gt::ElementsAre(0xFE, 0))},
      {"an unsigned value for a signed element", true,
       BOTH(words, ElementsAre(0xFFFFFFFFu), gt::ElementsAre(0xFFFFFFFFu))},
      {"a text for a string", true, BOTH(names, ElementsAre("ab"), gt::ElementsAre("ab"))},
      {"a longer text for a string", false,
       BOTH(names, ElementsAre("abc"), gt::ElementsAre("abc"))},
      {"a nested list", true,
       BOTH(rows, ElementsAre(ElementsAre(1, 2), ElementsAre()),
            gt::ElementsAre(gt::ElementsAre(1, 2), gt::ElementsAre()))},
      {"a nested list that differs", false,
       BOTH(rows, ElementsAre(ElementsAre(2, 1), ElementsAre()),
            gt::ElementsAre(gt::ElementsAre(2, 1), gt::ElementsAre()))},
      {"a float near", true,
       BOTH(floats, ElementsAre(gt::FloatNear(1.0f, 0.1f)),
            gt::ElementsAre(gt::FloatNear(1.0f, 0.1f)))},
      {"a double for a float, converted", true,
       BOTH(floats, ElementsAre(1.05), gt::ElementsAre(1.05))},
      {"a pointer field", true,
       BOTH(texts, ElementsAre(FieldsAre(Ptr<char>(0x459E00), 12)),
            gt::ElementsAre(gt::FieldsAre(Ptr<char>(0x459E00), 12)))},
      {"empty", true, BOTH(none, ElementsAre(), gt::ElementsAre())},
      {"not empty", false, BOTH(words, ElementsAre(), gt::ElementsAre())},
      {"inside GoogleTest's own", true,
       BOTH(calls, gt::Contains(FieldsAre(-3, 4u)), gt::Contains(gt::FieldsAre(-3, 4u)))},
      {"negated", false, BOTH(words, gt::Not(ElementsAre(-1)), gt::Not(gt::ElementsAre(-1)))},
  };
  for (const Case& check : cases) {
    // GoogleTest's answer is checked first: if this line fails, the stated result is wrong, and if
    // only the next one fails, the kit's matcher is.
    EXPECT_EQ(check.theirs(), check.matches) << check.what;
    EXPECT_EQ(check.ours(), check.matches) << check.what;
  }
}

TEST(Matchers, SayWhichElementAndFieldFailed) {
  const std::vector<std::tuple<i32, u32>> calls = {{1, 2}, {-3, 4}};
  testing::StringMatchResultListener why;
  // Element #0 matches, so the text goes straight to element #1 and, within it, to field #1, where
  // 4 met 5. The outer matcher prints the whole element and the inner one adds its own clause
  // after the comma.
  EXPECT_FALSE(
      testing::ExplainMatchResult(ElementsAre(FieldsAre(1, 2u), FieldsAre(-3, 5u)), calls, &why));
  EXPECT_EQ(why.str(),
            "whose element #1 does not match, which is (-3, 4), "
            "whose field #1 does not match, which is 4");

  // A second listener, because a listener appends: the text of the first check would otherwise
  // stand in front of this one.
  testing::StringMatchResultListener size;
  // One matcher against two elements fails on the count, so the explanation gives the actual size
  // and names no element.
  EXPECT_FALSE(testing::ExplainMatchResult(ElementsAre(_), calls, &size));
  EXPECT_EQ(size.str(), "which has 2 elements");

  // A description needs no value, but it does need the container's type, since the matchers take
  // their element and field types from it.
  EXPECT_EQ(testing::DescribeMatcher<decltype(calls)>(ElementsAre(FieldsAre(1, _), _)),
            "has 2 elements where\nelement #0 has field #0 that is equal to 1, and has field #1 "
            "that is anything,\nelement #1 is anything");
}

}  // namespace
}  // namespace lifted
