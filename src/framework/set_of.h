// SetOf<E>: a small set of enumeration values (at most 64, by ordinal), the C++ form of the
// component properties that are sets: component state flags, index options, locate options.
//
// Threading: a plain value type.
#pragma once

#include <cstdint>
#include <initializer_list>

namespace framework {

template <class E>
class SetOf {
 public:
  constexpr SetOf() = default;
  constexpr SetOf(std::initializer_list<E> items) {
    for (E item : items)
      Include(item);
  }
  static constexpr SetOf FromMask(std::uint64_t mask) {
    SetOf set;
    set.bits_ = mask;
    return set;
  }

  constexpr bool Contains(E item) const { return (bits_ & Bit(item)) != 0; }
  constexpr SetOf& Include(E item) {
    bits_ |= Bit(item);
    return *this;
  }
  constexpr SetOf& Exclude(E item) {
    bits_ &= ~Bit(item);
    return *this;
  }
  constexpr bool Empty() const { return bits_ == 0; }
  constexpr std::uint64_t Mask() const { return bits_; }

  friend constexpr SetOf operator+(SetOf a, SetOf b) { return FromMask(a.bits_ | b.bits_); }
  friend constexpr SetOf operator-(SetOf a, SetOf b) { return FromMask(a.bits_ & ~b.bits_); }
  friend constexpr SetOf operator*(SetOf a, SetOf b) { return FromMask(a.bits_ & b.bits_); }
  friend constexpr bool operator==(SetOf a, SetOf b) = default;

 private:
  static constexpr std::uint64_t Bit(E item) {
    return std::uint64_t{1} << static_cast<unsigned>(item);
  }

  std::uint64_t bits_ = 0;
};

}  // namespace framework
