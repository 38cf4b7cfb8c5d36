// Ptr<T>: a 32-bit guest address with the manners of a C pointer.
#pragma once

#include <compare>
#include <type_traits>

#include "lifted/kit/view.h"

namespace lifted {

// The base of every guest record. See record.h.
struct Record {};

// What lies in guest memory as more than one value, and is therefore reached through a pointer.
template <class T>
concept Aggregate = std::is_array_v<T> || std::is_base_of_v<Record, T>;

// Where a Place is: `offset` bytes into the record that holds it, or at a fixed address.
struct Location {
  u32 offset;
  bool absolute;
};

template <class T, Location kWhere = Location{0, false}>
class Place;

// A field's or global's declared type is its Place, which holds no guest bytes of its own.
template <class T>
inline constexpr bool kIsPlace = false;
template <class T, Location kWhere>
inline constexpr bool kIsPlace<Place<T, kWhere>> = true;

// The guest's sizeof. A place's size is SizeOf(place), never SizeOf<decltype(place)>().
template <class T>
  requires(!kIsPlace<std::remove_cv_t<T>>)
constexpr u32 SizeOf() {
  if constexpr (std::is_array_v<T>) {
    static_assert(std::extent_v<T> > 0, "the array's length is not known");
    return std::extent_v<T> * SizeOf<std::remove_extent_t<T>>();
  } else if constexpr (Aggregate<T>) {
    return T::kSize;
  } else {
    return sizeof(T);
  }
}

// As in C++: to the same type, to a record that it extends, or to void.
template <class From, class To>
concept PointsInto = std::is_convertible_v<From*, To*>;

template <class T>
struct Ptr {
  u32 address;

  Ptr() = default;
  constexpr Ptr(std::nullptr_t) : address(0) {}
  constexpr explicit Ptr(u32 guest_address) : address(guest_address) {}
  template <PointsInto<T> From>
  constexpr Ptr(Ptr<From> other) : address(other.address) {}

  constexpr explicit operator bool() const { return address != 0; }

  [[gnu::always_inline]] const T* operator->() const { return detail::ViewAt<T>(address); }
  [[gnu::always_inline]] auto& operator*() const { return *detail::ViewAt<Place<T>>(address); }
  [[gnu::always_inline]] auto& operator[](i32 index) const { return *(*this + index); }

  // The same address, or one some bytes on, as another type.
  template <class To>
  constexpr Ptr<To> As(i32 byte_offset = 0) const {
    return Ptr<To>(address + static_cast<u32>(byte_offset));
  }
  constexpr Ptr PlusBytes(i32 bytes) const { return As<T>(bytes); }

  // `alignment` is a power of two.
  constexpr Ptr AlignedDown(u32 alignment) const { return Ptr(address & ~(alignment - 1)); }
  constexpr Ptr AlignedUp(u32 alignment) const {
    return Ptr(address + alignment - 1).AlignedDown(alignment);
  }

  friend constexpr Ptr operator+(Ptr pointer, i32 count) {
    return Ptr(pointer.address + static_cast<u32>(count) * SizeOf<T>());
  }
  friend constexpr Ptr operator-(Ptr pointer, i32 count) { return pointer + -count; }
  friend constexpr i32 operator-(Ptr a, Ptr b) {
    return static_cast<i32>(a.address - b.address) / static_cast<i32>(SizeOf<T>());
  }
  friend constexpr bool operator==(Ptr a, Ptr b) { return a.address == b.address; }
  friend constexpr auto operator<=>(Ptr a, Ptr b) { return a.address <=> b.address; }

  constexpr Ptr& operator+=(i32 count) { return *this = *this + count; }
  constexpr Ptr& operator-=(i32 count) { return *this = *this - count; }
  constexpr Ptr& operator++() { return *this += 1; }
  constexpr Ptr& operator--() { return *this -= 1; }
  constexpr Ptr operator++(int) { return (*this += 1) - 1; }
  constexpr Ptr operator--(int) { return (*this -= 1) + 1; }
};

// How far `to` lies after `from`.
constexpr i32 BytesBetween(Ptr<void> from, Ptr<void> to) {
  return static_cast<i32>(to.address - from.address);
}

}  // namespace lifted
