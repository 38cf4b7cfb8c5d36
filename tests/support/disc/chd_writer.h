// Writes a disc image as a CHD of one data track.
//
// Version 5 of the format: a header, a map of one 32-bit hunk number per hunk, the hunks of 8 CD
// frames of 2448 bytes (the 2048 bytes of a sector, then zeros for the rest of the raw sector and
// its subcode), and the track's metadata. Both checksums are filled in, so that the format's own
// checker accepts the file too.
//
// With copies, the map says of some hunks that they are "the same as" another hunk, or lie in a
// parent image, instead of storing them. Version 5 then writes its compressed map (with every
// stored hunk kept as it is), version 4 its map of 16-byte entries. The map is written as given,
// so it may name hunks that the file lacks or go round in a loop, or give an entry any kind; the
// checksums are those of the data that a reader gets where every copy ends in a stored hunk (an
// entry of a given kind counts as its hunk's own data).
#pragma once

#include <map>
#include <optional>
#include <span>
#include <vector>

#include "base/types.h"

namespace test {

// `image` is whole 2048-byte sectors.
std::vector<u8> ToChd(std::span<const u8> image);

// How the map keeps a hunk that it does not store.
struct ChdCopy {
  u64 of;                  // the hunk of this file whose data it shares, or the parent's hunk
  bool in_parent = false;  // the file has no parent, so a reader cannot have it
  // An entry of this kind, written as it is, in place of a copy: version 4 takes any kind, with
  // `of` as its offset; version 5 only those that its map decoder keeps (14 and 15), and its
  // kinds of compressed data (0 to 3).
  std::optional<u8> kind;
  // The length that the entry gives its hunk's compressed data (version 4's kind 1, version 5's 0
  // to 3): so many zeros, stored in version 5 where the next hunk would be, at `of` in version 4.
  u32 length = 0;
};

struct ChdLayout {
  u32 version = 5;                   // 4 or 5
  u32 hunk_bytes = 8 * (2352 + 96);  // any size; an image that a tool made has whole CD frames
};

// `copies` maps the number of each hunk that is not stored to what the map says of it instead.
std::vector<u8> ToChd(std::span<const u8> image, const std::map<u32, ChdCopy>& copies,
                      ChdLayout layout = {});

}  // namespace test
