// `ElementsAre` and `FieldsAre` for the game's tests: GoogleTest's matchers of the same names and
// meaning, made cheaper to compile. GoogleTest's own turn each element and each field into a
// type-erased matcher of its own, instantiated afresh for every record type and every type of
// value that a check names, which was most of a game test unit's compile time. These compare an
// element or field in place, as GoogleTest's matcher for it would: `_` matches anything, a value
// is first converted to the element's or field's type and compared with `==`, one of these
// matchers is applied directly, and any other matcher goes through GoogleTest. Only the whole
// check becomes one type-erased matcher, where GoogleTest needs one.
//
// Both are objects rather than functions, so that a call never also finds GoogleTest's by its
// arguments' namespace.
#pragma once

#include <gmock/gmock.h>

#include <cstddef>
#include <iterator>
#include <ostream>
#include <ranges>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

namespace lifted {
namespace matchers {

using Anything = std::decay_t<decltype(testing::_)>;

// One of the matchers below, which is applied without type erasure.
template <class M>
concept Inline = requires { typename M::InlineMatcher; };

// A value to compare: converted to the checked type, as GoogleTest converts it to make its `Eq`.
template <class Value, class Want>
concept Comparable =
    !Inline<Want> && !std::is_same_v<Want, Anything> && std::is_convertible_v<const Want&, Value> &&
    !std::is_base_of_v<testing::MatcherDescriberInterface, Want>;

template <class Value, class Want>
bool Matches(const Value& value, const Want& want, testing::MatchResultListener* why) {
  if constexpr (std::is_same_v<Want, Anything>) {
    return true;
  } else if constexpr (Inline<Want>) {
    return want.template MatchAndExplain<Value>(value, why);
  } else if constexpr (Comparable<Value, Want>) {
    return value == static_cast<Value>(want);
  } else {
    return testing::MatcherCast<const Value&>(want).MatchAndExplain(value, why);
  }
}

template <class Value, class Want>
void Describe(const Want& want, std::ostream* out) {
  if constexpr (std::is_same_v<Want, Anything>) {
    *out << "is anything";
  } else if constexpr (Inline<Want>) {
    want.template DescribeAs<Value>(out);
  } else if constexpr (Comparable<Value, Want>) {
    *out << "is equal to " << testing::PrintToString(static_cast<Value>(want));
  } else {
    testing::MatcherCast<const Value&>(want).DescribeTo(out);
  }
}

// A matcher below as GoogleTest's type-erased matcher of `T`, where GoogleTest asks for one.
template <class T, class M>
class Erased : public testing::MatcherInterface<T> {
 public:
  explicit Erased(const M& matcher) : matcher_(matcher) {}

  bool MatchAndExplain(T value, testing::MatchResultListener* why) const override {
    return matcher_.template MatchAndExplain<std::remove_cvref_t<T>>(value, why);
  }
  void DescribeTo(std::ostream* out) const override {
    matcher_.template DescribeAs<std::remove_cvref_t<T>>(out);
  }
  void DescribeNegationTo(std::ostream* out) const override {
    *out << "not (";
    DescribeTo(out);
    *out << ")";
  }

 private:
  const M matcher_;
};

template <class Derived>
struct Convertible {
  template <class T>
  operator testing::Matcher<T>() const {  // NOLINT: converts as GoogleTest's matchers do.
    return testing::MakeMatcher(new Erased<T, Derived>(static_cast<const Derived&>(*this)));
  }
};

// What a failed element or field was, and why it failed, as GoogleTest words it.
template <class Value>
void ExplainMismatch(const char* what, std::size_t index, const Value& value,
                     const testing::StringMatchResultListener& inner,
                     testing::MatchResultListener* why) {
  *why << "whose " << what << " #" << index << " does not match, which is "
       << testing::PrintToString(value);
  if (!inner.str().empty()) *why << ", " << inner.str();
}

template <class... Want>
class ElementsAreMatcher : public Convertible<ElementsAreMatcher<Want...>> {
 public:
  using InlineMatcher = void;

