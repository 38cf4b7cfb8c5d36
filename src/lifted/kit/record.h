// Records, their fields and the game's globals. Each mention of a field or global is one guest
// access of its width and sign.
//
//   struct TaskRecord : Record {
//     SIZE(0x180);
//     FIELD(0x08, lifetime, u16);
//     FIELD(0x80, position, Vec4);
//   };
//   GLOBAL(0x342900, TaskPool, TaskRecord[512]);
//
//   TaskPool[index]->position->y = 0.0f;
#pragma once

#include "lifted/kit/pointer.h"
#include "runtime/core/guest_memory.h"

// A record whose size is unknown leaves this out, and then cannot be indexed or made a Local.
#define SIZE(bytes) [[maybe_unused]] static constexpr u32 kSize = (bytes)

// Fields may overlap, but two may not share both offset and type: that is one field with two names.
#define FIELD(offset, name, ...) \
  [[no_unique_address]] ::lifted::Place<__VA_ARGS__, ::lifted::Location{(offset), false}> name

#define GLOBAL(address, name, ...) \
  inline constexpr ::lifted::Place<__VA_ARGS__, ::lifted::Location{(address), true}> name {}

namespace lifted {
namespace detail {

[[gnu::always_inline]] inline u32 Resolve(Location where, const void* view) {
  return where.absolute ? where.offset : AddressOfView(view) + where.offset;
}

// What every place that holds one value can do. A place cannot be copied, so that
// `auto phase = machine->phase` does not compile into something that reads again at every use.
template <class T, Location kWhere>
class ValuePlace {
  static_assert(!std::is_same_v<T, bool> && !std::is_floating_point_v<T>, "use u8, F32 or F64");

 public:
  ValuePlace() = default;
  ValuePlace(const ValuePlace&) = delete;

  [[gnu::always_inline]] Ptr<T> operator&() const { return Ptr<T>(Resolve(kWhere, this)); }
  [[gnu::always_inline]] T Load() const { return ps2host::GuestLoad<T>(Resolve(kWhere, this)); }
  [[gnu::always_inline]] operator T() const { return Load(); }
  [[gnu::always_inline]] void operator=(T value) const {
    ps2host::GuestStore<T>(Resolve(kWhere, this), value);
  }

  // These give the value stored, cut to the place's width.
  T operator+=(const auto& operand) const { return Store(Load() + operand); }
  T operator-=(const auto& operand) const { return Store(Load() - operand); }
  T operator*=(const auto& operand) const { return Store(Load() * operand); }
  T operator&=(const auto& operand) const { return Store(Load() & operand); }
  T operator|=(const auto& operand) const { return Store(Load() | operand); }
  T operator^=(const auto& operand) const { return Store(Load() ^ operand); }
  T operator/=(const auto& operand) const
    requires(!std::is_integral_v<T>)  // Integers have Div.
  {
    return Store(Load() / operand);
  }
  T operator++() const { return *this += 1; }
  T operator--() const { return *this -= 1; }
  T operator++(int) const { return Step(1); }
  T operator--(int) const { return Step(-1); }

 private:
  template <class Result>
  T Store(Result result) const {
    static_assert(!std::is_floating_point_v<Result>, "host floating point on a guest integer");
    *this = static_cast<T>(result);
    return static_cast<T>(result);
  }
  T Step(i32 step) const {
    const T before = Load();
    Store(before + step);
    return before;
  }
};

}  // namespace detail

// A number, an enumeration, an F32 or a routine's address in guest memory.
template <class T, Location kWhere>
class Place : public detail::ValuePlace<T, kWhere> {
 public:
  using detail::ValuePlace<T, kWhere>::operator=;
  void operator=(const Place& other) const { *this = other.Load(); }

  explicit operator bool() const
    requires std::is_class_v<T>
  {
    return static_cast<bool>(this->Load());
  }
  auto operator()(const auto&... arguments) const { return this->Load()(arguments...); }
};

// A pointer in guest memory. It is used as the pointer that it holds.
template <class T, Location kWhere>
class Place<Ptr<T>, kWhere> : public detail::ValuePlace<Ptr<T>, kWhere> {
 public:
  using detail::ValuePlace<Ptr<T>, kWhere>::operator=;
  void operator=(const Place& other) const { *this = other.Load(); }

  template <class To>
    requires(PointsInto<T, To> && !std::is_same_v<T, To>)
  operator Ptr<To>() const {
    return this->Load();
  }
  explicit operator bool() const { return static_cast<bool>(this->Load()); }
  [[gnu::always_inline]] Ptr<T> operator->() const { return this->Load(); }
  auto& operator*() const { return *this->Load(); }
  auto& operator[](i32 index) const { return this->Load()[index]; }

  template <class To>
  Ptr<To> As(i32 byte_offset = 0) const {
    return this->Load().template As<To>(byte_offset);
  }
};

// A record or an array that lies here. It decays to a pointer, as an array does in C.
template <Aggregate T, Location kWhere>
class Place<T, kWhere> {
  using Element = std::remove_extent_t<T>;

 public:
  Place() = default;
  Place(const Place&) = delete;

  [[gnu::always_inline]] Ptr<Element> operator&() const {
    return Ptr<Element>(detail::Resolve(kWhere, this));
  }
  template <class To>
    requires PointsInto<Element, To>
  [[gnu::always_inline]] operator Ptr<To>() const {
    return &*this;
  }
  [[gnu::always_inline]] Ptr<Element> operator->() const { return &*this; }
  [[gnu::always_inline]] auto& operator[](i32 index) const { return (&*this)[index]; }
  Ptr<Element> operator+(i32 index) const { return &*this + index; }

  template <class To>
  Ptr<To> As(i32 byte_offset = 0) const {
    return (&*this).template As<To>(byte_offset);
  }

  static constexpr i32 kCount = std::extent_v<T>;
};

// The guest's sizeof for a field or global.
template <class T, Location kWhere>
constexpr u32 SizeOf(const Place<T, kWhere>&) {
  return SizeOf<T>();
}

// The value that an argument stands for: a place is read or decays, anything else is itself.
template <class T>
T ValueOf(const T& value) {
  return value;
}
template <class T, Location kWhere>
auto ValueOf(const Place<T, kWhere>& place) {
  if constexpr (Aggregate<T>) {
    return &place;
  } else {
    return place.Load();
  }
}

}  // namespace lifted
