// One reader of outside input as a fuzz target: what one input does to it, and a few inputs of the
// right form, made here, that a fuzzer starts from. The fuzzers, the program that writes their
// seeds and the replay of the findings in the tests all drive the readers through these.
#pragma once

#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "base/types.h"

namespace gv2::fuzz {

using Bytes = std::vector<u8>;

struct Target {
  const char* name;
  void (*run)(std::span<const u8> input);
  std::vector<Bytes> (*seeds)();
};

inline std::vector<Target>& Targets() {
  static std::vector<Target> targets;
  return targets;
}

struct Registration {
  explicit Registration(const Target& target) { Targets().push_back(target); }
};

// A property that every input must keep. Breaking it is a finding like any crash.
inline void Require(bool holds) {
  if (!holds) std::abort();
}

// Reads every byte, so that ASan sees a view that reaches past its buffer.
inline void Touch(const u8* data, size_t size) {
  volatile u8 sum = 0;
  for (size_t i = 0; i < size; ++i) sum = sum + data[i];
}

// The input's whole words, in the console's byte order.
inline std::vector<u32> WordsOf(std::span<const u8> input) {
  std::vector<u32> words(input.size() / 4);
  for (size_t i = 0; i < words.size(); ++i) {
    words[i] = u32{input[4 * i]} | u32{input[4 * i + 1]} << 8 | u32{input[4 * i + 2]} << 16 |
               u32{input[4 * i + 3]} << 24;
  }
  return words;
}

inline Bytes BytesOf(std::string_view text) { return Bytes(text.begin(), text.end()); }

}  // namespace gv2::fuzz

#define GV2_FUZZ_TARGET(name, run, seeds) \
  static const ::gv2::fuzz::Registration name##_registration({#name, run, seeds})