  explicit ElementsAreMatcher(const Want&... want) : want_(want...) {}

  template <class Container>
  bool MatchAndExplain(const Container& container, testing::MatchResultListener* why) const {
    const auto count = static_cast<std::size_t>(std::ranges::distance(container));
    if (count != sizeof...(Want)) {
      if (count == 0) {
        *why << "which is empty";
      } else {
        *why << "which has " << count << (count == 1 ? " element" : " elements");
      }
      return false;
    }
    return MatchEach(std::ranges::begin(container), why, std::index_sequence_for<Want...>());
  }

  template <class Container>
  void DescribeAs(std::ostream* out) const {
    using Element = std::remove_cvref_t<std::ranges::range_reference_t<const Container&>>;
    if constexpr (sizeof...(Want) == 0) {
      *out << "is empty";
    } else {
      *out << "has " << sizeof...(Want) << (sizeof...(Want) == 1 ? " element" : " elements")
           << " where";
      DescribeEach<Element>(out, std::index_sequence_for<Want...>());
    }
  }

 private:
  template <class Iterator, std::size_t... I>
  bool MatchEach(Iterator element, testing::MatchResultListener* why,
                 std::index_sequence<I...>) const {
    bool matches = true;
    // Stops at the first element that does not match, which is the one explained.
    ((matches = matches && MatchOne<I>(*element++, why)), ...);
    return matches;
  }

  template <std::size_t I, class Element>
  bool MatchOne(const Element& element, testing::MatchResultListener* why) const {
    using Value = std::remove_cvref_t<Element>;
    if (!why->IsInterested()) return Matches<Value>(element, std::get<I>(want_), why);
    testing::StringMatchResultListener inner;
    if (Matches<Value>(element, std::get<I>(want_), &inner)) return true;
    ExplainMismatch("element", I, element, inner, why);
    return false;
  }

  template <class Element, std::size_t... I>
  void DescribeEach(std::ostream* out, std::index_sequence<I...>) const {
    ((*out << (I == 0 ? "\n" : ",\n") << "element #" << I << " ",
      Describe<Element>(std::get<I>(want_), out)),
     ...);
  }

  std::tuple<Want...> want_;
};

// The fields of a record, as references: a tuple or pair by its elements, an aggregate by its
// members, as GoogleTest unpacks them.
template <std::size_t N, class Record>
auto Fields(const Record& record) {
  if constexpr (N == 1) {
    const auto& [a] = record;
    return std::tie(a);
  } else if constexpr (N == 2) {
    const auto& [a, b] = record;
    return std::tie(a, b);
  } else if constexpr (N == 3) {
    const auto& [a, b, c] = record;
    return std::tie(a, b, c);
  } else if constexpr (N == 4) {
    const auto& [a, b, c, d] = record;
    return std::tie(a, b, c, d);
  } else if constexpr (N == 5) {
    const auto& [a, b, c, d, e] = record;
    return std::tie(a, b, c, d, e);
  } else if constexpr (N == 6) {
    const auto& [a, b, c, d, e, f] = record;
    return std::tie(a, b, c, d, e, f);
  } else if constexpr (N == 7) {
    const auto& [a, b, c, d, e, f, g] = record;
    return std::tie(a, b, c, d, e, f, g);
  } else if constexpr (N == 8) {
    const auto& [a, b, c, d, e, f, g, h] = record;
    return std::tie(a, b, c, d, e, f, g, h);
  } else if constexpr (N == 9) {
    const auto& [a, b, c, d, e, f, g, h, i] = record;
    return std::tie(a, b, c, d, e, f, g, h, i);
  } else if constexpr (N == 10) {
    const auto& [a, b, c, d, e, f, g, h, i, j] = record;
    return std::tie(a, b, c, d, e, f, g, h, i, j);
  } else if constexpr (N == 11) {
    const auto& [a, b, c, d, e, f, g, h, i, j, k] = record;
    return std::tie(a, b, c, d, e, f, g, h, i, j, k);
  } else if constexpr (N == 12) {
    const auto& [a, b, c, d, e, f, g, h, i, j, k, l] = record;
    return std::tie(a, b, c, d, e, f, g, h, i, j, k, l);
  } else if constexpr (N == 13) {
    const auto& [a, b, c, d, e, f, g, h, i, j, k, l, m] = record;
    return std::tie(a, b, c, d, e, f, g, h, i, j, k, l, m);
  } else if constexpr (N == 14) {
    const auto& [a, b, c, d, e, f, g, h, i, j, k, l, m, n] = record;
    return std::tie(a, b, c, d, e, f, g, h, i, j, k, l, m, n);
  } else if constexpr (N == 15) {
    const auto& [a, b, c, d, e, f, g, h, i, j, k, l, m, n, o] = record;
    return std::tie(a, b, c, d, e, f, g, h, i, j, k, l, m, n, o);
  } else {
    static_assert(N == 16, "FieldsAre takes records of 1 to 16 fields");
    const auto& [a, b, c, d, e, f, g, h, i, j, k, l, m, n, o, p] = record;
    return std::tie(a, b, c, d, e, f, g, h, i, j, k, l, m, n, o, p);
  }
}

template <class... Want>
class FieldsAreMatcher : public Convertible<FieldsAreMatcher<Want...>> {
 public:
  using InlineMatcher = void;

  explicit FieldsAreMatcher(const Want&... want) : want_(want...) {}

  template <class Record>
  bool MatchAndExplain(const Record& record, testing::MatchResultListener* why) const {
    return MatchEach(Fields<sizeof...(Want)>(record), why, std::index_sequence_for<Want...>());
  }

  template <class Record>
  void DescribeAs(std::ostream* out) const {
    using Tied = decltype(Fields<sizeof...(Want)>(std::declval<const Record&>()));
    DescribeEach<Tied>(out, std::index_sequence_for<Want...>());
  }

 private:
  template <class Tied, std::size_t... I>
  bool MatchEach(const Tied& fields, testing::MatchResultListener* why,
                 std::index_sequence<I...>) const {
    bool matches = true;
    // Stops at the first field that does not match, which is the one explained.
    ((matches = matches && MatchOne<I>(std::get<I>(fields), why)), ...);
    return matches;
  }

  template <std::size_t I, class Field>
  bool MatchOne(const Field& field, testing::MatchResultListener* why) const {
    if (!why->IsInterested()) return Matches<Field>(field, std::get<I>(want_), why);
    testing::StringMatchResultListener inner;
    if (Matches<Field>(field, std::get<I>(want_), &inner)) return true;
    ExplainMismatch("field", I, field, inner, why);
    return false;
  }

  template <class Tied, std::size_t... I>
  void DescribeEach(std::ostream* out, std::index_sequence<I...>) const {
    ((*out << (I == 0 ? "" : ", and ") << "has field #" << I << " that ",
      Describe<std::remove_cvref_t<std::tuple_element_t<I, Tied>>>(std::get<I>(want_), out)),
     ...);
  }

  std::tuple<Want...> want_;
};

struct MakeElementsAre {
  template <class... Want>
  ElementsAreMatcher<std::decay_t<const Want&>...> operator()(const Want&... want) const {
    return ElementsAreMatcher<std::decay_t<const Want&>...>(want...);
  }
};

struct MakeFieldsAre {
  template <class... Want>
  FieldsAreMatcher<std::decay_t<const Want&>...> operator()(const Want&... want) const {
    return FieldsAreMatcher<std::decay_t<const Want&>...>(want...);
  }
};

}  // namespace matchers

inline constexpr matchers::MakeElementsAre ElementsAre;
inline constexpr matchers::MakeFieldsAre FieldsAre;

}  // namespace lifted
